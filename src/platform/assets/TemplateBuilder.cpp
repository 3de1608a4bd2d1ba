/*
 * Collects one node of a template as a JSON object, which each chained call extends and the final
 * calls turn into text or a Template. A child is a builder of its own whose finished node is
 * copied in, so trees are put together from the inside out.
 */
#include "platform/assets/TemplateBuilder.h"

namespace engine {

TemplateBuilder::TemplateBuilder(std::string name) {
    node_["name"] = std::move(name);
}

TemplateBuilder& TemplateBuilder::Active(bool active) {
    node_["active"] = active;
    return *this;
}

TemplateBuilder& TemplateBuilder::Layer(int layer) {
    node_["layer"] = layer;
    return *this;
}

TemplateBuilder& TemplateBuilder::Tag(std::string tag) {
    node_["tag"] = std::move(tag);
    return *this;
}

TemplateBuilder& TemplateBuilder::Transform(json::Json transform) {
    node_["transform"] = std::move(transform);
    return *this;
}

TemplateBuilder& TemplateBuilder::Rect(json::Json rect) {
    node_["rect"] = rect.is_null() ? json::Json::object() : std::move(rect);
    return *this;
}

TemplateBuilder& TemplateBuilder::Component(std::string type, json::Json fields) {
    json::Json entry = {{"type", std::move(type)}};
    if (fields.is_object()) entry.update(fields);
    // Indexing a missing key gives null, and push_back turns null into an array, so the list
    // appears with its first entry.
    node_["components"].push_back(std::move(entry));
    return *this;
}

TemplateBuilder& TemplateBuilder::Child(const TemplateBuilder& child) {
    // A copy is stored, so later calls on the child no longer reach this node.
    node_["children"].push_back(child.node_);
    return *this;
}

std::string TemplateBuilder::ToText() const {
    return json::WriteCompact(json::Json{{"kind", "template"}, {"root", node_}});
}

std::shared_ptr<Template> TemplateBuilder::Build() const {
    return std::make_shared<Template>(node_["name"].get<std::string>(), node_);
}

}  // namespace engine
