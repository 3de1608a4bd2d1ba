#pragma once

#include <vector>

#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "piggybank". Its rows come from the activity configuration, not from a table file; not a
// TableBase.
class TablePiggybank {
public:
    int id = 0;
    std::vector<int> Upper_Limit;
    std::vector<int> Room_Obtain;
    std::vector<int> Purchase_Limit;
    std::vector<int> Shop_id;
    int Open_Room = 0;

    static const engine::json::MemberTable<TablePiggybank>& Members() {
        static const engine::json::MemberTable<TablePiggybank> table{
            {"id", &TablePiggybank::id},
            {"Upper_Limit", &TablePiggybank::Upper_Limit},
            {"Room_Obtain", &TablePiggybank::Room_Obtain},
            {"Purchase_Limit", &TablePiggybank::Purchase_Limit},
            {"Shop_id", &TablePiggybank::Shop_id},
            {"Open_Room", &TablePiggybank::Open_Room}};
        return table;
    }
};

ENGINE_TYPE_NAME(TablePiggybank, "TablePiggybank")
