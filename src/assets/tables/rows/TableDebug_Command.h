/*
 * Holds one debug command row as data: its texts, the call it names and its parameters. Nothing
 * here runs the command.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "debug_command".
class TableDebug_Command : public TableBase {
public:
    int id = 0;
    std::string TypeText;
    std::string ButtonText;
    // Text, because the column may carry either an id or a name.
    std::string CallIdOrName;
    int Param1 = 0;
    int InputParamCount = 0;
    std::string beizhu;

    int GetID() const override { return id; }

    // Each key must equal its column name in the file; a new column needs a field and an entry.
    static const engine::json::MemberTable<TableDebug_Command>& Members() {
        static const engine::json::MemberTable<TableDebug_Command> table{
            {"id", &TableDebug_Command::id},
            {"TypeText", &TableDebug_Command::TypeText},
            {"ButtonText", &TableDebug_Command::ButtonText},
            {"CallIdOrName", &TableDebug_Command::CallIdOrName},
            {"Param1", &TableDebug_Command::Param1},
            {"InputParamCount", &TableDebug_Command::InputParamCount},
            {"beizhu", &TableDebug_Command::beizhu}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableDebug_Command, "TableDebug_Command")
