/*
 * Holds one record of an int id and text columns, and pairs JSON key names with them. A column
 * added here does not appear in TableRoom_ItemBrd or TableRoom_ItemSyl.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "room_itempat".
class TableRoom_ItemPat : public TableBase {
public:
    int id = 0;
    std::string Item_Attribute;
    std::string beizhu1;
    std::string Item_2DRes;
    std::string beizhu2;
    std::string beizhu3;

    // Reads the field at the time of the call, so a row reports 0 until its id is set.
    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableRoom_ItemPat>& Members() {
        static const engine::json::MemberTable<TableRoom_ItemPat> table{
            {"id", &TableRoom_ItemPat::id},           {"Item_Attribute", &TableRoom_ItemPat::Item_Attribute},
            {"beizhu1", &TableRoom_ItemPat::beizhu1}, {"Item_2DRes", &TableRoom_ItemPat::Item_2DRes},
            {"beizhu2", &TableRoom_ItemPat::beizhu2}, {"beizhu3", &TableRoom_ItemPat::beizhu3}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableRoom_ItemPat, "TableRoom_ItemPat")
