/*
 * Turns a bundle name into deciphered bytes by way of its path in the download folder.
 */
#include "assets/resources/BundleFileReader.h"

#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/FilePathTools.h"
#include "framework/SafePath.h"
#include "platform/engine/Log.h"

namespace MirelSDK {

std::optional<engine::crypto::Bytes> BundleFileReader::ReadPlainImage(const std::string& bundleName) {
    const std::optional<std::string> file = SafePath::Combine(FilePathTools::DownloadFolder(), bundleName);
    if (!file) {
        engine::Log::Error("Refused the bundle name \"" + bundleName + "\": not a safe relative path");
        // A refused name gives the same null as a missing file, so callers treat both as a bundle
        // without an image.
        return std::nullopt;
    }
    return AssetUtils::RijndaelDecryptFile(*file);
}

}  // namespace MirelSDK
