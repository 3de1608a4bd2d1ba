/*
 * Holds one currency row, filled through its member table and found by id through
 * TableManager::GetTableByID.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "currency".
class TableCurrency : public TableBase {
public:
    int id = 0;
    std::string Currency_Name;
    // Both picture columns are plain text here; no resource is loaded with the row.
    std::string Currency_PicRes;
    std::string Currency_PicResBig;

    int GetID() const override { return id; }

    // Built once on first use; a field without an entry here is not read from the file.
    static const engine::json::MemberTable<TableCurrency>& Members() {
        static const engine::json::MemberTable<TableCurrency> table{
            {"id", &TableCurrency::id},
            {"Currency_Name", &TableCurrency::Currency_Name},
            {"Currency_PicRes", &TableCurrency::Currency_PicRes},
            {"Currency_PicResBig", &TableCurrency::Currency_PicResBig}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableCurrency, "TableCurrency")
