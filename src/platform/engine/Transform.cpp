/*
 * Keeps each object's local pose and its place in the hierarchy, and derives world values by
 * walking up the parents on every call. Nothing is cached, so a local change shows at once in all
 * descendants, and deeper objects cost more to query. A transform's parent pointer and its entry
 * in a sibling list must always agree; objects without a parent are listed in the World's roots.
 * Changes to that structure are reported to the World's observer when there is one.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/HierarchyObserver.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// An axis with a zero divisor gives 0 instead of infinity or NaN: (2, 3, 4) by (2, 0, 4) is (1, 0,
// 1).
glm::vec3 SafeDivide(const glm::vec3& value, const glm::vec3& by) {
    glm::vec3 result;
    for (int axis = 0; axis < 3; ++axis) result[axis] = by[axis] == 0 ? 0 : value[axis] / by[axis];
    return result;
}

HierarchyObserver* Observer() {
    return Engine::Current().Objects().Observer();
}

}  // namespace

Transform::Transform() = default;

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Kept at unit length so that the matrices and directions built from it rotate without
    // scaling.
    localRotation_ = glm::normalize(rotation);
}

glm::vec3 Transform::Position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& position) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
}

glm::quat Transform::Rotation() const {
    return parent_ != nullptr ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    // World rotation is parent * local, so the parent's inverse must stand on the left. Under a
    // parent turned 90 degrees about y, asking for that same world rotation stores the identity.
    SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::LossyScale() const {
    return parent_ != nullptr ? parent_->LossyScale() * localScale_ : localScale_;
}

Ref<Transform> Transform::Parent() const {
    return Ref<Transform>::From(parent_);
}

void Transform::SetParent(Ref<Transform> parent, bool worldPositionStays) {
    Transform* newParent = parent.Get();
    // Setting the same parent again does nothing, so the sibling order stays too.
    if (newParent == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses making it its own parent. A
    // cycle would make the walks up the chain endless.
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error("SetParent: '" + Name() + "' cannot become a child of itself or of its own descendant");
        return;
    }
    // The world pose has to be read while the old parent is still linked.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    Transform* oldParent = parent_;
    // SiblingList() follows parent_, so the removal must come before the assignment below and the
    // append after it; otherwise the wrong list is changed.
    std::erase(SiblingList(), this);
    parent_ = newParent;
    SiblingList().push_back(this);
    // The links are already updated here, but the world pose is not yet restored: an observer
    // reading it sees the old local values under the new parent.
    if (HierarchyObserver* observer = Observer()) {
        if (oldParent != nullptr) observer->ChildrenChanged(*oldParent);
        if (newParent != nullptr) observer->ChildrenChanged(*newParent);
        observer->ParentChanged(*this);
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // A world scale of 6 under a parent scale of 2 becomes a local scale of 3.
        localScale_ = parent_ != nullptr ? SafeDivide(scale, parent_->LossyScale()) : scale;
    }
    Engine::Current().Objects().Refresh(*GetSceneObject());
}

Ref<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Error("GetChild: index " + std::to_string(index) + " is out of bounds of '" + Name() + "'");
        return Ref<Transform>();
    }
    return Ref<Transform>::From(children_[index]);
}

int Transform::GetSiblingIndex() const {
    // The cast is needed only because SiblingList() is not const; the list is just read.
    auto& siblings = const_cast<Transform*>(this)->SiblingList();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = SiblingList();
    // Removed first, so the index counts among the remaining siblings: moving A to 1 in [A, B, C]
    // gives [B, A, C].
    std::erase(siblings, this);
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
    HierarchyObserver* observer = Observer();
    // Reordering roots sends no notice, as there is no parent to report.
    if (observer != nullptr && parent_ != nullptr) observer->ChildrenChanged(*parent_);
}

void Transform::SetAsLastSibling() {
    // The size still includes this transform, so it is one too high; SetSiblingIndex clamps it to
    // the end.
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* transform = this; transform != nullptr; transform = transform->parent_) {
        if (transform == &ancestor) return true;
    }
    return false;
}

Ref<Transform> Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    // For "Arm/Hand", start goes 0, 4, 9 and the loop ends past size 8. The <= lets an empty path
    // run once and return this transform.
    while (current != nullptr && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(start, end - start);
        start = end + 1;
        // Empty parts are skipped, so "/a//b" finds the same child as "a/b".
        if (name.empty()) continue;
        auto found = std::find_if(current->children_.begin(), current->children_.end(),
                                  [&](const Transform* child) { return child->Name() == name; });
        current = found != current->children_.end() ? *found : nullptr;
    }
    return Ref<Transform>::From(const_cast<Transform*>(current));
}

Ref<Transform> Transform::Root() const {
    const Transform* root = this;
    while (root->parent_ != nullptr) root = root->parent_;
    return Ref<Transform>::From(const_cast<Transform*>(root));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    // w = 1 lets the matrix's translation apply; the vector versions pass 0 to leave it out.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1));
}

glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(vector, 0));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(vector, 0));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    // Uses the rotation alone, so the length is kept whatever the scales are.
    return Rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

glm::vec3 Transform::Forward() const {
    return TransformDirection(glm::vec3(0, 0, 1));
}
glm::vec3 Transform::Up() const {
    return TransformDirection(glm::vec3(0, 1, 0));
}
glm::vec3 Transform::Right() const {
    return TransformDirection(glm::vec3(1, 0, 0));
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // The parent's matrix goes on the left, so a point passes through this transform first and the
    // root last.
    return parent_ != nullptr ? parent_->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::mat4 Transform::LocalMatrix() const {
    const glm::mat4 translated = glm::translate(glm::mat4(1), localPosition_);
    // Applied to a point from right to left: scale, rotate, translate. With scale 2, 90 degrees
    // about y and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 0, -2) and then
    // (5, 0, -2).
    return glm::scale(translated * glm::mat4_cast(localRotation_), localScale_);
}

// Returns the live list for the current parent_; fetch it again after parent_ changes.
std::vector<Transform*>& Transform::SiblingList() {
    return parent_ != nullptr ? parent_->children_ : Engine::Current().Objects().Roots();
}

}  // namespace engine
