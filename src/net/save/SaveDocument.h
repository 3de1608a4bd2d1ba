#pragma once

#include <span>
#include <string>
#include <string_view>

#include "net/save/StorageBase.h"

namespace MirelSDK {

// The two forms of the save document: the local one leaves out null texts, the server one writes null.
enum class SaveForm { Local, Server };

// The save document: one JSON object with one member per record, in the given (registration) order,
// keyed by the record's type name, each record's members in declared order; compact UTF-8, 64-bit
// integers exact. Main thread only.
class SaveDocument {
public:
    // Throws engine::json::JsonError when a text of a record is not UTF-8.
    static std::string Write(std::span<StorageBase* const> records, SaveForm form);

    // Loads `jsonData` into the records in place, without marking: the whole text is parsed and every
    // record's member converted first, and only then merged (values set, lists appended, maps set or
    // added). Records and members the document lacks, and JSON nulls, keep their values; names the
    // records do not know are ignored. Throws engine::json::JsonError, and then changes nothing, for a
    // text that is not a JSON object or a value that does not fit its member.
    static void Load(std::string_view jsonData, std::span<StorageBase* const> records);

    // Adopts a foreign copy: checks that `jsonData` loads, then clears every record (StorageBase::Clear,
    // which marks) and loads it. Throws engine::json::JsonError, and then changes nothing, like Load.
    static void Replace(std::string_view jsonData, std::span<StorageBase* const> records);
};

}  // namespace MirelSDK
