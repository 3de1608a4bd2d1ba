#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/FileBytes.h"
#include "screens/picker/ItemListBase.h"
#include "support/SourceDir.h"

// Test templates of the picker's host windows, built around the shipped item cell.
class PickerWindows {
public:
    using Json = nlohmann::ordered_json;

    // A shipped cell template.
    static Json Cell(const std::string& name) {
        const auto bytes =
            engine::FileBytes::Read(SourceDir() / "content/UI/Remote/Prefabs" / (name + ".json"));
        return Json::parse(std::string(bytes->begin(), bytes->end()))["root"];
    }

    static Json Node(const std::string& name, Json children = Json::array(),
                     Json components = Json::array()) {
        return Json{
            {"name", name},
            {"layer", 5},
            {"rect",
             {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}}, {"sizeDelta", {1000, 1000}}}},
            {"components", components},
            {"children", children}};
    }

    // A scroll view "name" 1000 × 1000 whose content, the child `grid` of its viewport, is a grid
    // holding the cell template `cell`.
    static Json ScrollView(const std::string& name, const std::string& grid, const std::string& cell) {
        Json gridNode = Node(grid, Json::array({Cell(cell)}),
                             Json::array({{{"type", "GridLayoutGroup"},
                                           {"cellSize", {220, 260}},
                                           {"spacing", {20, 10}},
                                           {"constraint", "FixedColumnCount"},
                                           {"constraintCount", 4}}}));
        gridNode["rect"]["sizeDelta"] = {1000, 0};
        return Node(
            name, Json::array({Node("Viewport", Json::array({gridNode}))}),
            Json::array(
                {{{"type", "ScrollRect"}, {"content", "Viewport/" + grid}, {"viewport", "Viewport"}}}));
    }

    static std::string Template(Json root) {
        return Json{{"kind", "template"}, {"root", std::move(root)}}.dump();
    }

    static std::string HomeShow() {
        return Template(Node(
            "UIHomeShow",
            Json::array({Node(
                "Bottom", Json::array({Node("GoodsItem",
                                            Json::array({ScrollView("GoodsScrollView", "GoodsGrid",
                                                                    ItemListBase::TemplateName())}))}))})));
    }
    static std::string Personal() {
        return Template(Node(
            "UIPersonal", Json::array({ScrollView("GoodsItemsScrollView", "GoodsItemsGrid", "GoodsItem")})));
    }
};
