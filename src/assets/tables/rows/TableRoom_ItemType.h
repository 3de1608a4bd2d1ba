/*
 * Holds one item type record and pairs JSON key names with its fields. TableRoom_ItemType_BKUP
 * repeats most of these columns as a separate class, so edits here do not carry over to it.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "room_itemtype".
class TableRoom_ItemType : public TableBase {
public:
    int id = 0;
    std::string Item_Attribute;
    std::string beizhu1;
    // An int here, while TableRoom_Item stores a string under the same name, so the two cannot be
    // compared without conversion.
    int Item_Size = 0;
    std::string Item_RoomRes;
    std::string Item_ShopRes;
    std::string beizhu2;
    std::string beizhu3;
    // This column, beizhu5 and ziguadian are the ones that TableRoom_ItemType_BKUP lacks.
    int Item_AdsTimes = 0;
    std::string beizhu4;
    std::string beizhu5;
    std::string ziguadian;

    int GetID() const override { return id; }

    // A column needs both a field above and an entry here to be reachable by key.
    static const engine::json::MemberTable<TableRoom_ItemType>& Members() {
        static const engine::json::MemberTable<TableRoom_ItemType> table{
            {"id", &TableRoom_ItemType::id},
            {"Item_Attribute", &TableRoom_ItemType::Item_Attribute},
            {"beizhu1", &TableRoom_ItemType::beizhu1},
            {"Item_Size", &TableRoom_ItemType::Item_Size},
            {"Item_RoomRes", &TableRoom_ItemType::Item_RoomRes},
            {"Item_ShopRes", &TableRoom_ItemType::Item_ShopRes},
            {"beizhu2", &TableRoom_ItemType::beizhu2},
            {"beizhu3", &TableRoom_ItemType::beizhu3},
            {"Item_AdsTimes", &TableRoom_ItemType::Item_AdsTimes},
            {"beizhu4", &TableRoom_ItemType::beizhu4},
            {"beizhu5", &TableRoom_ItemType::beizhu5},
            {"ziguadian", &TableRoom_ItemType::ziguadian}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableRoom_ItemType, "TableRoom_ItemType")
