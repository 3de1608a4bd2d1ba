#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FacebookLoginSupport.h"
#include "PipelineTestSupport.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/ProfileConflictEvent.h"
#include "net/account/AccountManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/account.pb.h"
#include "platform/services/FacebookLocalClient.h"
#include "support/SettingsFixture.h"

// The account manager against the local server, with the settings of content/builtin, the save's two
// records registered, the network up and the Facebook client of this machine; the server knows the
// client's Facebook account.
class AccountLoginTest : public PipelineTest {
protected:
    using LoginCallback = MirelSDK::AccountManager::LoginCallback;

    AccountLoginTest()
        : previousBuiltin_(engine::Application::BuiltinResourcesPath()),
          facebook(std::make_shared<engine::FacebookLocalClient>()) {
        engine::Application::SetBuiltinResourcesPath((SourceDir() / "content/builtin").string());
        SettingsAsset<ConfigurationController>::Reset();
        MirelSDK::APIEnvironment::Reachability = [] { return 2; };
        engine::FacebookClient::SetCurrent(facebook);
        ResetPluginRootWithFacebookLogin();
        Storage()->Init({common, domora});
        const auto& account = facebook->GetAccount();
        Server().Accounts().AddFacebookAccount(account.token, {account.id, account.name, account.email});
        // The game's conflict policy for a player who has not played yet: the server copy wins.
        conflictPolicy_ =
            MirelSDK::EventManager::Instance().Subscribe<MirelSDK::SDKEvents::ProfileConflictEvent>(
                [](const MirelSDK::SDKEvents::ProfileConflictEvent& conflict) {
                    Storage()->ResolveProfileConfict(*conflict.ServerProfile, true);
                });
    }
    ~AccountLoginTest() override {
        MirelSDK::EventManager::Instance().Unsubscribe(conflictPolicy_);
        engine::FacebookClient::SetCurrent(nullptr);
        Mirelkit::SDK::GetInstance() = Mirelkit::SDK();
        SettingsAsset<ConfigurationController>::Reset();
        engine::Application::SetBuiltinResourcesPath(previousBuiltin_);
    }

    static engine::Ref<MirelSDK::StorageManager> Storage() { return MirelSDK::StorageManager::Instance(); }

    // Starts an operation with a callback and steps until it answers; none when it never does.
    std::optional<bool> Answer(const std::function<void(LoginCallback)>& start) {
        auto answers = std::make_shared<std::vector<bool>>();
        start([answers](bool result) { answers->push_back(result); });
        if (!RunUntil([&] { return !answers->empty(); })) return std::nullopt;
        Frames(3);
        EXPECT_EQ(answers->size(), 1u) << "answered exactly once";
        return answers->front();
    }
    std::optional<bool> LogIn() {
        return Answer([](LoginCallback cb) { Account()->Login(std::move(cb)); });
    }

    // The login requests the server received, in order.
    std::vector<CLogin> LoginsSent() {
        std::vector<CLogin> logins;
        for (const auto& call : Server().RequestsOf("CLogin"))
            logins.push_back(dynamic_cast<const CLogin&>(*call.message));
        return logins;
    }
    // The type names of every request the server received, in order.
    std::vector<std::string> TypesSent() {
        std::vector<std::string> types;
        for (const auto& call : Server().Requests()) types.push_back(call.typeName);
        return types;
    }
    size_t CountOf(const std::string& type) { return Server().RequestsOf(type).size(); }

    const std::string previousBuiltin_;
    std::shared_ptr<MirelSDK::IEventHandler<MirelSDK::SDKEvents::ProfileConflictEvent>> conflictPolicy_;
    std::shared_ptr<MirelSDK::StorageCommon> common = std::make_shared<MirelSDK::StorageCommon>();
    std::shared_ptr<::StorageDomora> domora = std::make_shared<::StorageDomora>();
    std::shared_ptr<engine::FacebookLocalClient> facebook;
};
