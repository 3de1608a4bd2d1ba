/*
 * Builds bundle images in memory with the writer, opens them and loads their assets by name and
 * type. One shared sample covers the good path: each asset kind, object identity, unloading,
 * usability and asynchronous loading. A second bundle has a sound index but bad payloads, which
 * shows that an asset's content is judged when it is loaded, not when the bundle is opened.
 */
#include <gtest/gtest.h>

#include "platform/assets/AssetCast.h"
#include "platform/assets/AssetFormatError.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/BundleWriter.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/Template.h"
#include "platform/assets/TextAsset.h"
#include "platform/assets/bundle_TestImages.h"
#include "platform/engine/AudioClip.h"
#include "support/EngineFixture.h"

using namespace engine;
using crypto::AsBytes;
using crypto::Bytes;

namespace {

// One asset of each kind, and a texture and a sprite sharing a name.
Bytes SampleImage() {
    BundleWriter writer("ui/common.ab");
    writer.AddDependency("spriteatlas.ab");
    writer.AddAsset("title", AssetKind::Text, AsBytes("Hello"));
    // The length is given because the data starts with a zero byte; taken as a plain C string it
    // would be empty.
    writer.AddAsset("blob", AssetKind::Bytes, AsBytes(std::string_view("\0\1\2", 3)));
    writer.AddAsset("btn", AssetKind::Texture, PngHeader(8, 4));
    // Names its texture by asset name, and "btn" is also its own name, so the lookup has to go by
    // kind too. The rect ends at x = 2 + 6 = 8, exactly the texture's width.
    writer.AddAsset(
        "btn", AssetKind::Sprite,
        AsBytes(R"({"texture":"btn","rect":{"x":2,"y":0,"width":6,"height":4},"pivot":{"x":0,"y":1}})"));
    writer.AddAsset("sheet", AssetKind::Texture, PngHeader(16, 16));
    // "gem" leaves out its rect to test the default, while "coin" takes an 8 by 8 part of the 16
    // by 16 sheet.
    writer.AddAsset(
        "icons", AssetKind::SpriteAtlas,
        AsBytes(
            R"({"texture":"sheet","sprites":[{"name":"gem"},{"name":"coin","rect":{"x":8,"y":8,"width":8,"height":8}}]})"));
    writer.AddAsset("click", AssetKind::AudioClip, AsBytes(R"({"length":0.25})"));
    writer.AddAsset("box", AssetKind::Template, AsBytes(R"({"kind":"template","root":{"name":"Box"}})"));
    return writer.Build();
}

class BundleTest : public EngineFixture {};

}  // namespace

TEST_F(BundleTest, OpensAndLoadsEveryKind) {
    const auto bundle = Bundle::LoadFromMemory(SampleImage());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Name(), "ui/common.ab");
    EXPECT_EQ(bundle->Dependencies(), std::vector<std::string>{"spriteatlas.ab"});
    // Eight assets were added but seven names come back: "btn" is listed once for its two kinds,
    // and the order is that of adding.
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"title", "blob", "btn", "sheet", "icons", "click", "box"}));

    // Stored as "title"; lookup ignores case.
    const auto title = bundle->LoadAsset<TextAsset>("TITLE");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->Text(), "Hello");
    const auto blob = bundle->LoadAsset<TextAsset>("blob");
    ASSERT_TRUE(blob);
    // A bytes asset loads as a TextAsset but has no text; its content is reached through Bytes().
    EXPECT_FALSE(blob->Text());
    EXPECT_EQ(blob->Bytes(), (Bytes{0, 1, 2}));

    const auto texture = bundle->LoadAsset<Texture>("btn");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 8);
    EXPECT_EQ(texture->Height(), 4);
    const auto sprite = bundle->LoadAsset<Sprite>("btn");
    ASSERT_TRUE(sprite);
    // The sprite refers to the very texture object loaded above, not to a second copy of it.
    EXPECT_EQ(sprite->Texture(), texture);
    EXPECT_EQ(sprite->GetRect(), (Rect{2, 0, 6, 4}));
    EXPECT_EQ(sprite->Pivot(), glm::vec2(0, 1));

    const auto atlas = bundle->LoadAsset<SpriteAtlas>("icons");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->SpriteCount(), 2);
    // Without a rect the sprite covers the whole sheet, and without a pivot it gets the centre,
    // (0.5, 0.5).
    EXPECT_EQ(atlas->GetSprite("gem")->GetRect(), (Rect{0, 0, 16, 16}));
    EXPECT_EQ(atlas->GetSprite("gem")->Pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(atlas->GetSprite("coin")->GetRect(), (Rect{8, 8, 8, 8}));
    EXPECT_FALSE(atlas->GetSprite("missing"));

    const auto clip = bundle->LoadAsset<AudioClip>("click");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->Length(), 0.25f);

    const auto box = bundle->LoadAsset<Template>("box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->RootName(), "Box");
}

TEST_F(BundleTest, LoadsByTypeAndGivesTheSameObjectAgain) {
    const auto bundle = Bundle::LoadFromMemory(SampleImage());
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(std::dynamic_pointer_cast<Texture>(bundle->LoadAsset("btn")));  // the first of the name
    // Compares pointers: a repeated load gives the same object, even when the name is spelled in
    // another case.
    EXPECT_EQ(bundle->LoadAsset<Sprite>("btn"), bundle->LoadAsset<Sprite>("Btn"));
    EXPECT_FALSE(bundle->LoadAsset<AudioClip>("title"));
    EXPECT_FALSE(bundle->LoadAsset("missing"));
    EXPECT_TRUE(bundle->Contains("ICONS"));
    // "ic" is the start of "icons", but names must match in full.
    EXPECT_FALSE(bundle->Contains("ic"));
    bundle->SetName("renamed.ab");
    EXPECT_EQ(bundle->Name(), "renamed.ab");
}

TEST_F(BundleTest, UnloadKeepsLoadedAssetsValid) {
    const auto bundle = Bundle::LoadFromMemory(SampleImage());
    // Loaded before the unload, because the bundle refuses to load anything afterwards.
    const auto sprite = bundle->LoadAsset<Sprite>("btn");
    bundle->Unload();
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_TRUE(IsUsableAs<Sprite>(sprite));
    // The texture was never loaded by name here; the sprite alone keeps it reachable after the
    // unload.
    EXPECT_EQ(sprite->Texture()->Width(), 8);
    EXPECT_FALSE(bundle->LoadAsset<Sprite>("btn"));
    EXPECT_TRUE(CapturedLog().Contains(LogLevel::Error, "is unloaded"));
}

TEST_F(BundleTest, UsableChecksTextAndLiveTexture) {
    const auto bundle = Bundle::LoadFromMemory(SampleImage());
    const auto sprite = bundle->LoadAsset<Sprite>("btn");
    EXPECT_TRUE(IsUsableAs<TextAsset>(bundle->LoadAsset("title")));
    // The object is a TextAsset, but one without text does not count as usable.
    EXPECT_FALSE(IsUsableAs<TextAsset>(bundle->LoadAsset("blob")));
    EXPECT_FALSE(IsUsableAs<Sprite>(bundle->LoadAsset("title")));
    EXPECT_FALSE(IsUsableAs<Texture>(nullptr));
    EXPECT_TRUE(IsUsableAs<Sprite>(sprite));
    // Destroys the texture under a sprite that is still held. The shared pointers stay non-null,
    // so a plain null test would miss it; IsUsableAs has to look at whether the texture is live.
    DestroyImmediate(Ref<Object>(std::static_pointer_cast<Object>(sprite->Texture())));
    EXPECT_FALSE(IsUsableAs<Sprite>(sprite));
    EXPECT_FALSE(IsUsableAs<Texture>(sprite->Texture()));
}

TEST_F(BundleTest, AsynchronousOpenAndLoadCompleteAtALaterFrame) {
    const auto opening = Bundle::LoadFromMemoryAsync(SampleImage());
    int calls = 0;
    opening->OnCompleted([&] { ++calls; });
    // The callback is attached before the first frame, so it can't have run yet even though the
    // image is already in memory.
    EXPECT_FALSE(opening->IsDone());
    Frames(1);
    ASSERT_TRUE(opening->IsDone());
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(opening->Bundle());

    const auto loading = opening->Bundle()->LoadAssetAsync<Sprite>("btn");
    EXPECT_FALSE(loading->IsDone());
    Frames(1);
    ASSERT_TRUE(loading->IsDone());
    EXPECT_TRUE(loading->Asset<Sprite>());
    loading->OnCompleted([&] { ++calls; });  // already done: at once
    EXPECT_EQ(calls, 2);
    // Further frames must not run either callback again, so the count stays at 2.
    Frames(2);
    EXPECT_EQ(calls, 2);

    // Bytes that are no bundle still complete the operation; the failure shows as a null bundle,
    // so callers must check that after IsDone.
    const auto refused = Bundle::LoadFromMemoryAsync(Bytes{1, 2, 3});
    Frames(1);
    EXPECT_TRUE(refused->IsDone());
    EXPECT_FALSE(refused->Bundle());
}

TEST_F(BundleTest, BadPayloadsGiveNullAndAnError) {
    BundleWriter writer("bad.ab");
    writer.AddAsset("small", AssetKind::Texture, PngHeader(4, 4));
    // The rect ends at x = 2 + 4 = 6, past the texture's width of 4.
    writer.AddAsset("outside", AssetKind::Sprite,
                    AsBytes(R"({"texture":"small","rect":{"x":2,"y":0,"width":4,"height":4}})"));
    writer.AddAsset("orphan", AssetKind::Sprite, AsBytes(R"({"texture":"none"})"));
    writer.AddAsset("noimage", AssetKind::Texture, AsBytes("not a picture"));
    writer.AddAsset("badjson", AssetKind::AudioClip, AsBytes("{"));
    writer.AddAsset("negative", AssetKind::AudioClip, AsBytes(R"({"length":-1})"));
    writer.AddAsset("rootless", AssetKind::Template, AsBytes(R"({"kind":"template"})"));
    // Opening succeeds because the index is well formed; the bad payloads come to light one by one
    // in the loop.
    const auto bundle = Bundle::LoadFromMemory(writer.Build());
    ASSERT_TRUE(bundle);
    for (const char* name : {"outside", "orphan", "noimage", "badjson", "negative", "rootless"}) {
        // Cleared for each name, so an error left by an earlier asset can't satisfy the check for
        // this one.
        CapturedLog().Clear();
        EXPECT_FALSE(bundle->LoadAsset(name)) << name;
        EXPECT_TRUE(CapturedLog().Contains(LogLevel::Error, name)) << name;
    }
}

TEST_F(BundleTest, WriterRefusesDuplicateAndNamelessAssets) {
    BundleWriter writer("x.ab");
    writer.AddAsset("a", AssetKind::Text, AsBytes("1"));
    // The same name is allowed again for another kind. The next line is refused because "A" and
    // "a" are the same name within the text kind.
    writer.AddAsset("a", AssetKind::Bytes, AsBytes("2"));
    EXPECT_THROW(writer.AddAsset("A", AssetKind::Text, AsBytes("3")), std::invalid_argument);
    EXPECT_THROW(writer.AddAsset("", AssetKind::Text, AsBytes("4")), std::invalid_argument);
}
