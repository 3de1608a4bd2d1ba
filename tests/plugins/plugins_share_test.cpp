/*
 * Tests sharing a picture from stamping the watermark, through writing the JPEG, to opening the
 * share sheet. A local sheet records each share, so the tests can read back the file path and
 * texts, and they inspect pixels either in the picture itself or in the decoded file. The file
 * index and the watermark are static in ShareUtils, so both fixtures set them before each test and
 * drop the watermark afterwards. Row 0 is the bottom of a picture here, so the bottom-right corner
 * is at the highest x and y 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/bundles/FilePathTools.h"
#include "framework/GamePauseManager.h"
#include "platform/assets/FileBytes.h"
#include "platform/services/LocalShareSheet.h"
#include "plugins/share/ShareUtils.h"
#include "support/SettingsFixture.h"
#include "support/UIFixture.h"

namespace {

std::shared_ptr<engine::Texture2D> Filled(int width, int height, const engine::Color& color) {
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) texture->SetPixel(x, y, color);
    return texture;
}

// The bytes of a pixel, as "r g b a".
std::string Bytes(const engine::Texture2D& texture, int x, int y) {
    const engine::Color c = texture.GetPixel(x, y);
    // Adding 0.5 rounds to the nearest byte. Cutting off alone could turn a value just under
    // 128/255 into 127.
    const auto byte = [](float v) { return std::to_string(static_cast<int>(v * 255 + 0.5f)); };
    return byte(c.r) + " " + byte(c.g) + " " + byte(c.b) + " " + byte(c.a);
}

// Shares through a local sheet with the pause manager published and a small opaque watermark held.
class ShareTest : public SettingsFixture {
protected:
    ShareTest() {
        engine::ShareSheet::SetCurrent(sheet);
        pause.ToGlobal();
        // Sets which file comes first: with index 1 the first share writes shared_img1.jpg, the
        // next shared_img0.jpg.
        ShareUtils::index = 1;
        // A mark that is already set is used as it is, so these tests need no packed content.
        ShareUtils::watermark = Filled(4, 4, engine::Color::White());
    }
    ~ShareTest() override {
        ShareUtils::watermark = nullptr;
        engine::ShareSheet::SetCurrent(nullptr);
    }

    static std::string ShareFolder() { return FilePathTools::DownloadFolder() + "/Share/"; }

    std::shared_ptr<engine::LocalShareSheet> sheet = std::make_shared<engine::LocalShareSheet>();
    GamePauseManager pause;
};

TEST_F(ShareTest, SharesAlternateBetweenTwoFilesAndOpenTheSheet) {
    // The index goes 1, 0, 1, so the third share writes over the first file and only two files are
    // ever in use.
    for (int share = 0; share < 3; ++share)
        ShareUtils::ShareImg(Filled(32, 32, {0, 0, 0, 1}), "title", "content", "subject");

    ASSERT_EQ(sheet->Shares().size(), 3u);
    EXPECT_EQ(sheet->Shares()[0].filePath, ShareFolder() + "shared_img1.jpg");
    EXPECT_EQ(sheet->Shares()[1].filePath, ShareFolder() + "shared_img0.jpg");
    EXPECT_EQ(sheet->Shares()[2].filePath, ShareFolder() + "shared_img1.jpg");
    EXPECT_EQ(sheet->Shares()[0].title, "title");
    EXPECT_EQ(sheet->Shares()[0].subject, "subject");
    EXPECT_EQ(sheet->Shares()[0].text, "content");
    EXPECT_TRUE(pause.PauseReason() & static_cast<int>(GamePauseManager::PauseReasonMask::Share));

    const auto jpeg = engine::FileBytes::Read(ShareFolder() + "shared_img1.jpg");
    ASSERT_TRUE(jpeg);
    // The starting size does not matter, as LoadImage takes on the size of the decoded picture.
    engine::Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(*jpeg));
    EXPECT_EQ(decoded.Width(), 32);
    // JPEG loses some detail, so the corner colours are compared with limits and not with exact
    // bytes.
    EXPECT_GT(decoded.GetPixel(31, 0).r, 0.9f) << "stamped in the bottom-right corner";
    EXPECT_LT(decoded.GetPixel(0, 31).r, 0.1f);
}

TEST_F(ShareTest, TheMarkBlendsEveryChannelByItsAlphaInTheBottomRightCorner) {
    const auto background = Filled(4, 2, {0, 0, 0, 1});
    auto mark = std::make_shared<engine::Texture2D>(3, 1);
    mark->SetPixel(0, 0, {1, 1, 1, 0});
    mark->SetPixel(1, 0, {1, 1, 1, 1});
    mark->SetPixel(2, 0, {1, 1, 1, 128 / 255.0f});

    // The mark is 3 wide on a picture 4 wide, so with zero for both offsets it covers columns 1 to
    // 3 of row 0.
    ShareUtils::AddWatermark(background, mark, 0, 0);

    EXPECT_EQ(Bytes(*background, 0, 0), "0 0 0 255") << "left of the mark";
    EXPECT_EQ(Bytes(*background, 1, 0), "0 0 0 255") << "alpha 0 leaves the pixel";
    EXPECT_EQ(Bytes(*background, 2, 0), "255 255 255 255") << "alpha 1 replaces it";
    // With a = 128/255 the colour is 0 * (1 - a) + 1 * a, which is 128. Alpha is blended the same
    // way, 1 * (1 - a) + a * a, about 0.75, which is 191.
    EXPECT_EQ(Bytes(*background, 3, 0), "128 128 128 191") << "alpha one half goes half way, alpha too";
    EXPECT_EQ(Bytes(*background, 3, 1), "0 0 0 255") << "above the mark";
}

TEST_F(ShareTest, AMarkThatDoesNotFitLeavesThePictureUnstamped) {
    // A mark of 64 by 64 cannot fit on 32 by 32. Stamping is then skipped as a whole, with an
    // error logged, and the sharing goes on.
    ShareUtils::watermark = Filled(64, 64, engine::Color::White());
    const auto picture = Filled(32, 32, {0, 0, 0, 1});

    ShareUtils::ShareImg(picture, "title", "content", "subject");

    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "does not fit"));
    ASSERT_EQ(sheet->Shares().size(), 1u);
    // The picture is stamped in place, so the caller's own texture shows whether the mark was
    // applied.
    EXPECT_EQ(Bytes(*picture, 31, 0), "0 0 0 255");
}

TEST_F(ShareTest, AReleasedPictureIsLoggedAndNotShared) {
    const auto picture = Filled(32, 32, {0, 0, 0, 1});
    picture->Release();

    ShareUtils::ShareImg(picture, "title", "content", "subject");

    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "ShareUtils.ShareImg"));
    EXPECT_TRUE(sheet->Shares().empty());
    EXPECT_FALSE(std::filesystem::exists(ShareFolder() + "shared_img1.jpg"));
    // The failed share does not use up an index, so the next good one still writes
    // shared_img1.jpg.
    EXPECT_EQ(ShareUtils::index, 1);
}

TEST_F(ShareTest, WithoutAWatermarkAssetThePictureIsSharedUnstamped) {
    ShareUtils::watermark = nullptr;

    ShareUtils::ShareImg(Filled(8, 8, {0, 0, 0, 1}), "title", "content", "subject");

    EXPECT_EQ(sheet->Shares().size(), 1u);
    // Still null after the share, so no mark was found to load, and that does not stop the
    // sharing.
    EXPECT_FALSE(ShareUtils::watermark);
}

// The shipped content packed as the release packs it, read through the resources manager.
class ShippedWatermarkTest : public UIFixture {
protected:
    ShippedWatermarkTest() {
        Ready();
        engine::ShareSheet::SetCurrent(sheet);
        ShareUtils::index = 1;
        // Cleared so that the share has to load the mark from the packed content instead of using
        // one that is already held.
        ShareUtils::watermark = nullptr;
    }
    ~ShippedWatermarkTest() override {
        ShareUtils::watermark = nullptr;
        engine::ShareSheet::SetCurrent(nullptr);
    }

    std::shared_ptr<engine::LocalShareSheet> sheet = std::make_shared<engine::LocalShareSheet>();
};

TEST_F(ShippedWatermarkTest, TheShippedSealStampsTheBottomRightCornerOfASharedRoom) {
    const auto picture = Filled(1080, 810, {0, 0, 0, 1});

    ShareUtils::ShareImg(picture, "title", "content", "subject");

    ASSERT_TRUE(ShareUtils::watermark) << "loaded from " << ShareUtils::markImgPath;
    EXPECT_FALSE(CapturedLog().Contains(engine::LogLevel::Error, "ShareUtils"));
    ASSERT_EQ(sheet->Shares().size(), 1u);
    const int markWidth = ShareUtils::watermark->Width();
    const int markHeight = ShareUtils::watermark->Height();
    EXPECT_LE(markWidth, 1080);
    EXPECT_LE(markHeight, 810);
    // The mark touches the corner. One of 200 by 100, for example, would cover columns 880 to 1079
    // and rows 0 to 99, and the three pixels read would be (980, 50), (879, 0) and (1079, 100),
    // the last two just outside it.
    EXPECT_GT(picture->GetPixel(1080 - markWidth / 2, markHeight / 2).r, 0.5f) << "the seal's centre is stamped";
    EXPECT_EQ(Bytes(*picture, 1080 - markWidth - 1, 0), "0 0 0 255") << "left of the seal";
    EXPECT_EQ(Bytes(*picture, 1079, markHeight), "0 0 0 255") << "above the seal";
}

}  // namespace
