#pragma once

#include <string>

#include "platform/assets/AssetKind.h"
#include "platform/assets/BundleIndex.h"
#include "platform/crypto/Bytes.h"

namespace engine {

// Builds a bundle image (see BundleImage) in memory; the image is plain, the caller enciphers it.
class BundleWriter {
public:
    explicit BundleWriter(std::string bundleName);

    void AddDependency(std::string bundleName);
    // Throws std::invalid_argument for an empty name, or a name (ignoring case) already used by an asset
    // of the same kind.
    void AddAsset(std::string name, AssetKind kind, crypto::ByteView payload);

    crypto::Bytes Build() const;

private:
    BundleIndex index_;
    crypto::Bytes payloads_;
};

}  // namespace engine
