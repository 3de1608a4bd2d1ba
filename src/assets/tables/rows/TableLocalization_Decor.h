/*
 * Holds one localization record as an int id with text columns, and pairs JSON key names with
 * them.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "localization_decor".
class TableLocalization_Decor : public TableBase {
public:
    int id = 0;
    std::string table;
    // The key string uses this same spelling, and it is a separate literal, so renaming the field
    // alone leaves the key unchanged.
    std::string colum;
    std::string num;
    std::string key;
    std::string content;
    std::string content_zh;
    std::string temp1;
    std::string temp2;

    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableLocalization_Decor>& Members() {
        // This local variable has the same name as the field called table and hides it inside the
        // method. The entry for that field still works because it is written with the class name,
        // as &TableLocalization_Decor::table.
        static const engine::json::MemberTable<TableLocalization_Decor> table{
            {"id", &TableLocalization_Decor::id},
            {"table", &TableLocalization_Decor::table},
            {"colum", &TableLocalization_Decor::colum},
            {"num", &TableLocalization_Decor::num},
            {"key", &TableLocalization_Decor::key},
            {"content", &TableLocalization_Decor::content},
            {"content_zh", &TableLocalization_Decor::content_zh},
            {"temp1", &TableLocalization_Decor::temp1},
            {"temp2", &TableLocalization_Decor::temp2}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableLocalization_Decor, "TableLocalization_Decor")
