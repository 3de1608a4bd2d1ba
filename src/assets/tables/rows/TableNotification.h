/*
 * Holds one notification record, an int id with two text columns, and pairs JSON key names with
 * them.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "notification".
class TableNotification : public TableBase {
public:
    int id = 0;
    std::string Noti_Text;
    std::string desc;

    // Lets code that holds the row as a TableBase read the id without knowing the concrete type.
    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableNotification>& Members() {
        static const engine::json::MemberTable<TableNotification> table{
            {"id", &TableNotification::id},
            {"Noti_Text", &TableNotification::Noti_Text},
            {"desc", &TableNotification::desc}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableNotification, "TableNotification")
