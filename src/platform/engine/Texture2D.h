#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Rect.h"
#include "platform/engine/Texture.h"
#include "platform/engine/types/Color.h"

namespace engine {

enum class TextureFormat { RGB24, RGBA32 };

// A texture with pixels in memory (rows bottom-up, 3 or 4 bytes a pixel). Main thread only.
class Texture2D : public Texture {
public:
    // The platform's default format.
    static constexpr TextureFormat kDefaultFormat = TextureFormat::RGBA32;

    Texture2D(int width, int height, TextureFormat format = kDefaultFormat, bool mipChain = true);

    TextureFormat Format() const { return format_; }
    bool MipChain() const { return mipChain_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    // The pixel at (x, y), row 0 at the bottom; RGB24 reads alpha 1. Throws std::out_of_range outside the
    // texture or once it is released.
    Color GetPixel(int x, int y) const;
    // Sets it, each channel limited to 0..1 and rounded to a byte; RGB24 drops alpha. Throws as GetPixel.
    void SetPixel(int x, int y, const Color& color);

    // Decodes PNG or JPEG bytes into this texture, which takes the image's size (the format stays).
    // False, with the texture unchanged, when the bytes are no image.
    bool LoadImage(const std::vector<std::uint8_t>& encoded);
    // Copies the rectangle `source` of the active render target (RenderTexture::Active, else the
    // screen) into this texture at (destX, destY). Headless, targets hold no pixels: the region reads
    // black. Throws std::out_of_range when the rectangle leaves the target or this texture.
    void ReadPixels(const Rect& source, int destX, int destY);
    // Uploads pixel changes (headless: nothing to upload).
    void Apply() {}
    // JPEG of the pixels; quality 1..100. Empty when the texture is released or empty.
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

    void Release() override;

private:
    size_t PixelOffset(int x, int y) const;
    int Channels() const { return format_ == TextureFormat::RGB24 ? 3 : 4; }

    TextureFormat format_;
    bool mipChain_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
