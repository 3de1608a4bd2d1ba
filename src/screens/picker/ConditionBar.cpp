#include "screens/picker/ConditionBar.h"

#include <algorithm>
#include <optional>
#include <string>

#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableRoom_ItemCol.h"
#include "assets/tables/rows/TableRoom_ItemMat.h"
#include "framework/scene/myHelp.h"
#include "game/player/CachedItemData.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/decorate/UIInHomeBottomController.h"
#include "screens/picker/FiltrateBar.h"
#include "screens/picker/PickerScene.h"
#include "screens/picker/SetChangeShopOrBag.h"
#include "screens/store/UIGameStoreController.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

namespace {

template <class Row>
void ShowValue(const engine::Ref<engine::SceneObject>& chip, int32_t id) {
    const std::optional<Row> row = MirelSDK::TableManager::Instance()->GetTableByID<Row>(id);
    if (!row) return;
    if (const auto txt = chip->GetTransform()->Find("Txt")) {
        if (const auto text = txt->GetSceneObject()->GetComponent<engine::Text>())
            text->SetText(row->Item_Attribute);
    }
    if (const auto icon = chip->GetTransform()->Find("Icon")) {
        if (const auto image = icon->GetSceneObject()->GetComponent<engine::Image>())
            image->SetSprite(Global::LoadRes<engine::Sprite>(row->Item_2DRes));
    }
}

template <class Host>
SetChangeShopOrBag* PickerOf() {
    const engine::Ref<Host> host = UIManager::Instance()->GetOpenedWindow<Host>();
    return host ? host->_setChangeShopOrBag.get() : nullptr;
}

}  // namespace

ConditionBar::ConditionBar(WHEREFORM wherFrom, engine::Ref<engine::SceneObject> searchCondition,
                           engine::Ref<engine::SceneObject> bottomGridItem)
    : _searchCondition(std::move(searchCondition)),
      _bottomGridItem(std::move(bottomGridItem)),
      _wherFrom(wherFrom),
      ConditionsGrid(PickerScene::Child(_searchCondition, "ConditionsScrollView/ConditionsGrid")) {}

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
    return attribute == std::to_string(filter.SelectedData().ChildTypeId);
}

void ConditionBar::RefreshFiltrateData(int32_t typeId) {
    if (ConditionsGrid) myHelp::ClearChildsImmediate(ConditionsGrid);
    if (_searchCondition) _searchCondition->SetActive(true);
    SetHideOrShow();
    for (const TypeData& filter : _listTypeData) CreateChip(filter, typeId);
    SetGoodsGrid(typeId);
}

void ConditionBar::CreateChip(const TypeData& filter, int32_t typeId) {
    if (!_bottomGridItem || !ConditionsGrid) return;
    const engine::Ref<engine::SceneObject> chip =
        myHelp::CloneAndSetParent(_bottomGridItem, ConditionsGrid->GetTransform());
    chip->SetActive(true);
    chip->SetName(FiltrateBar::MainTypeName(filter.MainType()));
    if (const auto button = PickerScene::ChildComponent<engine::Button>(chip, "BtnDelete")) {
        std::weak_ptr<bool> alive = _alive;
        button->onClick.Add([this, alive, chip, typeId] {
            if (!alive.expired()) BtnDelete_Click(chip, typeId);
        });
    }
    if (filter.MainType() == ::MainType::Material)
        ShowValue<TableRoom_ItemMat>(chip, filter.SelectedData().ChildTypeId);
    if (filter.MainType() == ::MainType::Color)
        ShowValue<TableRoom_ItemCol>(chip, filter.SelectedData().ChildTypeId);
}

void ConditionBar::SetGoodsGrid(int32_t typeId) {
    const CachedItemData& catalogue = CachedItemData::Instance();
    SetGridItems(FiltrateGoods(typeId, catalogue.GetBagGoodsListByTypeId(typeId)),
                 FiltrateGoods(typeId, catalogue.GetGoodsListByTypeId(typeId)));
}

void ConditionBar::SetGridItems(const GoodsList& own, const GoodsList& shop) {
    if (_wherFrom == WHEREFORM::FromOutSideRoom) {
        SetChangeShopOrBag* picker = PickerOf<UIGameStoreController>();
        if (!picker) return;
        picker->DisposeItemList();
        picker->CreateItemListOutHomeBag(own);
        picker->CreateItemListOutHomeShop(shop);
        return;
    }
    SetChangeShopOrBag* picker = PickerOf<UIInHomeBottomController>();
    if (!picker) return;
    picker->DisposeItemList();
    picker->CreateItemListInHomeBag(own);
    picker->CreateItemListInHomeShop(shop);
}

void ConditionBar::BtnDelete_Click(const engine::Ref<engine::SceneObject>& chip, int32_t typeId) {
    if (!chip) return;
    const ::MainType mainType = FiltrateBar::MainTypeOf(chip->Name());
    engine::DestroyImmediate(chip);
    RemoveTypeDataFromeList(mainType);
    SetGoodsGrid(typeId);
    if (!HasChips() && _searchCondition) _searchCondition->SetActive(false);
}

void ConditionBar::SetHideOrShow() {
    if (_searchCondition) _searchCondition->SetActive(!_listTypeData.empty());
}

bool ConditionBar::HasChips() const {
    return ConditionsGrid && ConditionsGrid->GetTransform()->ChildCount() > 0;
}
