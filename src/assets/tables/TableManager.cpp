/*
 * Finds the text asset behind a row class and prepares its JSON for the typed readers in the
 * header. A class name becomes a file name, then an asset path under tableLocation, which goes to
 * the installed loader. Debug builds can read from a local folder instead. The loader must be set
 * before tables are read, and InitLocation called first when the tables lie under a folder.
 */
#include "assets/tables/TableManager.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/assets/AssetCast.h"
#include "platform/assets/FileBytes.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/text/AsciiCase.h"

namespace MirelSDK {

namespace {

#ifdef NDEBUG
// Being constant, this keeps release builds from ever looking at the file system for test tables.
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

}  // namespace

void TableManager::SetTextAssetLoader(TextAssetLoader loader) {
    s_textAssetLoader = std::move(loader);
}

std::shared_ptr<engine::TextAsset> TableManager::LoadTextAsset(const std::string& path) {
    if (!s_textAssetLoader) return nullptr;
    return engine::AsUsable<engine::TextAsset>(s_textAssetLoader(path));
}

void TableManager::InitLocation(const std::string& path) {
    tableLocation = path;
    testConfigPath = engine::Application::PersistentDataPath() + "/TestConfig";
}

// False until InitLocation has run. The error_code overload makes a file system error count as no
// folder instead of throwing.
bool TableManager::CheckDebugConfigDirExists() const {
    if (testConfigPath.empty()) return false;
    std::error_code error;
    return std::filesystem::is_directory(testConfigPath, error);
}

// Scans the lower-cased name and skips each "table" it meets, wherever it stands:
// "TableDaily_Bonus" gives "daily_bonus", with the underscore kept.
std::string TableManager::TableFileName(std::string_view className) {
    static constexpr std::string_view kTable = "table";
    const std::string lower = engine::AsciiCase::Lower(className);
    std::string name;
    for (size_t at = 0; at < lower.size();) {
        if (lower.compare(at, kTable.size(), kTable) == 0) {
            at += kTable.size();
        } else {
            name += lower[at++];
        }
    }
    return name;
}

std::shared_ptr<engine::TextAsset> TableManager::_GetTextAsset(const std::string& name) const {
    if (kDebugBuild && CheckDebugConfigDirExists()) {
        const std::string file = testConfigPath + "/" + name + ".json";
        std::string error;
        std::optional<engine::crypto::Bytes> bytes = engine::FileBytes::Read(file, &error);
        // There is no fallback to the bundled table once the folder exists; GetTable catches this,
        // logs it and returns no rows.
        if (!bytes) throw std::runtime_error("cannot read " + file + ": " + error);
        return std::make_shared<engine::TextAsset>(name, std::move(*bytes), true);
    }
    return LoadTextAsset(_AssetPath(name));
}

std::string TableManager::_AssetPath(const std::string& name) const {
    return tableLocation.empty() ? name : tableLocation + "/" + name;
}

// Gives both file layouts one shape: [{"id":1}] becomes {"v":[{"id":1}]}, while a text whose first
// character is "{" passes through as it is.
engine::json::Json TableManager::_AsWrapper(std::string_view json) {
    engine::json::Json value = engine::json::Parse(json);
    if (json.starts_with('{')) return value;
    engine::json::Json wrapper = engine::json::Json::object();
    wrapper["v"] = std::move(value);
    return wrapper;
}

void TableManager::_LogTableError(const std::string& className, std::string_view why) const {
    engine::Log::Error("GetTable<" + className + ">: table " + _AssetPath(TableFileName(className)) +
                       " not read: " + std::string(why));
}

}  // namespace MirelSDK
