/*
 * Turns template JSON into an object that can be built into the scene repeatedly. Load reads the
 * file and hands its text to Parse, which checks the shape of the document and keeps just the root
 * node. Instantiate leaves the building to TemplateReader and then adds the controller, if one is
 * named.
 */
#include "platform/assets/Template.h"

#include "platform/assets/FileBytes.h"
#include "platform/assets/TemplateError.h"
#include "platform/assets/TemplateReader.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

void CheckDocument(const json::Json& document) {
    // The object test comes first because value() throws on other JSON types. A missing "kind"
    // reads as null and so fails the comparison.
    if (!document.is_object() || document.value("kind", json::Json()) != "template") {
        throw TemplateError("not a template document (\"kind\" must be \"template\")");
    }
    const auto root = document.find("root");
    if (root == document.end() || !root->is_object())
        throw TemplateError("the template has no \"root\" object");
    const auto name = root->find("name");
    if (name == root->end() || !name->is_string()) throw TemplateError("the root node has no \"name\" text");
}

}  // namespace

std::shared_ptr<Template> Template::Parse(std::string_view text, const std::string& origin) {
    try {
        json::Json document = json::Parse(text);
        // Must come before the root is taken: on a mutable document, ["root"] would insert a null
        // for a missing key instead of failing.
        CheckDocument(document);
        return std::make_shared<Template>(origin, std::move(document["root"]));
    } catch (const std::exception& error) {
        Log::Error("Template '" + origin + "': " + error.what());
        return nullptr;
    }
}

std::shared_ptr<Template> Template::Load(const std::filesystem::path& file) {
    std::string error;
    const auto content = FileBytes::Read(file, &error);
    if (!content) {
        Log::Error("Template '" + file.string() + "': " + error);
        return nullptr;
    }
    return Parse(crypto::ToText(*content), file.string());
}

Template::Template(std::string origin, json::Json root) : Object(std::move(origin)), root_(std::move(root)) {}

Template::~Template() = default;

// Relies on the "name" text that CheckDocument requires; a Template constructed directly needs a
// root that meets the same condition.
const std::string& Template::RootName() const {
    return root_["name"].get_ref<const std::string&>();
}

Ref<SceneObject> Template::Instantiate(const Ref<Transform>& parent,
                                       const std::string& controllerClass) const {
    Ref<SceneObject> root;
    try {
        root = TemplateReader(*this).Build(parent);
    } catch (const std::exception& error) {
        Log::Error("Template '" + RootName() + "': " + error.what());
        return {};
    }
    // Runs after the build, so the controller finds the whole tree in place. It is outside the try
    // block, so an exception from here reaches the caller.
    if (!controllerClass.empty()) root->AddComponentByName(controllerClass);
    return root;
}

}  // namespace engine
