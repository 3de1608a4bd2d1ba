/*
 * Loads configuration rows from the table manager on first request and keeps them in members, so
 * later calls return the same objects. The item lookup goes through the item map getter, which
 * builds the map if needed, and the level getter stores whatever its builder returns, even a
 * partial map.
 */
#include "game/DataVisiter.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "assets/tables/TableManager.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"

namespace {

MirelSDK::TableManager& Tables() {
    return *MirelSDK::TableManager::Instance();
}

}  // namespace

const TableMixConfig* DataVisiter::GetTableMixConfig() {
    if (!_miscConfig) _miscConfig = Tables().GetTableByID<TableMixConfig>(1);
    // Points into the member, which is not assigned again once filled, so the pointer stays good
    // as long as this object lives.
    return _miscConfig ? &*_miscConfig : nullptr;
}

const DataVisiter::ItemTypeMap& DataVisiter::GetAllTableItemType() {
    if (!_itemTypeCfg) {
        _itemTypeCfg = std::make_unique<ItemTypeMap>(32);
        for (TableRoom_ItemType& row : Tables().GetTable<TableRoom_ItemType>()) {
            const int id = row.id;
            // The id is copied before the row is moved. A repeated id keeps its first row, since
            // emplace does not overwrite.
            _itemTypeCfg->emplace(id, std::move(row));
        }
    }
    return *_itemTypeCfg;
}

const TableRoom_ItemType* DataVisiter::GetTableItemType(int typeId) {
    const ItemTypeMap& types = GetAllTableItemType();
    const auto found = types.find(typeId);
    return found == types.end() ? nullptr : &found->second;
}

const DataVisiter::UserLevelMap& DataVisiter::GetUserLevelCfg() {
    if (!_userLevelCfg) _userLevelCfg = std::make_unique<UserLevelMap>(_BuildUserLevelCfg());
    return *_userLevelCfg;
}

// Collects levels until the rows end or something throws. An exception is logged, not passed on,
// and the levels gathered so far are returned: ids 1, 2, 2, 3 give a map of 1 and 2 only.
DataVisiter::UserLevelMap DataVisiter::_BuildUserLevelCfg() {
    UserLevelMap levels;
    try {
        std::vector<TableUser_Level> rows = Tables().GetTable<TableUser_Level>();
        const int count = static_cast<int>(rows.size());
        for (TableUser_Level& row : rows) {
            // With 3 rows the accepted ids are 1 to 3; an id of 0 or 4 is logged and skipped, and
            // the loop goes on.
            if (row.id < 1 || row.id > count) {
                engine::Log::Error("TableUser_Level id wrong, level id(" + std::to_string(row.id) +
                                   ") is larger than table size(list.Count)");
                continue;
            }
            if (!levels.emplace(static_cast<uint32_t>(row.id), std::move(row)).second)
                throw std::invalid_argument("TableUser_Level id " + std::to_string(row.id) +
                                            " is listed twice");
        }
    } catch (...) {
        engine::Log::Error(engine::ExceptionText());
    }
    return levels;
}
