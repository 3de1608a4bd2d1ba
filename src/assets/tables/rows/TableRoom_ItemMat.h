/*
 * Holds one record of an int id and text columns, and pairs JSON key names with them. The columns
 * equal those of TableRoom_ItemCol, but the types are not interchangeable.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "room_itemmat".
class TableRoom_ItemMat : public TableBase {
public:
    int id = 0;
    std::string Item_Attribute;
    std::string beizhu1;
    std::string Item_2DRes;
    std::string beizhu2;
    std::string beizhu3;
    std::string beizhu4;

    int GetID() const override { return id; }

    // The member pointers belong to this class, so the list cannot be reused for TableRoom_ItemCol
    // even though the keys are the same.
    static const engine::json::MemberTable<TableRoom_ItemMat>& Members() {
        static const engine::json::MemberTable<TableRoom_ItemMat> table{
            {"id", &TableRoom_ItemMat::id},           {"Item_Attribute", &TableRoom_ItemMat::Item_Attribute},
            {"beizhu1", &TableRoom_ItemMat::beizhu1}, {"Item_2DRes", &TableRoom_ItemMat::Item_2DRes},
            {"beizhu2", &TableRoom_ItemMat::beizhu2}, {"beizhu3", &TableRoom_ItemMat::beizhu3},
            {"beizhu4", &TableRoom_ItemMat::beizhu4}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableRoom_ItemMat, "TableRoom_ItemMat")
