#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "app/main/EmbeddedGameServer.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/account.pb.h"
#include "platform/crypto/Hash.h"
#include "support/SettingsFixture.h"

namespace {

using MirelSDK::APIEnvironment;

constexpr const char* kSecret = "embedded-test-secret";

// The shipped build settings (for the receipt key).
class EmbeddedGameServerTest : public SettingsFixture {
protected:
    EmbeddedGameServerTest() {
        APIEnvironment::Server = [] { return APIEnvironment::ServerSettings{"", kSecret, 15}; };
    }
    ~EmbeddedGameServerTest() override { APIEnvironment::Reset(); }
};

TEST_F(EmbeddedGameServerTest, ALoginReachesItAtTheAddressTheExecutableGivesThePipeline) {
    const auto folder = EmbeddedGameServer::StateFolderBeside(DataFolder().string() + "/");
    EmbeddedGameServer server(folder);
    const std::string url = server.Url();
    APIEnvironment::Server = [url] { return APIEnvironment::ServerSettings{url, kSecret, 15}; };

    CLogin login;
    login.set_device_id("device-embedded");
    login.set_checksum(engine::crypto::Hash::Sha1Hex(login.device_id() + kSecret));
    auto outcome = std::make_shared<std::string>();
    MirelSDK::APIManager::Instance()->Send<CLogin, SLogin>(
        login, [outcome](const std::shared_ptr<SLogin>& reply) { *outcome = "token " + reply->token(); },
        [outcome](ErrorCode code, const std::string& text, const std::shared_ptr<SLogin>&) {
            *outcome = "error " + std::to_string(code) + " " + text;
        });
    ASSERT_TRUE(RunUntil([&] { return !outcome->empty(); }));
    EXPECT_TRUE(outcome->starts_with("token ")) << *outcome;

    struct stat status {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "the server's state is the owner's alone";
    EXPECT_EQ(folder.parent_path(), DataFolder().parent_path()) << "apart from the client's data";
    std::filesystem::remove_all(folder);
}

}  // namespace
