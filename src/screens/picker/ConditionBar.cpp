/*
 * Keeps the picker's search filters and tests goods against them. SetData replaces the whole list
 * from the filter panel's map and GetDicSelectedData builds a new map from it, so later edits of a
 * map do not reach the filters in force. FiltrateGoods reads the list afresh on each call, so a
 * removed filter stops counting from the next call on.
 */
#include "screens/picker/ConditionBar.h"

#include <algorithm>
#include <string>

#include "platform/engine/Transform.h"

ConditionBar::ConditionBar(WHEREFORM wherFrom, engine::Ref<engine::SceneObject> searchCondition,
                           engine::Ref<engine::SceneObject> bottomGridItem)
    : _searchCondition(std::move(searchCondition)),
      _bottomGridItem(std::move(bottomGridItem)),
      _wherFrom(wherFrom) {
    // Tests the member, since the parameter has been moved from by now. Without the search object
    // or its grid, ConditionsGrid stays unset.
    if (_searchCondition) {
        const engine::Ref<engine::Transform> grid =
            _searchCondition->GetTransform()->Find("ConditionsScrollView/ConditionsGrid");
        if (grid) ConditionsGrid = grid->GetSceneObject();
    }
}

void ConditionBar::SetData(const SelectedMap* dicSelectedData) {
    _listTypeData.clear();
    if (dicSelectedData == nullptr) return;
    for (const auto& [mainType, selected] : *dicSelectedData) _listTypeData.emplace_back(mainType, selected);
}

ConditionBar::SelectedMap ConditionBar::GetDicSelectedData() const {
    SelectedMap map;
    for (const TypeData& filter : _listTypeData) map.TryAdd(filter.MainType(), filter.SelectedData());
    return map;
}

ConditionBar::GoodsList ConditionBar::FiltrateGoods(int32_t, const GoodsList& goods) const {
    GoodsList kept;
    for (const std::shared_ptr<Goods>& entry : goods) {
        // With no filter in force all_of is true, so the whole list is kept; with Color 3 and
        // Material 5 an item must match both.
        const bool passes = std::all_of(_listTypeData.begin(), _listTypeData.end(),
                                        [&](const TypeData& filter) { return Passes(*entry, filter); });
        if (passes) kept.push_back(entry);
    }
    return kept;
}

void ConditionBar::RemoveTypeDataFromeList(::MainType mainType) {
    const auto found = std::find_if(_listTypeData.begin(), _listTypeData.end(),
                                    [&](const TypeData& filter) { return filter.MainType() == mainType; });
    if (found != _listTypeData.end()) _listTypeData.erase(found);
}

bool ConditionBar::Passes(const Goods& goods, const TypeData& filter) {
    const Item& item = goods.item();
    std::string attribute;
    switch (filter.MainType()) {
        case ::MainType::Brand:
            attribute = item.item_brand();
            break;
        case ::MainType::Material:
            attribute = std::to_string(item.item_material());
            break;
        case ::MainType::Color:
            attribute = std::to_string(item.item_color());
            break;
        case ::MainType::Style:
            attribute = item.item_style();
            break;
        case ::MainType::Pattern:
            attribute = item.item_pattern();
            break;
    }
    // Some attributes are text and others numbers, so both sides are compared as text: row id 7
    // matches the brand "7" but not "07".
    return attribute == std::to_string(filter.SelectedData().ChildTypeId);
}
