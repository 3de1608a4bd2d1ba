#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Manager.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TypeName.h"

enum class Texture2DType { None, Other };

// A texture kept for reuse by an address; an empty address marks it free.
struct CachedTexture2D {
    int Width = 0;
    int Height = 0;
    std::string FullUrl;
    std::shared_ptr<engine::Texture2D> texture;
};

// A pool of textures by type: a request claims the first free texture of its type or adds a new one.
class CachedTexture2dManager : public MirelSDK::Manager<CachedTexture2dManager> {
public:
    std::shared_ptr<engine::Texture2D> GetTexture(Texture2DType type, const std::string& url, int width, int height);
    // A record of the given size with a new 2 x 2 texture, claimed for `url`.
    static CachedTexture2D CreateTexture2D(const std::string& url, int width, int height);
    // Asks the engine to free the assets nothing references; headless, nothing is held beyond the owners.
    void DestroyTexture() {}

    const std::vector<CachedTexture2D>& Cached(Texture2DType type) { return _cached[type]; }

private:
    std::map<Texture2DType, std::vector<CachedTexture2D>> _cached;
};

// An SDK singleton, named as the SDK names its own (its host: "MirelSDK.CachedTexture2dManager (Singleton)").
ENGINE_TYPE_NAME(CachedTexture2dManager, "MirelSDK.CachedTexture2dManager")
