/*
 * Builds login messages in two steps: one of the four road methods fills a fresh CLogin with its
 * own credentials, then AddCommonFields completes it with what is common to the roads. No state is
 * kept between calls, and sending the message is left to the caller.
 */
#include "net/account/LoginRequest.h"

#include <exception>

#include "framework/device/DeviceHelper.h"
#include "framework/device/MirelNativeBridge.h"
#include "net/save/StorageCommon.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Log.h"

namespace MirelSDK {

namespace {

// The native bridge's own device id; empty when the bridge call fails.
std::string BridgeDeviceId() {
    // A failure that derives from std::exception costs only the old device id: the warning is
    // logged and the device login goes on with that field empty.
    try {
        return MirelNativeBridge::getDeivceId();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("login: the native bridge gave no device id: ") + e.what());
        return {};
    }
}

}  // namespace

CLogin LoginRequest::Device(const std::string& deviceId, const std::string& secret) {
    CLogin login;
    login.set_device_id(deviceId);
    login.set_checksum(Checksum(deviceId, secret));
    login.set_old_device_id(BridgeDeviceId());
    return login;
}

CLogin LoginRequest::Facebook(const std::string& facebookToken) {
    CLogin login;
    login.set_facebook_token(facebookToken);
    return login;
}

CLogin LoginRequest::Refresh(const std::string& refreshToken) {
    CLogin login;
    login.set_refresh_token(refreshToken);
    return login;
}

CLogin LoginRequest::Email(const std::string& email, const std::string& password) {
    CLogin login;
    login.set_email(email);
    login.set_password(password);
    return login;
}

// This sets device_id again, over the one from Device, and does not recompute the checksum. On the
// device road pass the same id to both, or the checksum no longer matches the id in the message.
void LoginRequest::AddCommonFields(CLogin& login, const StorageCommon* record, const std::string& deviceId) {
    // An empty text is never sent (proto3): a null or empty record value leaves its field unset.
    if (record) {
        login.set_adjust_id(record->AdjustId().value_or(""));
        login.set_invite_code(record->InviteCode().value_or(""));
        login.set_idfa(record->Idfa().value_or(""));
        login.set_idfv(record->Idfv().value_or(""));
        login.set_gps_adid(record->Gaid().value_or(""));
        login.set_firebase_instance_id(record->FirebaseInstanceId().value_or(""));
    }
    login.set_device_id(deviceId);
    login.set_platform(DeviceHelper::GetPlatform());
}

std::string LoginRequest::Checksum(const std::string& deviceId, const std::string& secret) {
    // The order is part of the result: for id "ab" and secret "cd" the hash is taken over "abcd".
    return engine::crypto::Hash::Sha1Hex(deviceId + secret);
}

}  // namespace MirelSDK
