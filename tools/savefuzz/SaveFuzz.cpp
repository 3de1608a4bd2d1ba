// libFuzzer target for loading a save document (clang only, not part of the test run):
//   cmake -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang && cmake --build build-fuzz
//   --target save_fuzz && build-fuzz/tools/savefuzz/save_fuzz -max_total_time=60 tools/savefuzz/corpus
// A document that does not load must leave the records as they were; one that loads must write both
// forms, and its server form must load into new records as the same document.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/save/SaveDocument.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "platform/json/JsonError.h"

namespace {

struct Save {
    std::string Write(MirelSDK::SaveForm form) { return MirelSDK::SaveDocument::Write(records, form); }
    void Load(std::string_view text) { MirelSDK::SaveDocument::Load(text, records); }

    MirelSDK::StorageCommon common;
    StorageDomora domora;
    MirelSDK::StorageBase* records[2] = {&common, &domora};
};

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Save save;
    const std::string fresh = save.Write(MirelSDK::SaveForm::Server);
    try {
        save.Load(text);
    } catch (const engine::json::JsonError&) {
        Require(save.Write(MirelSDK::SaveForm::Server) == fresh);
        return 0;
    }
    const std::string server = save.Write(MirelSDK::SaveForm::Server);
    save.Write(MirelSDK::SaveForm::Local);
    Save copy;
    copy.Load(server);
    Require(copy.Write(MirelSDK::SaveForm::Server) == server);
    return 0;
}
