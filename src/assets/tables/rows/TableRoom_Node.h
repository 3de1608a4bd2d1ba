/*
 * Models one record as public fields and lists them in a name-to-member table, so that generic
 * JSON code can read and write it without code of its own here.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "room_node".
class TableRoom_Node : public TableBase {
public:
    int id = 0;
    int Nod_Room_ID = 0;
    int Nod_Type = 0;
    std::string Nod_Name;
    int Nod_Type_ItemType = 0;
    std::string beizhu1;
    int beizhu2 = 0;
    int Nod_After_ID = 0;
    int Nod_Effect = 0;

    // Gives code that holds just a TableBase the row's id.
    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableRoom_Node>& Members() {
        // Built on the first call and shared afterwards; a new field needs its own pair here to
        // take part in the mapping.
        static const engine::json::MemberTable<TableRoom_Node> table{
            {"id", &TableRoom_Node::id},
            {"Nod_Room_ID", &TableRoom_Node::Nod_Room_ID},
            {"Nod_Type", &TableRoom_Node::Nod_Type},
            {"Nod_Name", &TableRoom_Node::Nod_Name},
            {"Nod_Type_ItemType", &TableRoom_Node::Nod_Type_ItemType},
            {"beizhu1", &TableRoom_Node::beizhu1},
            {"beizhu2", &TableRoom_Node::beizhu2},
            {"Nod_After_ID", &TableRoom_Node::Nod_After_ID},
            {"Nod_Effect", &TableRoom_Node::Nod_Effect}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableRoom_Node, "TableRoom_Node")
