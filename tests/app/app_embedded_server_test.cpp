/*
 * Runs the embedded game server inside the test process and uses it as a client would, with a
 * login through the API pipeline and HTTP requests for packed resources and vote pictures. Each
 * test builds its own server on a state folder beside the data folder and removes that folder at
 * the end. Expected contents are read from the package and release files the server has laid out,
 * so no expected bundle bytes are stored here. Replies arrive while RunUntil runs, so every
 * request is followed by such a wait.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/main/EmbeddedGameServer.h"
#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/EncryptDecrypt.h"
#include "assets/version/VersionInfo.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/account.pb.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/FileBytes.h"
#include "platform/engine/Sprite.h"
#include "platform/assets/Template.h"
#include "platform/assets/TextAsset.h"
#include "platform/crypto/Hash.h"
#include "platform/http/HttpRequest.h"
#include "support/SettingsFixture.h"

namespace {

using MirelSDK::APIEnvironment;

// One constant feeds both the environment's server settings and the login checksum, which keeps
// the two in step.
constexpr const char* kSecret = "embedded-test-secret";

// The shipped build settings (for the receipt key).
class EmbeddedGameServerTest : public SettingsFixture {
protected:
    // The address stays empty here because Url() is known only once a test has built its server;
    // the login test then installs a second function that returns the real one.
    EmbeddedGameServerTest() {
        APIEnvironment::Server = [] { return APIEnvironment::ServerSettings{"", kSecret, 15}; };
    }
    // The settings function is global state and would otherwise carry over into later tests of the
    // same process.
    ~EmbeddedGameServerTest() override { APIEnvironment::Reset(); }
};

TEST_F(EmbeddedGameServerTest, ALoginReachesItAtTheAddressTheExecutableGivesThePipeline) {
    const auto folder = EmbeddedGameServer::StateFolderBeside(DataFolder().string() + "/");
    EmbeddedGameServer server(folder, SourceDir() / "content");
    const std::string url = server.Url();
    // The url is captured by value because this function stays installed until the fixture is
    // destroyed, after the test's local variables are gone.
    APIEnvironment::Server = [url] { return APIEnvironment::ServerSettings{url, kSecret, 15}; };

    CLogin login;
    login.set_device_id("device-embedded");
    login.set_checksum(engine::crypto::Hash::Sha1Hex(login.device_id() + kSecret));
    // Shared with the handlers, so a reply arriving after a failed wait still writes to a living
    // string. Empty means no answer yet: both handlers store a non-empty text, even for an empty
    // token.
    auto outcome = std::make_shared<std::string>();
    MirelSDK::APIManager::Instance()->Send<CLogin, SLogin>(
        login, [outcome](const std::shared_ptr<SLogin>& reply) { *outcome = "token " + reply->token(); },
        [outcome](ErrorCode code, const std::string& text, const std::shared_ptr<SLogin>&) {
            *outcome = "error " + std::to_string(code) + " " + text;
        });
    ASSERT_TRUE(RunUntil([&] { return !outcome->empty(); }));
    EXPECT_TRUE(outcome->starts_with("token ")) << *outcome;

    struct stat status {};
    // st_mode also holds the file type, so the mask keeps just the permission bits for the
    // comparison.
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "the server's state is the owner's alone";
    EXPECT_EQ(folder.parent_path(), DataFolder().parent_path()) << "apart from the client's data";
    // The folder is a sibling of the data folder, so clearing the data folder would leave it
    // behind.
    std::filesystem::remove_all(folder);
}

// What the resource server answers to one request.
struct Fetched {
    // Stays 0 when the request ended without a reply.
    int status = 0;
    std::string body;
    std::string contentLength;
};

TEST_F(EmbeddedGameServerTest, ItServesTheReleasePackedFromTheContentWithRangesAndTheAppPackageBesideIt) {
    const auto folder = EmbeddedGameServer::StateFolderBeside(DataFolder().string() + "/");
    EmbeddedGameServer server(folder, SourceDir() / "content");
    const auto fetch = [&](engine::HttpMethod method, const std::string& relative,
                           const std::string& range = "") {
        auto fetched = std::make_shared<Fetched>();
        bool done = false;
        auto request =
            engine::HttpRequest::Create(method, server.ResourceUrl() + relative,
                                        [&done, fetched](engine::HttpRequest&, engine::HttpResponse* reply) {
                                            done = true;
                                            // A null reply still counts as done, so the wait ends
                                            // at once and the caller's status comparison fails on
                                            // 0.
                                            if (!reply) return;
                                            fetched->status = reply->StatusCode();
                                            fetched->body = reply->Body();
                                            fetched->contentLength = reply->Headers().First("Content-Length");
                                        });
        if (!range.empty()) request->AddHeader("Range", range);
        request->Send();
        EXPECT_TRUE(RunUntil([&] { return done; }));
        return *fetched;
    };
    const auto packageText = [&](const std::string& relative) {
        return engine::crypto::ToText(
            engine::FileBytes::Read(server.PackageFolder() / "android" / relative).value());
    };

    const Fetched version = fetch(engine::HttpMethod::Get, "android/Version.1.txt");
    EXPECT_EQ(version.status, 200);
    // The quotes are part of the search, so a longer path that merely ends in the same name does
    // not match.
    EXPECT_NE(version.body.find("\"ui/common.ab\""), std::string::npos);
    EXPECT_NE(version.body.find("\"configs.ab\""), std::string::npos);

    // The .txt holds the MD5 of the .json beside it in hex, not the map itself.
    const std::string pathMap = packageText("pathfileother.json");
    EXPECT_EQ(fetch(engine::HttpMethod::Get, "android/v1_0_0/pathfileother.txt").body,
              engine::crypto::Hash::Md5Hex(pathMap));
    EXPECT_EQ(fetch(engine::HttpMethod::Get, "android/v1_0_0/pathfileother.json").body, pathMap);

    const std::string bundle = packageText("ui/common.ab");
    // A HEAD reply carries no body, so the size has to come from Content-Length.
    const Fetched head = fetch(engine::HttpMethod::Head, "android/v1_0_0/ui/common.ab");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.contentLength, std::to_string(bundle.size()));
    // Both ends of a byte range are inclusive: 4-11 is eight bytes, hence substr(4, 8), and 206
    // marks partial content.
    const Fetched part = fetch(engine::HttpMethod::Get, "android/v1_0_0/ui/common.ab", "bytes=4-11");
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.body, bundle.substr(4, 8));
    EXPECT_EQ(fetch(engine::HttpMethod::Get, "android/v1_0_0/missing.ab").status, 404);

    // The models the game data's rooms and items name, each its own packed bundle.
    std::vector<std::string> models;
    for (const Room& room : localserver::GameFixture::Rooms()) models.push_back(room.resource_full_url());
    for (const Item& item : localserver::GameFixture::Items()) models.push_back(item.resource_full_url());
    for (const std::string& model : models) EXPECT_TRUE(model.starts_with("models/")) << model;
    for (const std::string& model : models) {
        const Fetched served = fetch(engine::HttpMethod::Get, "android/DynRes/" + model);
        EXPECT_EQ(served.status, 200) << model;
        EXPECT_EQ(served.body, packageText(model)) << model;
    }
    // The pictures the game data's items and the promotion packs name: an item's is a bundle of its sprite.
    for (const Item& item : localserver::GameFixture::Items()) {
        const std::string picture = item.thumbnail_full_url();
        const Fetched served = fetch(engine::HttpMethod::Get, "android/DynRes/" + picture);
        // Stops the test here, because the body of an error reply could not be decrypted and
        // opened as a bundle below.
        ASSERT_EQ(served.status, 200) << picture;
        const auto bundle =
            engine::Bundle::Open(*EncryptDecrypt::DecryptBytes(engine::crypto::Bytes(served.body.begin(), served.body.end())));
        EXPECT_TRUE(bundle->LoadAsset<engine::Sprite>(picture)) << picture;
    }
    // These are requested as plain .jpg files and checked only for being served, not opened as
    // bundles.
    for (const std::string picture : {"activities/promot/level_1.jpg", "activities/promot/time_1.jpg"})
        EXPECT_EQ(fetch(engine::HttpMethod::Get, "android/DynRes/" + picture).status, 200) << picture;
    std::filesystem::remove_all(folder);
}

TEST_F(EmbeddedGameServerTest, ThePackageListsItsInitialPacketAndTheReleaseHoldsOneNewerBundle) {
    using localserver::ResourceRelease;
    const auto folder = EmbeddedGameServer::StateFolderBeside(DataFolder().string() + "/");
    EmbeddedGameServer server(folder, SourceDir() / "content");
    const auto readBytes = [](const std::filesystem::path& file) {
        return engine::FileBytes::Read(file).value();
    };
    const auto readVersions = [&](const std::filesystem::path& file) {
        return VersionInfo::Parse(engine::crypto::ToText(readBytes(file)));
    };
    const VersionInfo package = readVersions(server.BuiltinFolder() / ResourceRelease::kBuiltinVersionFile);
    const std::filesystem::path releaseFolder = folder / "release/resources/android";
    const VersionInfo release = readVersions(releaseFolder / "Version.1.txt");
    EXPECT_TRUE(std::filesystem::exists(server.BuiltinFolder() / "Settings/AssetConfigController.json"))
        << "the content's built-in resources beside it";

    std::vector<std::string> newer;
    std::vector<std::string> packed;
    for (const auto& [name, entry] : release.ResGroups.Find("Base")->AssetBundles) {
        const AssetBundleInfo* shipped = package.ResGroups.Find("Base")->AssetBundles.Find(name);
        // Find gives a null pointer for an unknown name, and shipped is dereferenced below.
        ASSERT_NE(shipped, nullptr) << name << " is in the initial packet";
        packed.push_back(name);
        EXPECT_EQ(shipped->HashString, AssetUtils::FormatMD5(AssetUtils::CreateMD5(
                                           readBytes(server.PackageFolder() / "android" / name))))
            << name;
        // Both lists are checked against the files they describe, so a differing hash further down
        // means differing content, not an outdated list.
        EXPECT_EQ(entry.HashString,
                  AssetUtils::FormatMD5(AssetUtils::CreateMD5(readBytes(releaseFolder / "v1_0_0" / name))))
            << name;
        if (entry.HashString != shipped->HashString) newer.push_back(name);
    }
    EXPECT_THAT(newer, ::testing::ElementsAre(ResourceRelease::kNewerBundle));
    // The loop has shown that every release bundle is in the package; equal counts add the other
    // direction, so the two lists name the same bundles.
    EXPECT_EQ(package.ResGroups.Find("Base")->AssetBundles.size(), packed.size());
    EXPECT_FALSE(package.ResGroups.Contains("Default")) << "the models are not in the initial packet";

    const auto bundle = engine::Bundle::Open(
        *EncryptDecrypt::DecryptBytes(readBytes(releaseFolder / "v1_0_0" / ResourceRelease::kNewerBundle)));
    EXPECT_TRUE(bundle->LoadAsset<engine::Template>("uilogin")) << "the package's assets";
    // The newer bundle keeps the package's assets and adds a text asset holding the release's
    // version, the same text as its folder name.
    const auto mark = bundle->LoadAsset<engine::TextAsset>(ResourceRelease::kNewerBundleMark);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->Text(), "v1_0_0");
    std::filesystem::remove_all(folder);
}

TEST_F(EmbeddedGameServerTest, TheVotePairsPicturesAreServedAtItsOwnAddress) {
    const auto folder = EmbeddedGameServer::StateFolderBeside(DataFolder().string() + "/");
    EmbeddedGameServer server(folder, SourceDir() / "content");
    const std::string address = server.Server().Votes().Pairs(12).room_records(0).records(0).result_img_url();
    EXPECT_TRUE(address.starts_with(server.Url() + "/room_img/")) << address;
    // 0 means still waiting. A missing reply stores -1, which ends the wait and then fails the
    // comparison with 200.
    int status = 0;
    engine::HttpRequest::Create(engine::HttpMethod::Get, address, [&status](engine::HttpRequest&, engine::HttpResponse* reply) {
        status = reply ? reply->StatusCode() : -1;
    })->Send();
    ASSERT_TRUE(RunUntil([&] { return status != 0; }));
    EXPECT_EQ(status, 200);
    std::filesystem::remove_all(folder);
}

}  // namespace
