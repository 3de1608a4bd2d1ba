#pragma once

#include <memory>
#include <string>

#include "platform/assets/Template.h"
#include "platform/json/Json.h"

namespace engine {

// Makes template trees in code, in the file format of TemplateReader.h:
//
//   auto box = TemplateBuilder("UIMsgBox")
//                  .Component("Canvas", {{"sortingOrder", 10}})
//                  .Child(TemplateBuilder("OK").Rect({{"sizeDelta", {200, 80}}}).Component("Image")
//                             .Component("Button"))
//                  .Build();
class TemplateBuilder {
public:
    explicit TemplateBuilder(std::string name);

    TemplateBuilder& Active(bool active);
    TemplateBuilder& Layer(int layer);
    TemplateBuilder& Tag(std::string tag);
    TemplateBuilder& Transform(json::Json transform);
    // The node's rectangle; Rect({}) gives a RectTransform with the default values.
    TemplateBuilder& Rect(json::Json rect);
    TemplateBuilder& Component(std::string type, json::Json fields = json::Json::object());
    TemplateBuilder& Child(const TemplateBuilder& child);

    const json::Json& Node() const { return node_; }
    // The template file's text.
    std::string ToText() const;
    std::shared_ptr<Template> Build() const;

private:
    json::Json node_;
};

}  // namespace engine
