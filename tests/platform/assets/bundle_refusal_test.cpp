/*
 * Feeds damaged bundle images to the reader and checks that it refuses them in one controlled way.
 * Hand-made images test the reason given for each fault, a valid image is cut at each possible
 * length, and a seeded random loop covers what nobody listed. Bundle::Open reports a bad image by
 * throwing AssetFormatError, while Bundle::LoadFromMemory turns the same fault into null and one
 * logged error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/assets/AssetFormatError.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/BundleImage.h"
#include "platform/assets/BundleWriter.h"
#include "platform/assets/bundle_TestImages.h"
#include "platform/engine/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;
using crypto::AsBytes;
using crypto::Bytes;

namespace {

// Mixes plain assets with a sprite and an atlas that refer to a texture by name, so that random
// edits can also break the links between assets.
Bytes ValidImage() {
    BundleWriter writer("fuzz.ab");
    writer.AddDependency("other.ab");
    writer.AddAsset("text", AssetKind::Text, AsBytes("some text"));
    writer.AddAsset("tex", AssetKind::Texture, PngHeader(4, 4));
    writer.AddAsset("tex", AssetKind::Sprite,
                    AsBytes(R"({"texture":"tex","rect":{"x":0,"y":0,"width":2,"height":2}})"));
    writer.AddAsset("atlas", AssetKind::SpriteAtlas,
                    AsBytes(R"({"texture":"tex","sprites":[{"name":"a"}]})"));
    writer.AddAsset("clip", AssetKind::AudioClip, AsBytes(R"({"length":1})"));
    return writer.Build();
}

// A header followed by `index` as the JSON index and `payload` bytes.
Bytes ImageWithIndex(std::string_view index, size_t payload = 4,
                     uint32_t version = BundleImage::kFormatVersion) {
    Bytes image(std::begin(BundleImage::kMagic), std::end(BundleImage::kMagic));
    for (uint32_t value : {version, static_cast<uint32_t>(index.size())}) {
        // Writes the lowest byte first, so version 2 becomes 2, 0, 0, 0. The version comes before
        // the index length.
        for (int shift = 0; shift < 32; shift += 8) image.push_back(static_cast<uint8_t>(value >> shift));
    }
    image.insert(image.end(), index.begin(), index.end());
    // The payload's content doesn't matter to the index checks, just its size: asset offsets and
    // sizes are measured against these bytes, 4 by default.
    image.resize(image.size() + payload, 'x');
    return image;
}

// Opening must throw AssetFormatError or give a bundle whose assets all load or give null.
void OpenAndLoadEverything(const Bytes& image) {
    std::shared_ptr<Bundle> bundle;
    try {
        bundle = Bundle::Open(image);
    } catch (const AssetFormatError&) {
        // A refusal at opening is an accepted outcome. Any other exception leaves this function
        // and fails the test.
        return;
    }
    for (const std::string& name : bundle->GetAllAssetNames()) {
        // Loads once without a type and once as a sprite, so that a sprite sharing its name with
        // an earlier asset is decoded too. Null results are fine and are not looked at.
        bundle->LoadAsset(name);
        bundle->LoadAsset<Sprite>(name);
    }
}

class BundleRefusalTest : public EngineFixture {};

}  // namespace

TEST_F(BundleRefusalTest, MalformedImagesAreRefusedWithAReason) {
    // Each image aims at one fault, and the reason is a part of the expected message. An asset at
    // offset 2 with size 3 ends at 5, past the 4 payload bytes. In the huge offset case, adding
    // size 2 to the largest 64-bit number wraps round to 1, so a check on the plain sum would let
    // it through.
    const struct {
        const char* what;
        Bytes image;
        const char* reason;
    } cases[] = {
        {"empty", Bytes{}, "truncated"},
        {"short header", Bytes(BundleImage::kHeaderSize - 1, 0), "truncated"},
        {"bad magic", Bytes(64, 'A'), "bad magic"},
        {"other version", ImageWithIndex(R"({"assets":[]})", 0, 2), "version 2"},
        {"index past the end",
         [] {
             // Byte 12 is the lowest byte of the index length. It goes from 2 to 200, far more
             // than the two bytes that follow the header.
             auto i = ImageWithIndex("{}", 0);
             i[12] = 200;
             return i;
         }(),
         "truncated"},
        {"index not JSON", ImageWithIndex("{nope"), "unreadable"},
        {"index not an object", ImageWithIndex("[1,2]"), "unreadable"},
        {"asset past the end",
         ImageWithIndex(R"({"assets":[{"name":"a","kind":"text","offset":2,"size":3}]})"), "outside"},
        {"huge offset",
         ImageWithIndex(R"({"assets":[{"name":"a","kind":"text","offset":18446744073709551615,"size":2}]})"),
         "outside"},
        {"negative size", ImageWithIndex(R"({"assets":[{"name":"a","kind":"text","offset":0,"size":-1}]})"),
         "unreadable"},
        {"unknown kind", ImageWithIndex(R"({"assets":[{"name":"a","kind":"mesh","offset":0,"size":1}]})"),
         "unknown asset kind"},
        {"nameless asset", ImageWithIndex(R"({"assets":[{"kind":"text","offset":0,"size":1}]})"),
         "without a name"},
        {"duplicate asset",
         ImageWithIndex(
             R"({"assets":[{"name":"a","kind":"text","offset":0,"size":1},{"name":"A","kind":"text","offset":1,"size":1}]})"),
         "two text assets"},
        {"invalid UTF-8", ImageWithIndex("{\"name\":\"\xff\"}"), "unreadable"},
    };
    for (const auto& c : cases) {
        try {
            Bundle::Open(c.image);
            // Reached when Open didn't throw; without this line an accepted bad image would pass
            // unnoticed.
            ADD_FAILURE() << c.what << ": opened";
        } catch (const AssetFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
                << c.what << ": " << error.what();
        }
        CapturedLog().Clear();
        EXPECT_FALSE(Bundle::LoadFromMemory(c.image)) << c.what;
        // Exactly one error, so a single fault is neither swallowed nor reported twice.
        EXPECT_EQ(CapturedLog().Count(LogLevel::Error), 1) << c.what;
    }
}

TEST_F(BundleRefusalTest, EveryTruncationOfAValidImageIsRefused) {
    const Bytes image = ValidImage();
    // Shows that the full image opens; otherwise the refusals below would prove nothing about
    // truncation.
    ASSERT_TRUE(Bundle::Open(image));
    // Stops before the full length, so the shortest cut removes one byte and the longest leaves an
    // empty image.
    for (size_t length = 0; length < image.size(); ++length) {
        const Bytes truncated(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(Bundle::Open(truncated), AssetFormatError) << "length " << length;
    }
}

// A bounded random-bytes loop over the reader: random images, and valid images with bytes flipped,
// inserted and cut. Nothing may crash, hang or throw anything but AssetFormatError.
TEST_F(BundleRefusalTest, RandomAndMutatedBytesNeverCrashTheReader) {
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(20240301);
    const Bytes valid = ValidImage();
    for (int round = 0; round < 400; ++round) {
        // Lengths run from 0 to 95, which includes images too short for a header.
        Bytes noise(random() % 96);
        for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
        // Half of the rounds get the right magic and a lowest version byte of 1, so they aren't
        // all turned away at the first check. The size test keeps both writes inside the buffer.
        if (round % 2 == 0 && noise.size() >= BundleImage::kHeaderSize) {
            std::memcpy(noise.data(), BundleImage::kMagic, sizeof(BundleImage::kMagic));
            noise[8] = 1;
        }
        ASSERT_NO_FATAL_FAILURE(OpenAndLoadEverything(noise));
    }
    for (int round = 0; round < 8000; ++round) {
        // Starts from a clean copy in each round, so damage doesn't pile up beyond the one to four
        // edits made here.
        Bytes mutated = valid;
        const int edits = 1 + static_cast<int>(random() % 4);
        // The empty check protects the modulo below from dividing by zero.
        for (int edit = 0; edit < edits && !mutated.empty(); ++edit) {
            const size_t at = random() % mutated.size();
            switch (random() % 3) {
                case 0:
                    mutated[at] = static_cast<uint8_t>(random());
                    break;
                case 1:
                    // Shifts everything behind it by one byte, so lengths and offsets in the image
                    // no longer match the data; the erase below does the same in the other
                    // direction.
                    mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at),
                                   static_cast<uint8_t>(random()));
                    break;
                default:
                    mutated.erase(mutated.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
            }
        }
        ASSERT_NO_FATAL_FAILURE(OpenAndLoadEverything(mutated));
    }
}
