/*
 * Hands out named textures as shared pointers and releases their pixels on request, skipping a
 * null pointer.
 */
#include "framework/Texture2DFactory.h"

std::shared_ptr<engine::Texture2D> Texture2DFactory::CreateTexture(const std::string& name, int, int) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    texture->SetName(name);
    return texture;
}

void Texture2DFactory::DestroyTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    if (texture) texture->Release();
}
