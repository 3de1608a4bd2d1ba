#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "localeen". Localisation reads the file by its own path; every row has id 0.
class TableLocaleEN : public TableBase {
public:
    std::string key;
    std::string value;

    static const engine::json::MemberTable<TableLocaleEN>& Members() {
        static const engine::json::MemberTable<TableLocaleEN> table{{"key", &TableLocaleEN::key},
                                                                    {"value", &TableLocaleEN::value}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableLocaleEN, "TableLocaleEN")
