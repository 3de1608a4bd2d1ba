/*
 * Fetches the support conversation and sends new messages, keeping the latest list and the latest
 * sent message for the window to read. Callbacks carry no data: a caller learns that a request
 * ended and then reads MessageList or TempSendMessage. Both are therefore filled before the
 * success callback can run. BuildMessage gathers what goes out with the text.
 */
#include "ui/contactus/ContactUsModel.h"

#include "analytics/BICommonBuilder.h"
#include "framework/DebugUtil.h"
#include "framework/device/DeviceHelper.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/utils/TimeUtils.h"
#include "game/player/UserData.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageManager.h"

namespace Gameplay {
namespace {

using MirelSDK::DeviceHelper;

// Runs `callback` when it is set.
void Call(const ContactUsModel::Action& callback) {
    if (callback) callback();
}

}  // namespace

ContactUsModel& ContactUsModel::Instance() {
    static ContactUsModel instance;
    return instance;
}

void ContactUsModel::GetMessageList(Action resultCB, Action errorCB) {
    MirelSDK::APIManager::Instance()->Send<CListUserComplainMessage, SListUserComplainMessage>(
        CListUserComplainMessage(),
        [this, resultCB](const std::shared_ptr<SListUserComplainMessage>& reply) {
            // Stored before the callback, whose handler reads it from here. A failed request
            // leaves the earlier list in place. Capturing this is sound because the one instance
            // is static.
            MessageList = reply;
            Call(resultCB);
        },
        [errorCB](ErrorCode code, const std::string& errmsg,
                  const std::shared_ptr<SListUserComplainMessage>&) {
            Call(errorCB);
            MirelSDK::DebugUtil::Log("ContactUs get messageList failed errno = {0} errmsg = {1}",
                                     static_cast<int>(code), errmsg);
        });
}

void ContactUsModel::SenMyMessage(const std::string& message, Action resultCB, Action errorCB) {
    CSendUserComplainMessage request;
    *request.mutable_message() = BuildMessage(message);
    // A copy of exactly what goes out, creation time included, so the window can show it and
    // recognise it in a list from the server. It is set before the answer is known, so it stays
    // after a failure too, until the next send replaces it.
    TempSendMessage = std::make_shared<UserComplainMessage>(request.message());
    MirelSDK::APIManager::Instance()->Send<CSendUserComplainMessage, SSendUserComplainMessage>(
        request, [resultCB](const std::shared_ptr<SSendUserComplainMessage>&) { Call(resultCB); },
        [errorCB](ErrorCode code, const std::string& errmsg,
                  const std::shared_ptr<SSendUserComplainMessage>&) {
            MirelSDK::DebugUtil::Log("ContactUs send message failed errno = {0} errmsg = {1}",
                                     static_cast<int>(code), errmsg);
            Call(errorCB);
        });
}

UserComplainMessage ContactUsModel::BuildMessage(const std::string& message) {
    UserComplainMessage built;
    built.set_message(message);
    built.set_message_type(UserComplainMessage::COMPLAIN);
    // Without account storage the player id, revenue and resource version stay unset, and the
    // message is built all the same.
    if (const auto account = MirelSDK::StorageManager::Instance()->GetStorage<MirelSDK::StorageCommon>()) {
        built.set_player_id(account->PlayerId());
        built.set_revenue_usd_cents(account->RevenueUSDCents());
        built.set_res_version(account->ResVersion().value_or(""));
    }
    // Set once per message; together with the type and the text it is what the window compares to
    // tell two messages apart.
    built.set_created_at(TimeUtils::GetTimeStampMilliseconds());
    // The level is left unset while there is no UserData instance.
    if (UserData::Instance) built.set_last_level(UserData::Instance->Level());
    built.set_device_type(DeviceHelper::GetDeviceType());
    built.set_device_model(DeviceHelper::GetDeviceModel());
    built.set_device_memory(std::to_string(DeviceHelper::GetTotalMemory()));
    built.set_network_type(MirelSDK::BICommonBuilder::NetworkStatusName(DeviceHelper::GetNetworkStatus()));
    built.set_native_version(std::to_string(MirelSDK::MirelNativeBridge::AndroidVersionCode()));
    built.set_platform(DeviceHelper::GetPlatform());
    return built;
}

}  // namespace Gameplay
