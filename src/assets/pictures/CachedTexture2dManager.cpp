/*
 * Keeps one list of texture records for each type; GetTexture either puts its address on the first
 * free record or appends a new one, and the caller shares the texture with the pool.
 */
#include "assets/pictures/CachedTexture2dManager.h"

#include <algorithm>

std::shared_ptr<engine::Texture2D> CachedTexture2dManager::GetTexture(Texture2DType type, const std::string& url,
                                                                      int width, int height) {
    std::vector<CachedTexture2D>& textures = _cached[type];
    const auto free = std::find_if(textures.begin(), textures.end(),
                                   [](const CachedTexture2D& cached) { return cached.FullUrl.empty(); });
    if (free != textures.end()) {
        // Writing the address claims the record, so the next request passes over it.
        free->FullUrl = url;
        return free->texture;
    }
    textures.push_back(CreateTexture2D(url, width, height));
    return textures.back().texture;
}

CachedTexture2D CachedTexture2dManager::CreateTexture2D(const std::string& url, int width, int height) {
    return {width, height, url, std::make_shared<engine::Texture2D>(2, 2)};
}
