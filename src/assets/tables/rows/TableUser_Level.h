/*
 * Pairs a small record with the table that maps its fields to JSON names; the id also answers the
 * base class's GetID.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "user_level".
class TableUser_Level : public TableBase {
public:
    int id = 0;
    int SumExp = 0;
    std::string LevelReward;
    std::string beizhu;

    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableUser_Level>& Members() {
        // Created once on first use; a field added above stays unmapped until it is listed here.
        static const engine::json::MemberTable<TableUser_Level> table{
            {"id", &TableUser_Level::id},
            {"SumExp", &TableUser_Level::SumExp},
            {"LevelReward", &TableUser_Level::LevelReward},
            {"beizhu", &TableUser_Level::beizhu}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableUser_Level, "TableUser_Level")
