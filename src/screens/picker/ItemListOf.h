#pragma once

#include <memory>
#include <string>

#include "screens/picker/ItemListBase.h"
#include "screens/picker/ManagerItemList.h"
#include "ui/list/UIList.h"

// An item list whose cells are of class Cell: it makes a grid virtual list over the scroll view, files
// it in ManagerItemList's field of its kind, and from then on drives whatever virtual list that field
// holds.
template <class Cell>
class ItemListOf : public ItemListBase {
public:
    using VirtualList = UIList<Cell, ItemData>;
    using Field = std::shared_ptr<VirtualList> ManagerItemList::*;

    void UpData() override {
        if (const std::shared_ptr<VirtualList> list = List()) list->Update();
    }
    void Dispose() override {
        ItemListBase::Dispose();
        if (const std::shared_ptr<VirtualList> list = List()) list->Dispose();
    }

    std::shared_ptr<VirtualList> List() const { return (*ManagerItemList::Instance()).*_field; }

protected:
    ItemListOf(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick, GOODSSHOWTYPE showType,
               Field field, const std::string& cellPath, UIListBase::ListType listType)
        : ItemListBase(std::move(goodsSV), std::move(itemClick), showType), _field(field) {
        (*ManagerItemList::Instance()).*_field = std::make_shared<VirtualList>(
            _goodsSV, cellPath, UIListBase::LayoutGroup::Grid, std::any(), listType);
    }

    // Hands the sorted entries to the virtual list, letting it size its grid when asked.
    void ShowEntries(bool sizeGrid) {
        const std::shared_ptr<VirtualList> list = List();
        if (!list) return;
        list->SetDatas(listItemData);
        if (sizeGrid) list->SetGridSize();
    }

private:
    Field _field;
};
