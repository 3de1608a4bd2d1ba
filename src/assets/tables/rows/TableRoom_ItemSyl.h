/*
 * Holds one record of an int id and text columns, and pairs JSON key names with them, using the
 * same keys as TableRoom_ItemBrd and TableRoom_ItemPat.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "room_itemsyl".
class TableRoom_ItemSyl : public TableBase {
public:
    int id = 0;
    std::string Item_Attribute;
    std::string beizhu1;
    std::string Item_2DRes;
    std::string beizhu2;
    std::string beizhu3;

    int GetID() const override { return id; }

    // Initialisation of the local static is thread safe under the C++11 rules, so a simultaneous
    // first call still builds one table.
    static const engine::json::MemberTable<TableRoom_ItemSyl>& Members() {
        static const engine::json::MemberTable<TableRoom_ItemSyl> table{
            {"id", &TableRoom_ItemSyl::id},           {"Item_Attribute", &TableRoom_ItemSyl::Item_Attribute},
            {"beizhu1", &TableRoom_ItemSyl::beizhu1}, {"Item_2DRes", &TableRoom_ItemSyl::Item_2DRes},
            {"beizhu2", &TableRoom_ItemSyl::beizhu2}, {"beizhu3", &TableRoom_ItemSyl::beizhu3}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableRoom_ItemSyl, "TableRoom_ItemSyl")
