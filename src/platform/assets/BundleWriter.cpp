/*
 * Collects assets into an index and one run of payload bytes, which Build joins into an image.
 * Build changes nothing, so more assets can be added afterwards and the image built again.
 */
#include "platform/assets/BundleWriter.h"

#include <stdexcept>

#include "platform/assets/BundleImage.h"
#include "platform/text/AsciiCase.h"

namespace engine {

BundleWriter::BundleWriter(std::string bundleName) {
    index_.name = std::move(bundleName);
}

void BundleWriter::AddDependency(std::string bundleName) {
    index_.dependencies.push_back(std::move(bundleName));
}

void BundleWriter::AddAsset(std::string name, AssetKind kind, crypto::ByteView payload) {
    if (name.empty()) throw std::invalid_argument("an asset needs a name");
    const std::string folded = AsciiCase::Lower(name);
    for (const BundleAssetEntry& entry : index_.assets) {
        // The same rule as in BundleImage::Parse, which would refuse an image with such a pair.
        if (entry.kind == kind && AsciiCase::Lower(entry.name) == folded) {
            throw std::invalid_argument("bundle '" + index_.name + "' already has a " + AssetKindName(kind) +
                                        " asset named '" + name + "'");
        }
    }
    // The offset is the size before the append, so the entry must be added first: payloads of 10
    // and 5 bytes get offsets 0 and 10.
    index_.assets.push_back({std::move(name), kind, payloads_.size(), payload.size()});
    payloads_.insert(payloads_.end(), payload.begin(), payload.end());
}

crypto::Bytes BundleWriter::Build() const {
    return BundleImage::Compose(index_, payloads_);
}

}  // namespace engine
