#pragma once

#include <string>

#include "platform/assets/Template.h"
#include "platform/assets/TemplateContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace engine {

// Builds the scene tree of a template. The file format:
//
//   {"kind": "template", "root": NODE}
//   NODE = {"name": text (required), "active": bool (true), "layer": int (0), "tag": text,
//           "transform": {"position": [x,y,z], "rotation": [x,y,z] Euler degrees or [w,x,y,z],
//                         "scale": [x,y,z]}                                   (local values)
//           "rect": {"anchorMin": [x,y], "anchorMax": [x,y], "pivot": [x,y], "sizeDelta": [w,h],
//                    "anchoredPosition": [x,y], "offsetMin": [x,y], "offsetMax": [x,y]}
//                                                        (adds a RectTransform; fields applied in that order)
//           "components": [{"type": class name, ...fields}], "children": [NODE, ...]}
//
// A component type is any class registered with ENGINE_REGISTER_COMPONENT (short or full name); its fields
// are read by TemplateFieldReaders. Fields naming another object of the tree hold a path relative to the
// component's object ("Viewport/Content", "../Label", "" for itself), resolved once the tree exists.
// Unknown members are ignored; a field of the wrong type or a path that leads nowhere fails the build.
class TemplateReader {
public:
    explicit TemplateReader(const Template& source) : source_(source) {}

    // The finished tree, active as the root node says; throws TemplateError, destroying what it built.
    Ref<SceneObject> Build(const Ref<Transform>& parent);

private:
    void ReadNode(const json::Json& node, SceneObject& object, const std::string& path, bool isRoot);
    void ReadTransform(const TemplateContext& fields, Transform& transform) const;
    void ReadRect(const TemplateContext& fields, SceneObject& object) const;
    void ReadComponents(const json::Json& node, SceneObject& object, const std::string& path);
    void ReadChildren(const json::Json& node, SceneObject& object, const std::string& path);
    static std::string NameOf(const json::Json& node, const std::string& path);

    const Template& source_;
    TemplateLinks links_;
};

}  // namespace engine
