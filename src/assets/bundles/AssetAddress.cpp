/*
 * Splits a normalised, lower-cased asset path at its last slash into a bundle file name and an
 * asset name.
 */
#include "assets/bundles/AssetAddress.h"

#include "platform/text/AsciiCase.h"
#include "assets/bundles/FilePathTools.h"

AssetAddress AssetAddress::FromPath(std::string_view path) {
    AssetAddress address;
    address.key = KeyOf(path);
    // "UI\Home\Icon" has the key "ui/home/icon", giving "ui/home.ab" and "icon"; plain "Icon"
    // gives ".ab" and "icon".
    const size_t slash = address.key.rfind('/');
    const bool inFolder = slash != std::string::npos;
    address.bundleName = (inFolder ? address.key.substr(0, slash) : std::string()) + ".ab";
    address.assetName = inFolder ? address.key.substr(slash + 1) : address.key;
    return address;
}

std::string AssetAddress::KeyOf(std::string_view path) {
    return FilePathTools::NormalizePath(engine::AsciiCase::Lower(path));
}
