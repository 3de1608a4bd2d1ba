// Replies of the Facebook client: the friend list of a graph request, and the "me" reply that ends a
// login. The input's last byte chooses which; the rest is the reply's raw text.
#include <fuzzer/FuzzedDataProvider.h>

#include <memory>
#include <string>

#include "net/account/FacebookFriendInfoModel.h"
#include "net/account/FacebookUserLogin.h"
#include "net/account/UserLoginDispatcher.h"
#include "platform/services/FacebookClient.h"
#include "platform/services/FacebookLocalClient.h"
#include "support/FuzzSupport.h"

namespace {

// A login whose "me" reply is `rawResult`: it must end, once, with a user or an error.
void LogIn(const std::string& rawResult) {
    const auto client = std::make_shared<engine::FacebookLocalClient>();
    client->SetGraphReply(engine::FacebookLocalClient::kMeQuery, {"", rawResult});
    engine::FacebookClient::SetCurrent(client);
    const auto dispatcher = std::make_shared<Mirelkit::UserLoginDispatcher>();
    const auto login = std::make_shared<Mirelkit::FacebookUserLogin>(dispatcher);
    int ends = 0;
    dispatcher->onLoginOver.Add(
        [&](const std::string&, const std::optional<Mirelkit::UserInfo>& user,
            const std::optional<Mirelkit::SDKError>& error) {
            ++ends;
            fuzz::Require(user.has_value() != (error && error->err != 0));
        });
    login->Login({});
    fuzz::Frames(3);
    fuzz::Require(ends == 1);
    engine::FacebookClient::SetCurrent(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareOnce();
    FuzzedDataProvider input(data, size);
    const bool login = input.ConsumeBool();
    const std::string rawResult = input.ConsumeRemainingBytesAsString();
    if (login) {
        LogIn(rawResult);
    } else {
        MirelSDK::FacebookFriendInfoModel::FromGraphReply(rawResult);
    }
    return 0;
}
