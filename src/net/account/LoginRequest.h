#pragma once

#include <string>

#include "platform/account.pb.h"

namespace MirelSDK {

class StorageCommon;

// The login request CLogin as each road fills it.
class LoginRequest {
public:
    // Device road: device id, checksum and the native bridge's old device id.
    static CLogin Device(const std::string& deviceId, const std::string& secret);
    static CLogin Facebook(const std::string& facebookToken);
    static CLogin Refresh(const std::string& refreshToken);
    static CLogin Email(const std::string& email, const std::string& password);

    // The fields every road carries: the account record's non-empty ids (none without a record), the
    // device id and the platform.
    static void AddCommonFields(CLogin& login, const StorageCommon* record, const std::string& deviceId);

    // SHA-1 over the UTF-8 bytes of the device id followed by the secret, 40 lower-case hex digits.
    static std::string Checksum(const std::string& deviceId, const std::string& secret);
};

}  // namespace MirelSDK
