/*
 * Keeps one replaceable loader function for sprites and one for textures, shared by the whole
 * program, and sends name lookups through them. The setters swap a loader and the Load methods
 * read it at each call, so a change affects later lookups only.
 */
#include "platform/assets/TemplateAssets.h"

#include "platform/engine/Log.h"

namespace engine {
namespace {

// The static is built at the first call, so a loader can be set even during static initialisation
// elsewhere.
TemplateAssets::SpriteLoader& Sprites() {
    static TemplateAssets::SpriteLoader loader;
    return loader;
}

TemplateAssets::TextureLoader& Textures() {
    static TemplateAssets::TextureLoader loader;
    return loader;
}

template <class T>
std::shared_ptr<T> Found(std::shared_ptr<T> asset, const char* kind, const std::string& name) {
    if (!asset) Log::Warning(std::string("Template: no ") + kind + " named '" + name + "'");
    return asset;
}

}  // namespace

void TemplateAssets::SetSpriteLoader(SpriteLoader loader) {
    Sprites() = std::move(loader);
}

void TemplateAssets::SetTextureLoader(TextureLoader loader) {
    Textures() = std::move(loader);
}

void TemplateAssets::UsePlaceholders() {
    Sprites() = nullptr;
    Textures() = nullptr;
}

std::shared_ptr<Sprite> TemplateAssets::LoadSprite(const std::string& name) {
    if (!Sprites()) return std::make_shared<Sprite>(name, nullptr, Rect{}, glm::vec2(0.5f, 0.5f));
    // A loader's null result is passed on after the warning; the placeholder above is for an unset
    // loader only.
    return Found(Sprites()(name), "sprite", name);
}

std::shared_ptr<Texture> TemplateAssets::LoadTexture(const std::string& name) {
    if (!Textures()) return Texture::Create(name, 0, 0);
    return Found(Textures()(name), "texture", name);
}

}  // namespace engine
