/*
 * Builds the JSON templates of the windows that host the picker in tests. Small builders make
 * single nodes, which PickerArea and InHomeBottom nest into a full tree, and Template turns that
 * tree into the text a fixture writes to a file. The item cells are read from the shipped prefabs,
 * so the tests use the real cell inside a reduced window. Node names form the paths by which parts
 * are found, so a rename here must be matched wherever the path is used.
 */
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
        // The name is given without its extension, and the file has to exist under the source
        // tree. Only the "root" part is returned, so the cell can be nested as a child of another
        // node.
        const auto bytes =
            engine::FileBytes::Read(SourceDir() / "content/UI/Remote/Prefabs" / (name + ".json"));
        return Json::parse(std::string(bytes->begin(), bytes->end()))["root"];
    }

    // Anchor and pivot are the top left corner, so a child is placed from its parent's top left
    // and a negative y moves it down. The size is 1000 × 1000 unless a caller changes it.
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
        // Four columns of 220 with three gaps of 20 take 940, which fits the width of 1000.
        Json gridNode = Node(grid, Json::array({Cell(cell)}),
                             Json::array({{{"type", "GridLayoutGroup"},
                                           {"cellSize", {220, 260}},
                                           {"spacing", {20, 10}},
                                           {"constraint", "FixedColumnCount"},
                                           {"constraintCount", 4}}}));
        // Replaces the default height of 1000, so the empty grid does not give the content a
        // height of its own.
        gridNode["rect"]["sizeDelta"] = {1000, 0};
        // The content and viewport paths are relative to this node and have to match the names of
        // the children built here.
        return Node(
            name, Json::array({Node("Viewport", Json::array({gridNode}))}),
            Json::array(
                {{{"type", "ScrollRect"}, {"content", "Viewport/" + grid}, {"viewport", "Viewport"}}}));
    }

    // Wraps a tree in the outer object whose "root" Cell takes out again, and returns it as text.
    static std::string Template(Json root) {
        return Json{{"kind", "template"}, {"root", std::move(root)}}.dump();
    }

    // Replaces the node's whole component list rather than adding to it. The node is taken by
    // value, so the caller's copy stays as it was.
    static Json WithComponents(Json node, Json components) {
        node["components"] = std::move(components);
        return node;
    }
    static Json Button(const std::string& name, Json children = Json::array()) {
        return Node(name, std::move(children), Json::array({{{"type", "Image"}}, {{"type", "Button"}}}));
    }
    static Json Text(const std::string& name) {
        return Node(name, Json::array(), Json::array({{{"type", "Text"}, {"text", ""}}}));
    }
    static Json Image(const std::string& name, Json children = Json::array()) {
        return Node(name, std::move(children), Json::array({{{"type", "Image"}}}));
    }
    // Places a node y from its parent's top edge, downwards when negative, and sets its height;
    // the width is fixed at 1000. At(Node("BarShop"), -1000, 100) covers the strip from 1000 to
    // 1100 below the top.
    static Json At(Json node, float y, float height) {
        node["rect"]["anchoredPosition"] = {0, y};
        node["rect"]["sizeDelta"] = {1000, height};
        return node;
    }
    // The same four column layout as in ScrollView, but at the top with no height. GoodsGridShop
    // therefore starts at 0 and not below its header at -1000.
    static Json Grid(const std::string& name) {
        Json grid = Node(name, Json::array({Cell(ItemListBase::TemplateName())}),
                         Json::array({{{"type", "GridLayoutGroup"},
                                       {"cellSize", {220, 260}},
                                       {"spacing", {20, 10}},
                                       {"constraint", "FixedColumnCount"},
                                       {"constraintCount", 4}}}));
        return At(std::move(grid), 0, 0);
    }
    // Holds both looks of a tab, each with its own label. Neither is switched off here, so the
    // template itself does not say which tab is selected.
    static Json Tab(const std::string& name) {
        return Button(name, Json::array({Node("StateActivate", Json::array({Text("LabelLight")})),
                                         Node("StateUnactivate", Json::array({Text("LabelGrey")}))}));
    }

    // The picker's tree: tabs with their slider, the scroll view whose content GridV (2000 high) holds
    // the Own header, grid and label and, 1000 below the top, the Shop header and grid; the filter panel,
    // its templates, the chip bar and the find button.
    static Json PickerArea(const std::string& name) {
        Json gridV = At(
            Node("GridV", Json::array({At(Node("BarOwn"), 0, 100), Grid("GoodsGridOwn"), Text("NoItemsLabel"),
                                       At(Node("BarShop"), -1000, 100), Grid("GoodsGridShop")})),
            0, 2000);
        // GridV is named twice, as the node above and in the content path; the two have to stay
        // equal.
        Json scroll = Node(
            "GoodsScrollView", Json::array({Node("Viewport", Json::array({gridV}))}),
            Json::array({{{"type", "ScrollRect"}, {"content", "Viewport/GridV"}, {"viewport", "Viewport"}}}));
        Json slider = Node("BtnSlider", Json::array(), Json::array({{{"type", "Slider"}}}));
        Json tabs = Node("BtnGroup", Json::array({Tab("BtnOwn"), Tab("BtnShop"), slider}));
        // Both marks contain a TxtName, so a lookup has to go through the mark to reach the right
        // one.
        Json ear = Button(
            "EarItem", Json::array({Image("SelectedMark",
                                          Json::array({Image("Image"), Text("TxtName"), Node("SelectMask")})),
                                    Image("UnSelectedMark", Json::array({Text("TxtName")}))}));
        Json value = Button("TypeItem", Json::array({Image("Icon"), Text("Txt"), Node("Border")}));
        Json chip = Node("BottomGridItem", Json::array({Text("Txt"), Image("Icon"), Button("BtnDelete")}));
        Json panel = Node(
            "ChooseTypes",
            Json::array(
                {Node("BgEar", Json::array({Node("BgEarScrollView", Json::array({Node("BgEarGrid")}))})),
                 Node("BgTypeItem",
                      Json::array({Node("BgTypeItemScrollView", Json::array({Node("BgTypeItemGrid")}))})),
                 Button("BtnClose"), Button("BtnSearch")}));
        // The panel starts closed. The templates below are inactive too, so the originals of the
        // ear, the value and the chip are not shown themselves.
        panel["active"] = false;
        Json templates = Node("Template", Json::array({ear, value, chip}));
        templates["active"] = false;
        return Node(
            name,
            Json::array({Node("ChooseGoodsItem", Json::array({tabs, scroll})), panel, templates,
                         Node("SearchCondition", Json::array({Node("ConditionsScrollView",
                                                                   Json::array({Node("ConditionsGrid")}))})),
                         Button("BtnFind")}));
    }
    static std::string InHomeBottom() {
        // Both bottom variants get the same tree, so the picker sits at SpriteSelect/SelectUI
        // below either of them.
        const auto bottom = [](const std::string& name) {
            return Node(name, Json::array({Node("SpriteSelect", Json::array({PickerArea("SelectUI")}))}));
        };
        return Template(Node("UIInHomeBottom",
                             Json::array({bottom("BottomIPAD"), bottom("Bottom"), Image("RawImage")})));
    }
};
