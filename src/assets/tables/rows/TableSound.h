/*
 * Keeps an integer id with four text fields and exposes them to the JSON code through a single
 * mapping table.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "sound".
class TableSound : public TableBase {
public:
    int id = 0;
    std::string Sound_Name;
    std::string Sound_Type;
    std::string beizhu;
    std::string beizhu1;

    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableSound>& Members() {
        // Initialised on the first call, after which each caller gets the same object. Member
        // pointers carry the field types, so changing a type above needs no edit here.
        static const engine::json::MemberTable<TableSound> table{{"id", &TableSound::id},
                                                                 {"Sound_Name", &TableSound::Sound_Name},
                                                                 {"Sound_Type", &TableSound::Sound_Type},
                                                                 {"beizhu", &TableSound::beizhu},
                                                                 {"beizhu1", &TableSound::beizhu1}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableSound, "TableSound")
