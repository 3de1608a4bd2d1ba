/*
 * Walks the tree below a scene object, with one recursive helper behind the searches and the
 * visits. Each caller hands Walk a lambda whose result decides whether to go on: the single search
 * stops at its first match, while the collecting search and the plain visit return false to cover
 * the whole tree. The searches by name are the condition searches with an equality test on the
 * name.
 */
#include "framework/scene/SceneObjectVisitor.h"

namespace {

// Pre-order over the descendants of `transform`; stops when `visit` returns true, and says so.
bool Walk(engine::Transform& transform,
          const std::function<bool(const engine::Ref<engine::SceneObject>&)>& visit) {
    for (int i = 0; i < transform.ChildCount(); ++i) {
        engine::Ref<engine::Transform> child = transform.GetChild(i);
        // A true result unwinds every level at once. With children A (holding B) and C, the order
        // is A, B, C; a match on B means C is not visited.
        if (visit(child->GetSceneObject()) || Walk(*child, visit)) return true;
    }
    return false;
}

}  // namespace

engine::Ref<engine::SceneObject> SceneObjectVisitor::FindChildInCondition(
    const engine::Ref<engine::SceneObject>& object, const condition& test) {
    if (!object) return {};
    engine::Ref<engine::SceneObject> found;
    Walk(object->TransformRef(), [&](const engine::Ref<engine::SceneObject>& child) {
        if (test(child)) found = child;
        return static_cast<bool>(found);
    });
    return found;
}

engine::Ref<engine::SceneObject> SceneObjectVisitor::FindChild(const engine::Ref<engine::SceneObject>& object,
                                                               const std::string& name) {
    return FindChildInCondition(object, [&name](const auto& child) { return child->Name() == name; });
}

void SceneObjectVisitor::FindChildrenInCondition(const engine::Ref<engine::SceneObject>& object,
                                                 std::vector<engine::Ref<engine::SceneObject>>& list,
                                                 const condition& test) {
    if (!object) return;
    Walk(object->TransformRef(), [&](const engine::Ref<engine::SceneObject>& child) {
        if (test(child)) list.push_back(child);
        return false;
    });
}

void SceneObjectVisitor::FindChildren(const engine::Ref<engine::SceneObject>& object, const std::string& name,
                                      std::vector<engine::Ref<engine::SceneObject>>& list) {
    FindChildrenInCondition(object, list, [&name](const auto& child) { return child->Name() == name; });
}

void SceneObjectVisitor::VisitChildren(
    const engine::Ref<engine::SceneObject>& object,
    const std::function<void(const engine::Ref<engine::SceneObject>&)>& callback) {
    Walk(object->TransformRef(), [&](const engine::Ref<engine::SceneObject>& child) {
        callback(child);
        return false;
    });
}

void SceneObjectVisitor::RemoveAllChildren(const engine::Ref<engine::SceneObject>& object) {
    engine::Transform& transform = object->TransformRef();
    // Counting up works because destruction waits for the end of the frame, so the indexes do not
    // shift. If children A, B, C were removed at once, the loop would take A, then C, and leave B.
    for (int i = 0; i < transform.ChildCount(); ++i) engine::Destroy(transform.GetChild(i)->GetSceneObject());
}
