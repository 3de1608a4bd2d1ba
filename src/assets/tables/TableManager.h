#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/tables/TableBase.h"
#include "framework/Manager.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

namespace MirelSDK {

// Reads the configuration tables: one JSON text asset per row class, parsed again on every call.
class TableManager : public Manager<TableManager> {
public:
    // The shape of a table file: the rows under "v".
    template <class T>
    struct WrapperList {
        std::vector<T> v;

        static const engine::json::MemberTable<WrapperList>& Members() {
            static const engine::json::MemberTable<WrapperList> table{{"v", &WrapperList::v}};
            return table;
        }
    };

    // Loads the text asset at an asset path ("configs/shop"); null when there is none. The bundle loader
    // installs itself here; until then nothing loads.
    using TextAssetLoader = std::function<std::shared_ptr<engine::TextAsset>(const std::string& path)>;
    static void SetTextAssetLoader(TextAssetLoader loader);
    // The loaded asset when it has a text, else null.
    static std::shared_ptr<engine::TextAsset> LoadTextAsset(const std::string& path);

    std::string tableLocation;
    std::string testConfigPath;

    void InitLocation(const std::string& path);
    bool CheckDebugConfigDirExists() const;

    // Every row of T; an empty list, and one error line naming the table, when the table is missing or
    // cannot be read.
    template <class T>
    std::vector<T> GetTable();

    // The first row whose id is `id`, in file order.
    template <class T>
    requires std::derived_from<T, TableBase> std::optional<T> GetTableByID(int id);

    // Rows from a table text: an array of rows, or an object with the rows under "v". Throws
    // engine::json::JsonError for a text that is not such a table.
    template <class T>
    static std::vector<T> DeSerialize(std::string_view json);

    // The table's text asset, or null. In a debug build with a "TestConfig" folder the table comes from
    // that folder, and a file missing there throws std::runtime_error.
    template <class T>
    std::shared_ptr<engine::TextAsset> GetTextAsset() {
        return _GetTextAsset(TableFileName(engine::TypeName<T>()));
    }

    // The row class name in lower case with every "table" removed: "TableShop" -> "shop".
    static std::string TableFileName(std::string_view className);

private:
    std::shared_ptr<engine::TextAsset> _GetTextAsset(const std::string& name) const;
    std::string _AssetPath(const std::string& name) const;
    static engine::json::Json _AsWrapper(std::string_view json);
    void _LogTableError(const std::string& className, std::string_view why) const;

    static inline TextAssetLoader s_textAssetLoader;
};
ENGINE_REGISTER_COMPONENT(TableManager, "MirelSDK.TableManager")

template <class T>
std::vector<T> TableManager::GetTable() {
    const std::string& className = engine::TypeName<T>();
    try {
        const std::shared_ptr<engine::TextAsset> asset = GetTextAsset<T>();
        if (asset && asset->Text()) return DeSerialize<T>(*asset->Text());
        _LogTableError(className, "no text asset");
    } catch (const std::exception& e) {
        _LogTableError(className, e.what());
    }
    return {};
}

template <class T>
requires std::derived_from<T, TableBase> std::optional<T> TableManager::GetTableByID(int id) {
    for (T& row : GetTable<T>()) {
        if (row.GetID() == id) return std::move(row);
    }
    return std::nullopt;
}

template <class T>
std::vector<T> TableManager::DeSerialize(std::string_view json) {
    WrapperList<T> wrapper;
    WrapperList<T>::Members().Read(_AsWrapper(json), wrapper);
    return std::move(wrapper.v);
}

}  // namespace MirelSDK
