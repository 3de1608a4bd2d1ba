#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/version/OrderedMap.h"
#include "game/player/Goods.h"
#include "game/room/MainType.h"
#include "game/room/SelectedData.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "screens/picker/PickerKinds.h"

// The filters in force of the item picker, at most one per attribute, in the order they were chosen:
// they filter the catalogue lists of the picker's item type. They live from a search until their chip is
// deleted or ClearData runs, across any number of the picker's RunLogic calls.
class ConditionBar {
public:
    using SelectedMap = OrderedMap<SelectedData, ::MainType>;
    using GoodsList = std::vector<std::shared_ptr<Goods>>;

    // One filter in force.
    class TypeData {
    public:
        TypeData(::MainType maintype, SelectedData selectedData)
            : _maintype(maintype), _selectedData(std::move(selectedData)) {}

        ::MainType MainType() const { return _maintype; }
        const ::SelectedData& SelectedData() const { return _selectedData; }

    private:
        ::MainType _maintype;
        ::SelectedData _selectedData;
    };

    ConditionBar(WHEREFORM wherFrom, engine::Ref<engine::SceneObject> searchCondition,
                 engine::Ref<engine::SceneObject> bottomGridItem);

    // The filters in force become the map's entries, in its order; no map gives none.
    void SetData(const SelectedMap* dicSelectedData);
    SelectedMap GetDicSelectedData() const;
    // No filter in force; the chips stay until the next refresh.
    void ClearData() { _listTypeData.clear(); }
    // The goods that pass every filter in force, in their order; the type id is not used.
    GoodsList FiltrateGoods(int32_t typeId, const GoodsList& goods) const;
    // Removes the first filter of the attribute.
    void RemoveTypeDataFromeList(::MainType mainType);

    // Rebuilds the chips of the filters in force, then the picker's sections.
    void RefreshFiltrateData(int32_t typeId);
    // The owned and the whole catalogue items of the type, filtered, become the picker's sections.
    void SetGoodsGrid(int32_t typeId);
    // The picker of the open host window rebuilds its two sections.
    void SetGridItems(const GoodsList& own, const GoodsList& shop);
    // A chip's delete button: that attribute's filter goes and the sections are rebuilt.
    void BtnDelete_Click(const engine::Ref<engine::SceneObject>& chip, int32_t typeId);
    // The chip bar is shown while a filter is in force.
    void SetHideOrShow();

    const std::vector<TypeData>& ListTypeData() const { return _listTypeData; }

private:
    static bool Passes(const Goods& goods, const TypeData& filter);
    void CreateChip(const TypeData& filter, int32_t typeId);
    bool HasChips() const;

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    engine::Ref<engine::SceneObject> _searchCondition;
    engine::Ref<engine::SceneObject> _bottomGridItem;
    WHEREFORM _wherFrom;
    engine::Ref<engine::SceneObject> ConditionsGrid;
    std::vector<TypeData> _listTypeData;
};
