#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/json/Codec.h"
#include "platform/json/Json.h"

namespace MirelSDK {

// A text member of a save record; null and the empty text are different values.
using StorageText = std::optional<std::string>;

// A text member that holds nothing: null or the empty text.
inline bool IsNullOrEmpty(const StorageText& text) {
    return !text || text->empty();
}

// Base of every save record. Clear resets every member through its setter (texts to "", numbers to 0,
// bools to false), empties every list and map and clears every nested record. The other operations are
// the save document's: each record writes and reads itself through its one member table.
class StorageBase {
public:
    StorageBase() = default;
    StorageBase(const StorageBase&) = delete;
    StorageBase& operator=(const StorageBase&) = delete;
    virtual ~StorageBase() = default;

    virtual void Clear() = 0;

    // The record's type name, its key in the save document ("StorageCommon").
    virtual const std::string& TypeName() const = 0;
    // Appends the record as a compact JSON object in member order; skipNulls gives the local form.
    virtual void AppendJson(std::string& out, const engine::json::WriteOptions& options) const = 0;
    // A new record of the same type holding this one's values with `json` loaded over them; lists and
    // maps hold only what the JSON brings. Throws engine::json::JsonError and changes nothing on failure.
    virtual std::unique_ptr<StorageBase> Converted(const engine::json::Json& json) const = 0;
    // Takes over what Converted loaded: values set, list elements appended, map entries set or added.
    // `converted` must come from this record's Converted. Never marks, never fails.
    virtual void MergeConverted(StorageBase& converted) = 0;
};

}  // namespace MirelSDK
