/*
 * Reruns layout just for objects whose inputs changed. Watch stores a reading of each layout
 * component's settings; Rebuild compares these with fresh readings, and differences, like attach,
 * detach and child notices, become marks on objects. Drain turns marks into a pass sorted by place
 * in the hierarchy, over which fitters run from the last place to the first and then groups from
 * first to last. Both steps drain again after each object, so changes they cause join the same
 * pass where its direction still allows; what remains is marked for the next Rebuild.
 */
#include "platform/ui/LayoutTracker.h"

#include <typeinfo>
#include <unordered_set>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectCache.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRuntime.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// What a group's layout reads besides its children's sizes: its settings, whether it runs, and its
// children's positions (a child moved by a tween or code goes back to its place).
void ReadGroup(const LayoutGroup& group, std::vector<float>& out) {
    const RectOffset& p = group.padding;
    out.insert(out.end(), {static_cast<float>(group.IsActiveAndEnabled()), p.left, p.right, p.top, p.bottom,
                           static_cast<float>(group.childAlignment)});
    // Three numbers per child also make the reading longer or shorter when a child is added or
    // removed, so that counts as a change too.
    const Transform& transform = group.ObjectRef().TransformRef();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        const glm::vec3 position = transform.ChildTransform(i).LocalPosition();
        out.insert(out.end(), {position.x, position.y, position.z});
    }
}

void ReadGrid(Component& component, std::vector<float>& out) {
    const auto& grid = static_cast<const GridLayoutGroup&>(component);
    out.insert(out.end(), {grid.cellSize.x, grid.cellSize.y, grid.spacing.x, grid.spacing.y,
                           static_cast<float>(grid.constraint), static_cast<float>(grid.constraintCount)});
    ReadGroup(grid, out);
}

void ReadVertical(Component& component, std::vector<float>& out) {
    const auto& stack = static_cast<const VerticalLayoutGroup&>(component);
    out.insert(out.end(), {stack.spacing, static_cast<float>(stack.childControlWidth),
                           static_cast<float>(stack.childControlHeight),
                           static_cast<float>(stack.childForceExpandWidth)});
    ReadGroup(stack, out);
}

void ReadFitter(Component& component, std::vector<float>& out) {
    const auto& fitter = static_cast<const ContentSizeFitter&>(component);
    out.insert(out.end(), {static_cast<float>(fitter.IsActiveAndEnabled()), static_cast<float>(fitter.verticalFit)});
}

void ReadElement(Component& component, std::vector<float>& out) {
    const auto& e = static_cast<const LayoutElement&>(component);
    out.insert(out.end(), {static_cast<float>(e.Enabled()), static_cast<float>(e.ignoreLayout), e.minWidth,
                           e.minHeight, e.preferredWidth, e.preferredHeight, e.flexibleWidth, e.flexibleHeight,
                           static_cast<float>(e.layoutPriority)});
}

void ReadCanvas(Component& component, std::vector<float>& out) {
    out.push_back(static_cast<float>(component.Enabled()));
}

}  // namespace

// Null while there is no UI runtime, so callers must check.
LayoutTracker* LayoutTracker::Current() {
    UIRuntime* runtime = UIRuntime::Existing();
    return runtime != nullptr ? &runtime->layout : nullptr;
}

void LayoutTracker::Mark(const SceneObject& object) {
    // Objects without a watched fitter or group are ignored, so callers may mark freely.
    if (!laidOut_.contains(&object)) return;
    auto [mark, added] = marks_.try_emplace(&object);
    // A destroyed object can leave its mark behind and a new one can take its address, so a mark
    // with a dead reference is filled again.
    if (added || !mark->second) mark->second = Ref<SceneObject>::From(const_cast<SceneObject*>(&object));
}

void LayoutTracker::MarkWithParent(const Transform& transform) {
    Mark(transform.ObjectRef());
    // The parent is marked too because its group may read this object's size or LayoutElement
    // settings.
    if (const Transform* parent = transform.ParentTransform(); parent != nullptr && !parent->IsDestroyed())
        Mark(parent->ObjectRef());
}

void LayoutTracker::WatchExisting() {
    for (const Ref<Component>& component : Engine::Current().Objects().Components()) Watch(*component);
}

void LayoutTracker::Watch(Component& component) {
    // The exact type is compared, so a class derived from one of these is not watched.
    const std::type_info& type = typeid(component);
    void (*read)(Component&, std::vector<float>&) = type == typeid(GridLayoutGroup)       ? &ReadGrid
                                                    : type == typeid(VerticalLayoutGroup)   ? &ReadVertical
                                                    : type == typeid(ContentSizeFitter)     ? &ReadFitter
                                                    : type == typeid(LayoutElement)         ? &ReadElement
                                                    : type == typeid(Canvas)                ? &ReadCanvas
                                                                                            : nullptr;
    if (read == nullptr) return;
    auto [place, added] = watched_.try_emplace(&component);
    Watched& watched = place->second;
    // An entry already at this address, from an earlier Watch or a component since gone, must give
    // back its count first, or its object would stay in laidOut_ for good.
    if (!added) Forget(watched);
    const bool laysOut = read == &ReadGrid || read == &ReadVertical || read == &ReadFitter;
    watched = {Ref<Component>::From(&component), read, {}, laysOut ? &component.ObjectRef() : nullptr};
    if (watched.laidOut != nullptr) ++laidOut_[watched.laidOut];
    // Takes the first reading, so that the next CompareSettings doesn't see the new component as
    // changed; the marking below asks for its first layout.
    Changed(watched);
    if (read == &ReadCanvas) {
        RectCache::DropAll();
    } else {
        MarkWithParent(*component.GetTransform());
    }
}

void LayoutTracker::Forget(const Watched& watched) {
    if (watched.laidOut == nullptr) return;
    // An object counts once per watched fitter or group: with a grid and a fitter it has 2, and it
    // leaves the map when both are forgotten.
    if (auto count = laidOut_.find(watched.laidOut); count != laidOut_.end() && --count->second == 0)
        laidOut_.erase(count);
}

bool LayoutTracker::Changed(Watched& watched) {
    // One buffer serves all calls to save allocations, so a read function must not call Changed
    // itself. The component must be alive, as it is dereferenced unchecked.
    static std::vector<float> reading;
    reading.clear();
    watched.read(*watched.component, reading);
    if (reading == watched.seen) return false;
    watched.seen = reading;
    return true;
}

void LayoutTracker::Rebuild() {
    CompareSettings();
    // A new cache generation may affect any rectangle, so every active object with layout is
    // marked rather than single ones.
    if (const int generation = RectCache::Generation(); generation != cacheGeneration_) {
        cacheGeneration_ = generation;
        MarkAll();
    }
    if (marks_.empty()) return;
    Pass pass;
    Drain(pass);
    RunFitters(pass);
    RunGroups(pass);
    for (const auto& [place, entry] : pass) {
        // Work that came up behind the direction of a sweep, such as a parent group marked while
        // its child's group ran, waits for the next Rebuild; running it here could go on without
        // end.
        if ((entry.fitterPending || entry.groupPending) && entry.object) Mark(*entry.object);
    }
}

void LayoutTracker::ChildrenChanged(Transform& parent) {
    Mark(*parent.GetSceneObject());
}

void LayoutTracker::ParentChanged(Transform& moved) {
    if (const auto* rect = moved.ObjectRef().FindComponent<RectTransform>()) RectCache::Changed(*rect);
}

void LayoutTracker::ComponentAttached(Component& component) {
    if (typeid(component) == typeid(RectTransform)) {
        RectCache::Changed(static_cast<RectTransform&>(component));
    } else {
        Watch(component);
    }
}

void LayoutTracker::ComponentDetached(Component& component) {
    const std::type_info& type = typeid(component);
    if (type == typeid(RectTransform)) {
        RectCache::Changed(static_cast<RectTransform&>(component));
    } else if (type == typeid(Canvas)) {
        RectCache::DropAll();
    } else if (type == typeid(LayoutElement)) {
        MarkWithParent(*component.GetTransform());
    }
}

void LayoutTracker::CompareSettings() {
    for (auto watched = watched_.begin(); watched != watched_.end();) {
        Component* component = watched->second.component.Get();
        // The entry is removed before Changed could dereference the dead component. Its object may
        // be gone as well, so Forget uses the pointer just as a key.
        if (component == nullptr) {
            Forget(watched->second);
            watched = watched_.erase(watched);
            continue;
        }
        if (Changed(watched->second)) {
            if (watched->second.read == &ReadCanvas) {
                RectCache::DropAll();
            } else {
                MarkWithParent(*component->GetTransform());
            }
        }
        ++watched;
    }
}

void LayoutTracker::MarkAll() {
    // The order of this walk doesn't matter, since the pass sorts the marked objects by place.
    // Inactive objects are skipped with their subtrees.
    std::vector<Transform*> pending(Engine::Current().Objects().Roots());
    while (!pending.empty()) {
        Transform* transform = pending.back();
        pending.pop_back();
        const SceneObject& object = *transform->GetSceneObject();
        if (!object.ActiveSelf()) continue;
        Mark(object);
        for (int child = 0; child < transform->ChildCount(); ++child) pending.push_back(transform->GetChild(child).Get());
    }
}

void LayoutTracker::Drain(Pass& pass) {
    std::vector<Ref<SceneObject>> pending;
    pending.reserve(marks_.size());
    for (auto& [key, object] : marks_) pending.push_back(std::move(object));
    // The references have been moved out, so the marks must go now; those made from here on belong
    // to the next Drain.
    marks_.clear();
    std::unordered_set<const SceneObject*> seen;
    while (!pending.empty()) {
        SceneObject* object = pending.back().Get();
        pending.pop_back();
        // The seen set keeps an object that was both marked and reached from several children from
        // being entered twice in one Drain.
        if (object == nullptr || !seen.insert(object).second || !object->ActiveInHierarchy()) continue;
        Entry entry;
        entry.object = Ref<SceneObject>::From(object);
        for (const auto& fitter : object->GetComponents<ContentSizeFitter>()) {
            if (fitter->Enabled()) entry.fitters.push_back(fitter);
        }
        for (const auto& group : object->GetComponents<LayoutGroup>()) {
            if (group->Enabled()) entry.groups.push_back(group);
        }
        if (entry.fitters.empty() && entry.groups.empty()) continue;
        // A group's preferred size follows its children; the parent's layout may read it.
        if (Ref<Transform> parent = object->GetTransform()->Parent(); parent && !entry.groups.empty())
            pending.push_back(parent->GetSceneObject());
        // If the place is already in the pass, its entry keeps its component lists and is just set
        // pending again, so an object can run more than once in a pass.
        auto [place, added] = pass.try_emplace(PlaceOf(*object), std::move(entry));
        place->second.fitterPending = true;
        place->second.groupPending = true;
    }
}

void LayoutTracker::RunFitters(Pass& pass) {
    // Going backwards reaches children before their parents. An entry that Drain adds at an
    // earlier place is still met by this loop; one at a later place stays pending.
    for (auto place = pass.end(); place != pass.begin();) {
        Entry& entry = (--place)->second;
        if (!entry.fitterPending) continue;
        for (auto fitter = entry.fitters.rbegin(); fitter != entry.fitters.rend(); ++fitter) {
            if (*fitter) (*fitter)->SetLayoutVertical();
        }
        Drain(pass);
        // Cleared after Drain, because the fitters' own changes may have marked this object again
        // and would otherwise keep it pending. The entry reference must stay valid while Drain
        // inserts.
        entry.fitterPending = false;
        if (entry.object) Revalidate(*entry.object);
    }
}

void LayoutTracker::RunGroups(Pass& pass) {
    // Going forwards runs outer groups first, so an inner group works with the size its parent has
    // just given it.
    for (auto& [place, entry] : pass) {
        if (!entry.groupPending) continue;
        if (entry.object) Revalidate(*entry.object);
        for (const auto& group : entry.groups) {
            if (!group) continue;
            group->SetLayout();
            // Its own placing of the children is no change.
            if (auto watched = watched_.find(group.Get()); watched != watched_.end()) Changed(watched->second);
        }
        Drain(pass);
        entry.groupPending = false;
    }
}

LayoutTracker::Place LayoutTracker::PlaceOf(const SceneObject& object) {
    Place place;
    // The sibling indices are gathered upwards and then reversed to run from the root: {0, 2} for
    // a parent and {0, 2, 1} for its child. Compared index by index, a parent sorts before its
    // children and they before its next sibling {0, 3}.
    for (Ref<Transform> transform = object.GetTransform(); transform; transform = transform->Parent())
        place.push_back(transform->GetSiblingIndex());
    return {place.rbegin(), place.rend()};
}

void LayoutTracker::Revalidate(const SceneObject& object) {
    // GetRect is called for its effect; the result is not used.
    if (Ref<RectTransform> rect = object.GetComponent<RectTransform>()) rect->GetRect();
}

}  // namespace engine
