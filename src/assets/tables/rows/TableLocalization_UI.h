/*
 * Holds one localization record as an int id with text columns, and pairs JSON key names with
 * them.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "localization_ui".
class TableLocalization_UI : public TableBase {
public:
    int id = 0;
    // Plain text despite the name; it is not a callable such as std::function.
    std::string function;
    std::string des;
    std::string key;
    std::string en;

    int GetID() const override { return id; }

    // Takes no row, so the keys can be read before the first record is created.
    static const engine::json::MemberTable<TableLocalization_UI>& Members() {
        static const engine::json::MemberTable<TableLocalization_UI> table{
            {"id", &TableLocalization_UI::id},
            {"function", &TableLocalization_UI::function},
            {"des", &TableLocalization_UI::des},
            {"key", &TableLocalization_UI::key},
            {"en", &TableLocalization_UI::en}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableLocalization_UI, "TableLocalization_UI")
