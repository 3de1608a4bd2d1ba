/*
 * Holds one record of an int id and three text columns, and pairs JSON key names with them.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "rating_guide".
class TableRating_Guide : public TableBase {
public:
    int id = 0;
    std::string Player_Name;
    std::string Design_Resource;
    // A string, so a numeric rating has to be converted by the reader, who must also allow for the
    // empty default.
    std::string Rating;

    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableRating_Guide>& Members() {
        static const engine::json::MemberTable<TableRating_Guide> table{
            {"id", &TableRating_Guide::id},
            {"Player_Name", &TableRating_Guide::Player_Name},
            {"Design_Resource", &TableRating_Guide::Design_Resource},
            {"Rating", &TableRating_Guide::Rating}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableRating_Guide, "TableRating_Guide")
