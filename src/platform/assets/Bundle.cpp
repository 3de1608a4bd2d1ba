/*
 * Serves assets out of a bundle image held in memory. Opening parses the image once; a lookup
 * turns a name into positions in the index, and a position is decoded on first use and then kept
 * in loaded_. Decoding can call back into LoadTexture, which goes through the same cache, so
 * assets naming one texture share its object. The async calls run the same code from a poller.
 */
#include "platform/assets/Bundle.h"

#include <algorithm>

#include "platform/assets/AssetDecoder.h"
#include "platform/assets/AssetFormatError.h"
#include "platform/assets/BundleImage.h"
#include "platform/engine/Log.h"
#include "platform/text/AsciiCase.h"

namespace engine {

// The base is initialised first, so index.name is read before index is moved away.
Bundle::Bundle(BundleIndex index, crypto::Bytes image, size_t payloadStart)
    : Object(index.name), index_(std::move(index)), image_(std::move(image)), payloadStart_(payloadStart) {}

std::shared_ptr<Bundle> Bundle::Open(crypto::Bytes image) {
    BundleImage::Parsed parsed = BundleImage::Parse(image);
    // payloadStart is an offset, not a pointer, so it stays right when the image moves.
    return std::make_shared<Bundle>(std::move(parsed.index), std::move(image), parsed.payloadStart);
}

std::shared_ptr<Bundle> Bundle::LoadFromMemory(crypto::Bytes image) {
    try {
        return Open(std::move(image));
    } catch (const AssetFormatError& error) {
        Log::Error(std::string("Failed to open a bundle from memory: ") + error.what());
        return nullptr;
    }
}

std::shared_ptr<BundleCreateRequest> Bundle::LoadFromMemoryAsync(crypto::Bytes image) {
    auto request = std::make_shared<BundleCreateRequest>();
    // Shared because a non-mutable lambda cannot move out of a value it captured. The request can
    // be a raw pointer, as the poller holds the operation.
    auto shared = std::make_shared<crypto::Bytes>(std::move(image));
    request->CompleteNextFrame(
        [request = request.get(), shared] { request->bundle_ = LoadFromMemory(std::move(*shared)); });
    return request;
}

std::vector<std::string> Bundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const BundleAssetEntry& entry : index_.assets) {
        if (std::find(names.begin(), names.end(), entry.name) == names.end()) names.push_back(entry.name);
    }
    return names;
}

bool Bundle::Contains(const std::string& name) const {
    // Answered from the index, which Unload leaves in place, so this can be true for a bundle that
    // no longer loads anything.
    return !Find(name).empty();
}

std::shared_ptr<Object> Bundle::LoadAsset(const std::string& name) {
    const auto entries = Find(name);
    return entries.empty() ? nullptr : LoadEntry(entries.front());
}

std::shared_ptr<AssetLoadRequest> Bundle::LoadAssetAsync(const std::string& name) {
    // Keeps the bundle alive until the load runs. If it is unloaded in between, the request
    // completes with a null asset.
    auto self = std::static_pointer_cast<Bundle>(shared_from_this());
    return LoadLater([self, name] { return self->LoadAsset(name); });
}

void Bundle::Unload() {
    unloaded_ = true;
    loaded_.clear();
    // Swapping with an empty buffer gives the memory back, which clear() need not do.
    crypto::Bytes().swap(image_);
}

// Gives all matches in index order, since assets of different kinds may share a name; a typed load
// can then pass over the wrong ones. Positions are returned because they are the keys of loaded_.
std::vector<size_t> Bundle::Find(const std::string& name) const {
    const std::string folded = AsciiCase::Lower(name);
    std::vector<size_t> entries;
    for (size_t i = 0; i < index_.assets.size(); ++i) {
        if (AsciiCase::Lower(index_.assets[i].name) == folded) entries.push_back(i);
    }
    return entries;
}

std::shared_ptr<Object> Bundle::LoadEntry(size_t entry) {
    const BundleAssetEntry& asset = index_.assets[entry];
    if (unloaded_) {
        Log::Error("Cannot load '" + asset.name + "': the bundle '" + Name() + "' is unloaded");
        return nullptr;
    }
    if (const auto found = loaded_.find(entry); found != loaded_.end()) return found->second;
    try {
        // Relies on the range check in BundleImage::Parse. With payloadStart_ 56, offset 40 and
        // size 4, this views image bytes 96 to 99.
        const crypto::ByteView payload(image_.data() + payloadStart_ + asset.offset, asset.size);
        auto object =
            AssetDecoder::Decode(asset.name, asset.kind, payload,
                                 [this](const std::string& texture) { return LoadTexture(texture); });
        // Reached only when decoding did not throw, so a bad payload is tried and logged again at
        // the next load.
        loaded_[entry] = object;
        return object;
    } catch (const std::exception& error) {
        Log::Error("Cannot load '" + asset.name + "' from the bundle '" + Name() + "': " + error.what());
        return nullptr;
    }
}

std::shared_ptr<Texture> Bundle::LoadTexture(const std::string& name) {
    for (size_t entry : Find(name)) {
        // The kind test comes before loading: a sprite "icon" asking for the texture "icon" is not
        // cached yet and would otherwise load itself again without end.
        if (index_.assets[entry].kind == AssetKind::Texture)
            return std::dynamic_pointer_cast<Texture>(LoadEntry(entry));
    }
    return nullptr;
}

std::shared_ptr<AssetLoadRequest> Bundle::LoadLater(std::function<std::shared_ptr<Object>()> load) {
    auto request = std::make_shared<AssetLoadRequest>();
    request->CompleteNextFrame(
        [request = request.get(), load = std::move(load)] { request->asset_ = load(); });
    return request;
}

}  // namespace engine
