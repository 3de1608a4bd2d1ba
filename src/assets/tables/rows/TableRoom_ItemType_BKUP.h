/*
 * Holds one item type record and pairs JSON key names with its fields. It has the columns of
 * TableRoom_ItemType without Item_AdsTimes, beizhu5 and ziguadian.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "room_itemtype_bkup".
class TableRoom_ItemType_BKUP : public TableBase {
public:
    int id = 0;
    std::string Item_Attribute;
    std::string beizhu1;
    int Item_Size = 0;
    std::string Item_RoomRes;
    std::string Item_ShopRes;
    std::string beizhu2;
    std::string beizhu3;
    std::string beizhu4;

    // Overrides the TableBase method, so the id can be read through a base pointer or reference.
    int GetID() const override { return id; }

    // Returns a different type from TableRoom_ItemType::Members(), since MemberTable is
    // instantiated for each row class. Code working with both has to be a template or handle them
    // separately.
    static const engine::json::MemberTable<TableRoom_ItemType_BKUP>& Members() {
        static const engine::json::MemberTable<TableRoom_ItemType_BKUP> table{
            {"id", &TableRoom_ItemType_BKUP::id},
            {"Item_Attribute", &TableRoom_ItemType_BKUP::Item_Attribute},
            {"beizhu1", &TableRoom_ItemType_BKUP::beizhu1},
            {"Item_Size", &TableRoom_ItemType_BKUP::Item_Size},
            {"Item_RoomRes", &TableRoom_ItemType_BKUP::Item_RoomRes},
            {"Item_ShopRes", &TableRoom_ItemType_BKUP::Item_ShopRes},
            {"beizhu2", &TableRoom_ItemType_BKUP::beizhu2},
            {"beizhu3", &TableRoom_ItemType_BKUP::beizhu3},
            {"beizhu4", &TableRoom_ItemType_BKUP::beizhu4}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableRoom_ItemType_BKUP, "TableRoom_ItemType_BKUP")
