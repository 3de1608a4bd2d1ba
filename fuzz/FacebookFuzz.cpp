// Replies of the Facebook client: the friend list of a graph request, and the "me" reply of a profile
// refresh, as the client stand-in parses them. The input's last byte chooses which; the rest is the
// reply's raw text.
#include <fuzzer/FuzzedDataProvider.h>

#include <memory>
#include <string>

#include "net/account/FacebookFriendInfoModel.h"
#include "net/account/FacebookSDKPlugin.h"
#include "net/account/UserLoginDispatcher.h"
#include "platform/services/FacebookLocalClient.h"
#include "support/FuzzSupport.h"

namespace {

// A logged-in player's profile refresh whose "me" reply is `rawResult`: it must end, once, with the user
// or an error.
void RefreshUser(const std::string& rawResult) {
    const auto client = std::make_shared<engine::FacebookLocalClient>();
    client->SetGraphReply(Mirelkit::FacebookSDKPlugin::kMeQuery, {"", rawResult});
    const auto dispatcher = std::make_shared<Mirelkit::UserLoginDispatcher>();
    const auto plugin = std::make_shared<Mirelkit::FacebookSDKPlugin>(dispatcher, client);
    plugin->Initialize();
    plugin->Login({2});
    fuzz::Frames(2);
    int ends = 0;
    dispatcher->onRefreshUserInfoOver.Add([&](const std::string&, const std::optional<Mirelkit::UserInfo>&,
                                              const std::optional<Mirelkit::SDKError>&) { ++ends; });
    plugin->RefreshUserInfo();
    fuzz::Frames(2);
    fuzz::Require(ends == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareOnce();
    FuzzedDataProvider input(data, size);
    const bool login = input.ConsumeBool();
    const std::string rawResult = input.ConsumeRemainingBytesAsString();
    if (login) {
        RefreshUser(rawResult);
    } else {
        MirelSDK::FacebookFriendInfoModel::FromGraphReply(rawResult);
    }
    return 0;
}
