/*
 * Holds one purchase record and the table of JSON key names that lead to its fields, with the id
 * also readable through TableBase.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "iap".
class TableIAP : public TableBase {
public:
    int id = 0;
    std::string Name;
    std::string Des;
    // The key for this field is spelled "amount" in lower case, while TableGame_Shop uses
    // "Amount", so the two key strings differ.
    int amount = 0;
    std::string product_id;
    // Stored apart from product_id under its own key. The class does not choose between the two or
    // fall back from one to the other, so the reader of the row must pick.
    std::string product_id_ios;
    std::string Price;
    int Label = 0;

    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableIAP>& Members() {
        static const engine::json::MemberTable<TableIAP> table{{"id", &TableIAP::id},
                                                               {"Name", &TableIAP::Name},
                                                               {"Des", &TableIAP::Des},
                                                               {"amount", &TableIAP::amount},
                                                               {"product_id", &TableIAP::product_id},
                                                               {"product_id_ios", &TableIAP::product_id_ios},
                                                               {"Price", &TableIAP::Price},
                                                               {"Label", &TableIAP::Label}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableIAP, "TableIAP")
