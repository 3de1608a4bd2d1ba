// libFuzzer target for loading a save document (clang only; scripts/fuzz builds and runs it).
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
#include "support/FuzzSupport.h"

namespace {

struct Save {
    std::string Write(MirelSDK::SaveForm form) { return MirelSDK::SaveDocument::Write(records, form); }
    void Load(std::string_view text) { MirelSDK::SaveDocument::Load(text, records); }

    MirelSDK::StorageCommon common;
    StorageDomora domora;
    MirelSDK::StorageBase* records[2] = {&common, &domora};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareOnce();
    const std::string_view text = fuzz::AsText(data, size);
    Save save;
    const std::string fresh = save.Write(MirelSDK::SaveForm::Server);
    try {
        save.Load(text);
    } catch (const engine::json::JsonError&) {
        fuzz::Require(save.Write(MirelSDK::SaveForm::Server) == fresh);
        return 0;
    }
    const std::string server = save.Write(MirelSDK::SaveForm::Server);
    save.Write(MirelSDK::SaveForm::Local);
    Save copy;
    copy.Load(server);
    fuzz::Require(copy.Write(MirelSDK::SaveForm::Server) == server);
    return 0;
}
