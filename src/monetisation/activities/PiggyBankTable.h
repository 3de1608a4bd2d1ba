#pragma once

#include <vector>

#include "assets/tables/rows/TablePiggybank.h"
#include "platform/json/MemberTable.h"

// The piggy-bank activity's configuration: {"piggybank": [rows]}; only the first row is read.
class PiggyBankTable {
public:
    std::vector<TablePiggybank> piggybank;

    static const engine::json::MemberTable<PiggyBankTable>& Members() {
        static const engine::json::MemberTable<PiggyBankTable> table{{"piggybank", &PiggyBankTable::piggybank}};
        return table;
    }
};
