// libFuzzer target for the bundle reader (clang only, not part of the test run):
//   cmake -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang && cmake --build build-fuzz
//   --target bundle_fuzz build-fuzz/tools/bundlepack/bundle_fuzz -max_total_time=60
#include <cstddef>
#include <cstdint>

#include "platform/assets/AssetFormatError.h"
#include "platform/assets/Bundle.h"
#include "platform/engine/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto bundle = engine::Bundle::Open(engine::crypto::Bytes(data, data + size));
        for (const std::string& name : bundle->GetAllAssetNames()) {
            bundle->LoadAsset(name);
            bundle->LoadAsset<engine::Sprite>(name);
        }
    } catch (const engine::AssetFormatError&) {
    }
    return 0;
}
