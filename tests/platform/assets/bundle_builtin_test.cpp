/*
 * Loads built-in resources by path without extension from a folder the fixture fills, and reads
 * local files through requests that finish at a later frame. The fixture points the application's
 * resource path at its own folder and puts the old path back afterwards. Each test writes its
 * files first and then loads them by type.
 */
#include <gtest/gtest.h>

#include "platform/assets/BuiltinResources.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/LocalFileRequest.h"
#include "platform/assets/TextAsset.h"
#include "platform/assets/bundle_TestImages.h"
#include "platform/engine/Application.h"
#include "platform/engine/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;
using crypto::AsBytes;

namespace {

// Built-in resources in a folder of the test's own.
class BuiltinResourcesTest : public EngineFixture {
protected:
    // The old path is read in the initializer list, before the body replaces it; read any later,
    // the destructor would restore the test's own folder.
    BuiltinResourcesTest() : root_(DataFolder() / "builtin"), previous_(Application::BuiltinResourcesPath()) {
        Application::SetBuiltinResourcesPath(root_.string());
    }
    ~BuiltinResourcesTest() override { Application::SetBuiltinResourcesPath(previous_); }

    // Makes no folders itself, so it relies on the write to create subfolders such as "Settings".
    void Put(const std::string& relative, crypto::ByteView content) {
        FileBytes::Write(root_ / relative, content);
    }

    std::filesystem::path root_;
    std::string previous_;
};

}  // namespace

TEST_F(BuiltinResourcesTest, LoadsByPathWithoutExtension) {
    Put("Settings/Game.json", AsBytes(R"({"a":1})"));
    Put("Texts/welcome.txt", AsBytes("Welcome"));
    const auto settings = BuiltinResources::Load<TextAsset>("Settings/Game");
    ASSERT_TRUE(settings);
    // The asset's name is the last part of the path, without folder or extension.
    EXPECT_EQ(settings->Name(), "Game");
    EXPECT_EQ(settings->Text(), R"({"a":1})");
    EXPECT_EQ(BuiltinResources::Load<TextAsset>("Texts/welcome")->Text(), "Welcome");
    EXPECT_FALSE(BuiltinResources::Load("Texts/missing"));
    EXPECT_FALSE(BuiltinResources::Load(""));
}

TEST_F(BuiltinResourcesTest, PicksTheFileOfTheWantedTypeAndFindsSpriteTextures) {
    Put("UI/icon.png", PngHeader(6, 3));
    // Shares the path "UI/icon" with the picture, so the requested type has to decide which file
    // is used. It gives no rect, so the sprite covers the whole 6 by 3 texture.
    Put("UI/icon.json", AsBytes(R"({"kind":"sprite","texture":"icon"})"));
    const auto sprite = BuiltinResources::Load<Sprite>("UI/icon");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetRect(), (Rect{0, 0, 6, 3}));
    const auto texture = BuiltinResources::Load<Texture>("UI/icon");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 6);
    // A JSON file exists at this path, but it describes a sprite and must not be handed out as
    // text.
    EXPECT_FALSE(BuiltinResources::Load<TextAsset>("UI/icon"));
}

TEST_F(BuiltinResourcesTest, AFileThatDoesNotDecodeIsLoggedAndSkipped) {
    Put("UI/broken.png", AsBytes("not an image"));
    EXPECT_FALSE(BuiltinResources::Load<Texture>("UI/broken"));
    // The null result alone would look like a missing file; the log has to name the file that
    // failed.
    EXPECT_TRUE(CapturedLog().Contains(LogLevel::Error, "broken.png"));
}

TEST_F(BuiltinResourcesTest, LocalFileRequestsReadFileUrlsAndPlainPathsAtALaterFrame) {
    const auto file = DataFolder() / "package" / "android" / "Version.txt";
    FileBytes::Write(file, AsBytes("v1"));
    const auto byUrl = LocalFileRequest::Get("file:///" + file.string());
    const auto byPath = LocalFileRequest::Get(file.string());
    const auto missing = LocalFileRequest::Get("file:///" + (DataFolder() / "none.txt").string());
    // Even a file that exists is not reported as done before a frame has passed.
    EXPECT_FALSE(byUrl->IsDone());
    Frames(1);
    for (const auto& request : {byUrl, byPath}) {
        ASSERT_TRUE(request->Succeeded()) << request->Error();
        EXPECT_EQ(request->Text(), "v1");
    }
    // A missing file also completes, with an error naming it, so a caller waiting on IsDone does
    // not wait forever.
    ASSERT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Succeeded());
    EXPECT_NE(missing->Error().find("none.txt"), std::string::npos);
}
