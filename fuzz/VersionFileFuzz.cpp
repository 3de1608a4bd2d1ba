// Version files, built-in and remote: the parse of the text and the write of what was read, which must
// read back as the same file.
#include <exception>
#include <string>

#include "assets/version/VersionInfo.h"
#include "platform/json/JsonError.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareOnce();
    VersionInfo version;
    try {
        version = VersionInfo::Parse(fuzz::AsText(data, size));
    } catch (const engine::json::JsonError&) {
        return 0;
    }
    const std::string written = version.ToJson();
    fuzz::Require(VersionInfo::Parse(written).ToJson() == written);
    return 0;
}
