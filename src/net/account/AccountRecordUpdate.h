#pragma once

#include <string>

#include "platform/account.pb.h"

namespace MirelSDK {

class StorageCommon;

// What a login or a Facebook binding writes into the save's account record, through its setters.
class AccountRecordUpdate {
public:
    // The login reply's account facts; `adid` is the platform's advertising id. True when the record's
    // A/B tests were replaced (the save's version is then to be raised once more).
    static bool AfterLogin(StorageCommon& record, const SLogin& sLogin, const std::string& adid);
    // The bind reply's Facebook facts, each only where the record has none.
    static void AfterBindFacebook(StorageCommon& record, const SBindFacebook& sBindFacebook);

    // Whether the record's A/B test groups (keys and values) and the reply's are the same.
    static bool SameAbtests(const StorageCommon& record, const SLogin& sLogin);
};

}  // namespace MirelSDK
