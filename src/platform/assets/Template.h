#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/json/Json.h"

namespace engine {

// A tree of named objects with components, read from JSON (the file format is described in
// TemplateReader.h). Instantiating builds a fresh copy named "<root name>(Clone)". Loaded from bundles as
// the asset kind "template".
class Template : public Object {
public:
    // The document must be {"kind":"template","root":{"name":...,...}}. Errors go to the log and give null.
    static std::shared_ptr<Template> Parse(std::string_view text, const std::string& origin = {});
    static std::shared_ptr<Template> Load(const std::filesystem::path& file);

    Template(std::string origin, json::Json root);
    ~Template() override;

    // The root node of the tree.
    const json::Json& Root() const { return root_; }
    const std::string& RootName() const;

    // Builds the tree under `parent` (null: the scene root) with the template's local poses. Components
    // wake once the whole tree exists, when their objects are active. When `controllerClass` is given, a
    // component of that registered class is then added to the root (so it wakes at once when the root is
    // active, else at its first activation). A tree that cannot be built is logged, nothing of it stays,
    // and the result is null.
    Ref<SceneObject> Instantiate(const Ref<Transform>& parent = {},
                                 const std::string& controllerClass = {}) const;

private:
    json::Json root_;
};

}  // namespace engine
