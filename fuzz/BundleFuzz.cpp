// Bundles as the downloader leaves them: read from a file through the native decryptor and its fallback
// cipher, or opened from plain bytes; then the container and its index, and every asset as an object, as a
// sprite and as a template, every template built into objects as a window is.
// Input: one byte choosing the road (plain bytes; the bytes enciphered as a packed file is, then read from
// the file; the bytes read from a file as they are), then the bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/CipherError.h"
#include "assets/bundles/EncryptDecrypt.h"
#include "platform/assets/AssetFormatError.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/Template.h"
#include "platform/engine/Application.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Sprite.h"
#include "support/FuzzSupport.h"

namespace {

using engine::crypto::Bytes;

enum class Road { Plain, EncipheredFile, RawFile };

// The bytes the bundle reader gets: through a file and the decryptor for the file roads; none when the
// decryptor refuses the file.
std::optional<Bytes> ReadThrough(Road road, Bytes bytes) {
    if (road == Road::Plain) return bytes;
    if (road == Road::EncipheredFile) {
        if (bytes.empty()) return std::nullopt;
        bytes = *EncryptDecrypt::EncryptBytes(bytes);
    }
    const std::string file = engine::Application::PersistentDataPath() + "/fuzz.bundle";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    try {
        return AssetUtils::RijndaelDecryptFile(file);
    } catch (const CipherError&) {
        fuzz::Require(road == Road::RawFile);
        return std::nullopt;
    }
}

void LoadEveryAsset(engine::Bundle& bundle) {
    for (const std::string& name : bundle.GetAllAssetNames()) {
        try {
            bundle.LoadAsset(name);
            bundle.LoadAsset<engine::Sprite>(name);
            if (const auto built = bundle.LoadAsset<engine::Template>(name)) {
                if (const auto object = built->Instantiate()) engine::DestroyImmediate(object);
            }
        } catch (const engine::AssetFormatError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareOnce();
    FuzzedDataProvider input(data, size);
    const auto road = static_cast<Road>(input.ConsumeIntegralInRange<int>(0, 2));
    const std::optional<Bytes> bytes = ReadThrough(road, input.ConsumeRemainingBytes<uint8_t>());
    if (!bytes) return 0;
    std::shared_ptr<engine::Bundle> bundle;
    try {
        bundle = engine::Bundle::Open(*bytes);
    } catch (const engine::AssetFormatError&) {
        return 0;
    }
    LoadEveryAsset(*bundle);
    return 0;
}
