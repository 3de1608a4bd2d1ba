#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetLoadRequest.h"
#include "platform/assets/BundleCreateRequest.h"
#include "platform/assets/BundleIndex.h"
#include "platform/crypto/Bytes.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

namespace engine {

// An open bundle (see BundleImage for the format). Its name starts as the name in its index and may be
// changed. Assets are looked up by name ignoring case; loading the same asset again gives the same
// object while the bundle is open. Unload closes the bundle; assets loaded before stay valid. Main thread.
class Bundle : public Object {
public:
    // Opens a plain bundle image; throws AssetFormatError for one that is truncated or malformed.
    static std::shared_ptr<Bundle> Open(crypto::Bytes image);
    // The same, giving null and an error in the engine log instead of throwing.
    static std::shared_ptr<Bundle> LoadFromMemory(crypto::Bytes image);
    // The same, completing at a later frame.
    static std::shared_ptr<BundleCreateRequest> LoadFromMemoryAsync(crypto::Bytes image);

    const std::vector<std::string>& Dependencies() const { return index_.dependencies; }
    // Every asset name once, in index order.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& name) const;

    // The first asset of that name (of a type T); null when there is none, the bundle is unloaded or the
    // asset's payload is bad (logged).
    std::shared_ptr<Object> LoadAsset(const std::string& name);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name);
    std::shared_ptr<AssetLoadRequest> LoadAssetAsync(const std::string& name);
    template <class T>
    std::shared_ptr<AssetLoadRequest> LoadAssetAsync(const std::string& name);

    void Unload();
    bool IsUnloaded() const { return unloaded_; }

    Bundle(BundleIndex index, crypto::Bytes image, size_t payloadStart);

private:
    std::vector<size_t> Find(const std::string& name) const;
    std::shared_ptr<Object> LoadEntry(size_t entry);
    std::shared_ptr<Texture> LoadTexture(const std::string& name);
    std::shared_ptr<AssetLoadRequest> LoadLater(std::function<std::shared_ptr<Object>()> load);

    BundleIndex index_;
    crypto::Bytes image_;
    size_t payloadStart_;
    std::map<size_t, std::shared_ptr<Object>> loaded_;
    bool unloaded_ = false;
};

template <class T>
std::shared_ptr<T> Bundle::LoadAsset(const std::string& name) {
    for (size_t entry : Find(name)) {
        if (auto typed = std::dynamic_pointer_cast<T>(LoadEntry(entry))) return typed;
    }
    return nullptr;
}

template <class T>
std::shared_ptr<AssetLoadRequest> Bundle::LoadAssetAsync(const std::string& name) {
    auto self = std::static_pointer_cast<Bundle>(shared_from_this());
    return LoadLater([self, name] { return std::shared_ptr<Object>(self->LoadAsset<T>(name)); });
}

}  // namespace engine
