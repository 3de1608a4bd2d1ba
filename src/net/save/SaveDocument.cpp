/*
 * Turns a set of save records into one JSON text and loads such a text back into them. Both load
 * paths have two phases: ConvertAll builds detached copies and may throw, then MergeAll moves the
 * results into the live records and does not fail, so a bad document leaves them as they were.
 * Replace clears the records between a trial conversion and the real one.
 */
#include "net/save/SaveDocument.h"

#include <memory>
#include <vector>

#include "platform/json/Codec.h"
#include "platform/json/JsonError.h"

namespace MirelSDK {

std::string SaveDocument::Write(std::span<StorageBase* const> records, SaveForm form) {
    const engine::json::WriteOptions options{.skipNulls = form == SaveForm::Local};
    std::string text = "{";
    for (const StorageBase* record : records) {
        // Size 1 means only the opening brace is there, so two records give {"A":{},"B":{}} with
        // no stray comma.
        if (text.size() > 1) text += ',';
        engine::json::AppendString(text, record->TypeName());
        text += ':';
        record->AppendJson(text, options);
    }
    text += '}';
    return text;
}

namespace {

struct Converted {
    StorageBase* record;
    std::unique_ptr<StorageBase> values;
};

engine::json::Json ParseObject(std::string_view jsonData) {
    engine::json::Json document = engine::json::Parse(jsonData);
    if (!document.is_object()) engine::json::detail::Mismatch("object", document);
    return document;
}

// Every record's member of the document, converted over the record's current values; nothing changes.
std::vector<Converted> ConvertAll(const engine::json::Json& document, std::span<StorageBase* const> records) {
    std::vector<Converted> converted;
    for (StorageBase* record : records) {
        const auto member = document.find(record->TypeName());
        // A skipped record gets no entry: Load leaves it alone, while after Replace it stays
        // cleared.
        if (member == document.end() || member->is_null()) continue;
        try {
            converted.push_back({record, record->Converted(*member)});
        } catch (const engine::json::JsonError& error) {
            throw error.Within(record->TypeName());
        }
    }
    return converted;
}

void MergeAll(std::vector<Converted>& converted) {
    for (Converted& each : converted) each.record->MergeConverted(*each.values);
}

}  // namespace

void SaveDocument::Load(std::string_view jsonData, std::span<StorageBase* const> records) {
    std::vector<Converted> converted = ConvertAll(ParseObject(jsonData), records);
    MergeAll(converted);
}

void SaveDocument::Replace(std::string_view jsonData, std::span<StorageBase* const> records) {
    const engine::json::Json document = ParseObject(jsonData);
    // The result is dropped; this run lets errors escape before anything is cleared. Its values
    // could not be merged later: a number 50 that the document lacks would be carried over as 50
    // instead of 0.
    ConvertAll(document, records);
    for (StorageBase* record : records) record->Clear();
    // Converted again over the cleared values; the same members convert as before.
    std::vector<Converted> converted = ConvertAll(document, records);
    MergeAll(converted);
}

}  // namespace MirelSDK
