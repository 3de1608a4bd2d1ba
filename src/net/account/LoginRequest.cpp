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
    try {
        return MirelNativeBridge::getDeivceId();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("login: the native bridge gave no device id: ") + e.what());
        return {};
    }
}

// The text of a non-empty record value; null for the null or the empty text.
const std::string* Present(const StorageText& value) {
    return value && !value->empty() ? &*value : nullptr;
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

void LoginRequest::AddCommonFields(CLogin& login, const StorageCommon* record, const std::string& deviceId) {
    if (record) {
        if (const std::string* value = Present(record->AdjustId())) login.set_adjust_id(*value);
        if (const std::string* value = Present(record->InviteCode())) login.set_invite_code(*value);
        if (const std::string* value = Present(record->Idfa())) login.set_idfa(*value);
        if (const std::string* value = Present(record->Idfv())) login.set_idfv(*value);
        if (const std::string* value = Present(record->Gaid())) login.set_gps_adid(*value);
        if (const std::string* value = Present(record->FirebaseInstanceId()))
            login.set_firebase_instance_id(*value);
    }
    login.set_device_id(deviceId);
    login.set_platform(DeviceHelper::GetPlatform());
}

std::string LoginRequest::Checksum(const std::string& deviceId, const std::string& secret) {
    return engine::crypto::Hash::Sha1Hex(deviceId + secret);
}

}  // namespace MirelSDK
