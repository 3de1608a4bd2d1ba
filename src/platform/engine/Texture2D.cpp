/*
 * Stores pixels as tightly packed bytes and moves them between memory, colours and encoded images.
 * Single-pixel access goes through one checked offset, while loading and JPEG encoding flip the
 * rows on the way. Releasing empties the buffer but keeps the size, so a bounds test alone can't
 * tell whether pixels exist; loading an image makes the texture usable again.
 */
#include "platform/engine/Texture2D.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/RenderTexture.h"
#include "platform/engine/Screen.h"

namespace engine {
namespace {

// The JPEG writer hands over its output in pieces, so each call appends to the vector passed as
// context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Rows in the other vertical order (the encoded formats run top-down, textures bottom-up).
std::vector<std::uint8_t> FlipRows(const std::uint8_t* pixels, int width, int height, int channels) {
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    std::vector<std::uint8_t> flipped(rowBytes * height);
    for (int row = 0; row < height; ++row) {
        // With height 3, output row 0 comes from source row 2 and row 1 stays in place; flipping
        // twice restores the original.
        std::copy_n(pixels + rowBytes * (height - 1 - row), rowBytes, flipped.begin() + rowBytes * row);
    }
    return flipped;
}

bool Inside(int x, int y, int width, int height, int boundsWidth, int boundsHeight) {
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= boundsWidth &&
           y + height <= boundsHeight;
}

}  // namespace

// Channels() reads format_, so format_ must stay declared before pixels_. The buffer starts
// zeroed, which is transparent black in RGBA32.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture("", width, height),
      format_(format),
      mipChain_(mipChain),
      pixels_(static_cast<size_t>(width) * height * Channels()) {}

size_t Texture2D::PixelOffset(int x, int y) const {
    if (IsReleased() || !Inside(x, y, 1, 1, Width(), Height()))
        throw std::out_of_range("Texture pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") out of bounds");
    // In an RGBA32 texture 4 pixels wide, (1, 2) gives (2 * 4 + 1) * 4 = 36.
    return (static_cast<size_t>(y) * Width() + x) * Channels();
}

Color Texture2D::GetPixel(int x, int y) const {
    const std::uint8_t* pixel = pixels_.data() + PixelOffset(x, y);
    const auto channel = [](std::uint8_t value) { return value / 255.0f; };
    return {channel(pixel[0]), channel(pixel[1]), channel(pixel[2]),
            Channels() == 4 ? channel(pixel[3]) : 1.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    std::uint8_t* pixel = pixels_.data() + PixelOffset(x, y);
    const auto byte = [](float value) {
        // Clamping first keeps the cast within a byte; 0.5 becomes 127.5 and rounds to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    pixel[0] = byte(color.r);
    pixel[1] = byte(color.g);
    pixel[2] = byte(color.b);
    if (Channels() == 4) pixel[3] = byte(color.a);
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& encoded) {
    if (encoded.empty()) return false;
    int width = 0;
    int height = 0;
    int channelsInFile = 0;
    // The last argument makes the decoder deliver this texture's channel count whatever the file
    // holds, so format_ stays valid.
    stbi_uc* decoded = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &width,
                                             &height, &channelsInFile, Channels());
    if (decoded == nullptr) return false;
    // Replaced only after a successful decode, so a failure leaves the old pixels. FlipRows
    // copies, which lets the decoder's buffer be freed next.
    pixels_ = FlipRows(decoded, width, height, Channels());
    stbi_image_free(decoded);
    SetSize(width, height);
    MarkInUse();
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    const auto active = RenderTexture::Active();
    const int targetWidth = active ? active->Width() : Screen::width();
    const int targetHeight = active ? active->Height() : Screen::height();
    // Fractions are cut off before the bounds check: an x of 10.9 reads from column 10.
    const int x = static_cast<int>(source.x);
    const int y = static_cast<int>(source.y);
    const int width = static_cast<int>(source.width);
    const int height = static_cast<int>(source.height);
    // Checked in full before the first write, so a throw leaves the texture untouched.
    if (!Inside(x, y, width, height, targetWidth, targetHeight) ||
        !Inside(destX, destY, width, height, Width(), Height()) || IsReleased()) {
        throw std::out_of_range("Trying to read pixels out of bounds");
    }
    const int channels = Channels();
    for (int row = 0; row < height; ++row) {
        const auto start = pixels_.begin() + (static_cast<size_t>(destY + row) * Width() + destX) * channels;
        // Alpha is zeroed too, so an RGBA32 region ends up transparent.
        std::fill(start, start + static_cast<size_t>(width) * channels, std::uint8_t{0});
    }
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    std::vector<std::uint8_t> encoded;
    if (IsReleased() || pixels_.empty()) return encoded;
    const int channels = Channels();
    const auto topDown = FlipRows(pixels_.data(), Width(), Height(), channels);
    stbi_write_jpg_to_func(AppendBytes, &encoded, Width(), Height(), channels, topDown.data(), quality);
    return encoded;
}

void Texture2D::Release() {
    pixels_.clear();
    // clear() alone would keep the capacity; this asks for the memory itself to be given back.
    pixels_.shrink_to_fit();
    Texture::Release();
}

}  // namespace engine
