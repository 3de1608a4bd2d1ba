/*
 * Checks image loading and encoding for textures, bounds checks when reading back a render target,
 * and the route a camera's frame takes to its target. Image tests make a real PNG in memory and
 * read encoded sizes back through stb, so no files are needed. Render targets describe their
 * contents as a string of camera name and render number, which lets the tests tell frames apart
 * without pixels. An enabled image hook comes between the camera and its target.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Graphics.h"
#include "platform/engine/RenderImageHook.h"
#include "platform/engine/Texture2D.h"
#include "support/EngineFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Write callback for stb, which may deliver the image in several pieces, so each piece is added at
// the end. The context is the Bytes object being filled.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// A PNG whose top row is red and the rest blue.
Bytes Png(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            pixel[0] = y == 0 ? 255 : 0;
            pixel[2] = y == 0 ? 0 : 255;
            pixel[3] = 255;
        }
    }
    Bytes png;
    // The last argument is the length of a row in bytes, four per pixel with no padding between
    // rows.
    stbi_write_png_to_func(Append, &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

struct Decoded {
    int width = 0;
    int height = 0;
};

// Reads just the image header, which is enough for the size. If the data is not recognised, the
// expectation fails.
Decoded DecodeSize(const Bytes& encoded) {
    Decoded size;
    int channels = 0;
    EXPECT_EQ(stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &size.width,
                                    &size.height, &channels),
              1);
    return size;
}

class RecordingHook : public engine::Component, public engine::RenderImageHook {
public:
    // Notes what it was given and deliberately writes nothing to the destination, so a test can
    // see that the camera does not copy the frame on the hook's behalf.
    void OnRenderImage(const engine::RenderTexture& source, engine::RenderTexture* destination) override {
        seen.push_back(source.Contents());
        destinations.push_back(destination);
    }
    std::vector<std::string> seen;
    std::vector<engine::RenderTexture*> destinations;
};

class RenderTexturesTest : public EngineFixture {};

TEST_F(RenderTexturesTest, LoadImageTakesTheImageSizeAndKeepsRowsBottomUp) {
    engine::Texture2D texture(2, 2);
    ASSERT_TRUE(texture.LoadImage(Png(5, 3)));
    EXPECT_EQ(texture.Width(), 5);
    EXPECT_EQ(texture.Height(), 3);
    ASSERT_EQ(texture.Pixels().size(), 5u * 3 * 4);
    // The image's top row (red) is the texture's last row.
    EXPECT_EQ(texture.Pixels()[(2 * 5) * 4 + 0], 255);
    // The first pixel belongs to the bottom row, which is blue: red is 0 and blue is 255.
    EXPECT_EQ(texture.Pixels()[0], 0);
    EXPECT_EQ(texture.Pixels()[2], 255);

    // Data that cannot be decoded, or is empty, is reported by the return value, and the earlier 5
    // by 3 image stays in place.
    EXPECT_FALSE(texture.LoadImage(Bytes{1, 2, 3, 4}));
    EXPECT_FALSE(texture.LoadImage(Bytes{}));
    EXPECT_EQ(texture.Width(), 5);
}

TEST_F(RenderTexturesTest, EncodeToJpgGivesAJpegOfTheTextureSizeAndNothingOnceReleased) {
    engine::Texture2D texture(16, 8, engine::TextureFormat::RGB24, false);
    const Bytes jpeg = texture.EncodeToJPG();
    ASSERT_GT(jpeg.size(), 2u);
    // A JPEG stream begins with the bytes FF D8.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const Decoded size = DecodeSize(jpeg);
    EXPECT_EQ(size.width, 16);
    EXPECT_EQ(size.height, 8);

    // Release drops the pixels, after which encoding gives an empty result instead of failing.
    texture.Release();
    EXPECT_TRUE(texture.IsReleased());
    EXPECT_TRUE(texture.Pixels().empty());
    EXPECT_TRUE(texture.EncodeToJPG().empty());
}

TEST_F(RenderTexturesTest, ReadPixelsChecksTheActiveTargetBounds) {
    auto target = std::make_shared<engine::RenderTexture>(8, 8, 24);
    engine::RenderTexture::SetActive(target);
    engine::Texture2D texture(8, 8);
    EXPECT_NO_THROW(texture.ReadPixels({0, 0, 8, 8}, 0, 0));
    // The source area is 9 wide on a target of 8. In the next call the source fits, but writing 8
    // columns from x = 1 would run past the texture's width of 8.
    EXPECT_THROW(texture.ReadPixels({0, 0, 9, 8}, 0, 0), std::out_of_range);
    EXPECT_THROW(texture.ReadPixels({0, 0, 8, 8}, 1, 0), std::out_of_range);
    // The active target is shared state, so it is cleared before the test ends.
    engine::RenderTexture::SetActive(nullptr);
}

TEST_F(RenderTexturesTest, RenderTextureAntiAliasingTakesOnlySampleCounts) {
    engine::RenderTexture texture(4, 4, 0);
    for (int samples : {1, 2, 4, 8}) {
        texture.SetAntiAliasing(samples);
        EXPECT_EQ(texture.AntiAliasing(), samples);
    }
    EXPECT_THROW(texture.SetAntiAliasing(3), std::invalid_argument);
    // A refused count leaves the last accepted one, 8 from the loop, unchanged.
    EXPECT_EQ(texture.AntiAliasing(), 8);
}

TEST_F(RenderTexturesTest, ACameraWithoutHooksDrawsItsFrameIntoItsTarget) {
    auto object = engine::SceneObject::Create("Cam");
    auto camera = object->AddComponent<engine::Camera>();
    auto target = std::make_shared<engine::RenderTexture>(64, 64, 24);
    camera->SetTargetTexture(target);
    Frames(2);
    EXPECT_EQ(target->Contents(), "Cam#2");
}

TEST_F(RenderTexturesTest, ImageHooksGetEachFrameAndTheTargetAndMustCopyThemselves) {
    auto object = engine::SceneObject::Create("Cam");
    auto camera = object->AddComponent<engine::Camera>();
    auto hook = object->AddComponent<RecordingHook>();
    auto target = std::make_shared<engine::RenderTexture>(64, 64, 24);
    camera->SetTargetTexture(target);
    // Rendering by hand counts like a frame, so this is render 1 and the following frame is render
    // 2.
    camera->Render();
    Frames(1);
    EXPECT_EQ(hook->seen, (std::vector<std::string>{"Cam#1", "Cam#2"}));
    EXPECT_EQ(hook->destinations.back(), target.get());
    EXPECT_EQ(target->Contents(), "");

    // With the hook off, the camera draws straight into its target again, and the numbering
    // carries on at 3.
    hook->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(hook->seen.size(), 2u);
    EXPECT_EQ(target->Contents(), "Cam#3");
}

}  // namespace
