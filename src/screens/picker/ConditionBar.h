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

    const std::vector<TypeData>& ListTypeData() const { return _listTypeData; }

private:
    static bool Passes(const Goods& goods, const TypeData& filter);

    engine::Ref<engine::SceneObject> _searchCondition;
    engine::Ref<engine::SceneObject> _bottomGridItem;
    WHEREFORM _wherFrom;
    engine::Ref<engine::SceneObject> ConditionsGrid;
    std::vector<TypeData> _listTypeData;
};
