/*
 * Holds one record of an int id and text columns, and pairs JSON key names with them.
 * TableRoom_ItemPat and TableRoom_ItemSyl declare the same columns as separate types.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "room_itembrd".
class TableRoom_ItemBrd : public TableBase {
public:
    int id = 0;
    std::string Item_Attribute;
    std::string beizhu1;
    std::string Item_2DRes;
    std::string beizhu2;
    std::string beizhu3;

    int GetID() const override { return id; }

    // The entries are laid out two to a line, each still an independent pair of key and member.
    static const engine::json::MemberTable<TableRoom_ItemBrd>& Members() {
        static const engine::json::MemberTable<TableRoom_ItemBrd> table{
            {"id", &TableRoom_ItemBrd::id},           {"Item_Attribute", &TableRoom_ItemBrd::Item_Attribute},
            {"beizhu1", &TableRoom_ItemBrd::beizhu1}, {"Item_2DRes", &TableRoom_ItemBrd::Item_2DRes},
            {"beizhu2", &TableRoom_ItemBrd::beizhu2}, {"beizhu3", &TableRoom_ItemBrd::beizhu3}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableRoom_ItemBrd, "TableRoom_ItemBrd")
