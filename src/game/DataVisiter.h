#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "assets/tables/rows/TableMixConfig.h"
#include "assets/tables/rows/TableRoom_ItemType.h"
#include "assets/tables/rows/TableUser_Level.h"
#include "framework/GlobalSystem.h"
#include "platform/engine/TypeName.h"

// Three configuration tables in the shapes the game reads them: the miscellaneous row 1, the item types
// by id and the levels by id. Each is built on first use and kept for the run (reloaded tables are not
// seen). Main thread only.
class DataVisiter : public GlobalSystem<DataVisiter> {
public:
    using ItemTypeMap = std::unordered_map<int, TableRoom_ItemType>;
    using UserLevelMap = std::map<uint32_t, TableUser_Level>;

    // Row 1 of the miscellaneous table; null (and asked again next time) while the table lacks it.
    const TableMixConfig* GetTableMixConfig();
    const ItemTypeMap& GetAllTableItemType();
    const TableRoom_ItemType* GetTableItemType(int typeId);
    // The rows whose id lies in 1..row count; others are skipped and logged.
    const UserLevelMap& GetUserLevelCfg();

private:
    static UserLevelMap _BuildUserLevelCfg();

    std::optional<TableMixConfig> _miscConfig;
    std::unique_ptr<ItemTypeMap> _itemTypeCfg;
    std::unique_ptr<UserLevelMap> _userLevelCfg;
};

ENGINE_TYPE_NAME(DataVisiter, "DataVisiter")
