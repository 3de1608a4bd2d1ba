/*
 * Turns a template's JSON into live scene objects by walking the nodes depth first. Build creates
 * an inactive root and lets ReadNode fill it; ReadNode sets the object's own values, then its
 * components, then calls itself for the children through ReadChildren. Links gathered on the way
 * are resolved after the walk, and only then is the root activated. A path string grows along with
 * the walk, so that an error can name the node and field it came from.
 */
#include "platform/assets/TemplateReader.h"

#include "platform/assets/TemplateFieldReaders.h"
#include "platform/engine/Lifecycle.h"
#include "platform/ui/EulerAngles.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// Stands in for an absent member. Member returns a reference, so this must outlive the calls, and
// its size of 0 lets it serve as an empty list as well as an object without fields.
const json::Json kNoFields = json::Json::object();

const json::Json& Member(const json::Json& node, const char* key, const std::string& path,
                         bool (json::Json::*test)() const noexcept, const char* expected) {
    const auto found = node.find(key);
    if (found == node.end() || found->is_null()) return kNoFields;
    if (!((*found).*test)()) throw TemplateError(path + "." + key + ": expected " + expected);
    return *found;
}

}  // namespace

Ref<SceneObject> TemplateReader::Build(const Ref<Transform>& parent) {
    const json::Json& node = source_.Root();
    Ref<SceneObject> root = SceneObject::Create(NameOf(node, source_.RootName()));
    // Nothing wakes before the whole tree exists.
    root->SetActive(false);
    try {
        if (parent) root->GetTransform()->SetParent(parent, false);
        ReadNode(node, *root, source_.RootName(), true);
        // This waits for the full walk because a path may lead to a sibling or child that is
        // created after the component naming it.
        links_.ResolveAll();
    } catch (...) {
        // The children hang below the root, so destroying it removes the partial tree before the
        // error reaches the caller.
        DestroyImmediate(root);
        throw;
    }
    // The plain name is used while building; a template called "UIMsgBox" ends up as
    // "UIMsgBox(Clone)".
    root->SetName(source_.RootName() + "(Clone)");
    const TemplateContext fields(node, *root, source_.RootName(), links_);
    root->SetActive(fields.Bool("active", true));
    return root;
}

void TemplateReader::ReadNode(const json::Json& node, SceneObject& object, const std::string& path,
                              bool isRoot) {
    const TemplateContext fields(node, object, path, links_);
    // The root's flag is left to Build, since setting it here would wake the tree halfway through.
    if (!isRoot) object.SetActive(fields.Bool("active", true));
    object.SetLayer(fields.Int("layer", object.Layer()));
    if (fields.Find("tag")) object.SetTag(fields.String("tag", {}));
    ReadTransform(TemplateContext(Member(node, "transform", path, &json::Json::is_object, "an object"),
                                  object, path + ".transform", links_),
                  *object.GetTransform());
    // Tested with contains and not Find, so that "rect": null still adds a RectTransform. Member
    // turns the null into an empty object and the default values stay.
    if (node.contains("rect")) {
        const json::Json& rect = Member(node, "rect", path, &json::Json::is_object, "an object");
        ReadRect(TemplateContext(rect, object, path + ".rect", links_), object);
    }
    ReadComponents(node, object, path);
    ReadChildren(node, object, path);
}

void TemplateReader::ReadTransform(const TemplateContext& fields, Transform& transform) const {
    transform.SetLocalPosition(fields.Vec3("position", transform.LocalPosition()));
    if (const json::Json* rotation = fields.Find("rotation")) {
        // The length picks the form. Four numbers are a quaternion with w first, so q.x holds w
        // and [1, 0, 0, 0] means no rotation. Anything else goes to Vec3 as Euler angles, which
        // rejects a wrong length or type.
        if (rotation->is_array() && rotation->size() == 4) {
            const glm::vec4 q = fields.Vec4("rotation", {});
            transform.SetLocalRotation(glm::quat(q.x, q.y, q.z, q.w));
        } else {
            transform.SetLocalRotation(EulerAngles::ToQuaternion(fields.Vec3("rotation", {})));
        }
    }
    transform.SetLocalScale(fields.Vec3("scale", transform.LocalScale()));
}

void TemplateReader::ReadRect(const TemplateContext& fields, SceneObject& object) const {
    Ref<RectTransform> rect = RectTransform::Of(Ref<SceneObject>::From(&object));
    rect->SetAnchorMin(fields.Vec2("anchorMin", rect->AnchorMin()));
    rect->SetAnchorMax(fields.Vec2("anchorMax", rect->AnchorMax()));
    rect->SetPivot(fields.Vec2("pivot", rect->Pivot()));
    rect->SetSizeDelta(fields.Vec2("sizeDelta", rect->SizeDelta()));
    rect->SetAnchoredPosition(fields.Vec2("anchoredPosition", rect->AnchoredPosition()));
    // The offsets come last, so they act on the anchors, pivot, size and position set above. They
    // are set only when present, unlike the fields above, which write the current value back.
    if (fields.Find("offsetMin")) rect->SetOffsetMin(fields.Vec2("offsetMin", {}));
    if (fields.Find("offsetMax")) rect->SetOffsetMax(fields.Vec2("offsetMax", {}));
}

void TemplateReader::ReadComponents(const json::Json& node, SceneObject& object, const std::string& path) {
    const json::Json& entries = Member(node, "components", path, &json::Json::is_array, "an array");
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string where = path + ".components[" + std::to_string(i) + "]";
        const json::Json& entry = entries[i];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            throw TemplateError(where + ": expected an object with a \"type\" text");
        }
        const std::string type = entry["type"].get<std::string>();
        // The object already has its transform, so such an entry adds nothing and its fields are
        // not read. A RectTransform entry is skipped only if the object has one, for instance from
        // "rect"; otherwise it is added like other components.
        if (type == "Transform" || (type == "RectTransform" && object.GetComponent<RectTransform>()))
            continue;
        Ref<Component> component = object.AddComponentByName(type);
        if (!component) throw TemplateError(where + ": unknown component type \"" + type + "\"");
        // The context is a temporary, which is fine for links because they copy the path and place
        // they need. Errors then read like "UIMsgBox/OK.components[1].Button.interactable: ...".
        TemplateFieldReaders::Apply(*component, TemplateContext(entry, object, where + "." + type, links_));
    }
}

void TemplateReader::ReadChildren(const json::Json& node, SceneObject& object, const std::string& path) {
    const json::Json& children = Member(node, "children", path, &json::Json::is_array, "an array");
    for (size_t i = 0; i < children.size(); ++i) {
        const json::Json& child = children[i];
        // Until the name is known, an error can give only the index, as in "UIMsgBox.children[0]";
        // after that the path goes on as "UIMsgBox/OK".
        const std::string name = NameOf(child, path + ".children[" + std::to_string(i) + "]");
        Ref<SceneObject> created = SceneObject::Create(name);
        // Attached before it is read, so the child sits under the inactive root while its
        // components are added and is destroyed with the tree if a later step throws.
        created->GetTransform()->SetParent(object.GetTransform(), false);
        ReadNode(child, *created, path + "/" + name, false);
    }
}

// Also the check that a node is an object at all, so it has to run before ReadNode looks up
// members. An empty name is accepted.
std::string TemplateReader::NameOf(const json::Json& node, const std::string& path) {
    if (!node.is_object()) throw TemplateError(path + ": expected a node object");
    const auto name = node.find("name");
    if (name == node.end() || !name->is_string())
        throw TemplateError(path + ": the node has no \"name\" text");
    return name->get<std::string>();
}

}  // namespace engine
