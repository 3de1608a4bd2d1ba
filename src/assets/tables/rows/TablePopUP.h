/*
 * Holds one popup record and pairs JSON key names with its fields, while the id is also available
 * through TableBase.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "popup".
class TablePopUP : public TableBase {
public:
    int id = 0;
    int Priority = 0;
    std::string Category;
    // Always and Daily are strings, not flags. A test for true or false needs a rule for reading
    // the text, and both are empty until set.
    std::string Always;
    std::string Daily;

    int GetID() const override { return id; }

    // The first call builds the table; afterwards the same object is returned.
    static const engine::json::MemberTable<TablePopUP>& Members() {
        static const engine::json::MemberTable<TablePopUP> table{{"id", &TablePopUP::id},
                                                                 {"Priority", &TablePopUP::Priority},
                                                                 {"Category", &TablePopUP::Category},
                                                                 {"Always", &TablePopUP::Always},
                                                                 {"Daily", &TablePopUP::Daily}};
        return table;
    }
};

ENGINE_TYPE_NAME(TablePopUP, "TablePopUP")
