/*
 * Fills DicPathFileOther from JSON text and copies DicPathFile without its hashes.
 * LoadPathFileOther reads the bytes and hands the text to MergePathFileOther, which parses all of
 * it before touching the map, so a failed read or parse keeps the earlier entries.
 */
#include "framework/PathFile.h"

#include "framework/SafePath.h"
#include "platform/assets/FileBytes.h"
#include "platform/engine/Log.h"
#include "platform/json/Json.h"

std::unordered_map<std::string, ResPropNoMd5> PathFile::GetNoMd5() const {
    std::unordered_map<std::string, ResPropNoMd5> copy;
    for (const auto& [name, prop] : DicPathFile) copy[name] = {prop.BatchName, prop.path};
    return copy;
}

bool PathFile::MergePathFileOther(const std::string& json) {
    const std::optional<engine::json::Json> parsed = engine::json::TryParse(json);
    if (!parsed || !parsed->is_object()) {
        engine::Log::Error("PathFile: " + PathFileOtherName + " is not one JSON object");
        return false;
    }
    for (const auto& [name, value] : parsed->items()) {
        if (value.is_null()) continue;
        // The type test comes first so that only a string is converted. A member "a" with the
        // value "../b" is logged and leaves an earlier entry for "a" as it was.
        if (!value.is_string() || !SafePath::IsSafeRelativePath(value.get<std::string>())) {
            engine::Log::Warning("PathFile: skipped the path of " + name + ": not a safe relative path");
            continue;
        }
        DicPathFileOther[name] = value.get<std::string>();
    }
    return true;
}

bool PathFile::LoadPathFileOther(const std::string& filePath) {
    std::string error;
    const auto bytes = engine::FileBytes::Read(filePath, &error);
    if (!bytes) {
        engine::Log::Error("PathFile: cannot read " + filePath + ": " + error);
        return false;
    }
    return MergePathFileOther(engine::crypto::ToText(*bytes));
}
