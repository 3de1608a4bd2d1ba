/*
 * Holds one record of an int id and text columns, and pairs JSON key names with them.
 * TableRoom_ItemMat declares the same columns as a separate type.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "room_itemcol".
class TableRoom_ItemCol : public TableBase {
public:
    int id = 0;
    std::string Item_Attribute;
    std::string beizhu1;
    std::string Item_2DRes;
    std::string beizhu2;
    std::string beizhu3;
    // TableRoom_ItemBrd, TableRoom_ItemPat and TableRoom_ItemSyl have no such column, so code
    // shared with them cannot rely on it.
    std::string beizhu4;

    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableRoom_ItemCol>& Members() {
        static const engine::json::MemberTable<TableRoom_ItemCol> table{
            {"id", &TableRoom_ItemCol::id},           {"Item_Attribute", &TableRoom_ItemCol::Item_Attribute},
            {"beizhu1", &TableRoom_ItemCol::beizhu1}, {"Item_2DRes", &TableRoom_ItemCol::Item_2DRes},
            {"beizhu2", &TableRoom_ItemCol::beizhu2}, {"beizhu3", &TableRoom_ItemCol::beizhu3},
            {"beizhu4", &TableRoom_ItemCol::beizhu4}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableRoom_ItemCol, "TableRoom_ItemCol")
