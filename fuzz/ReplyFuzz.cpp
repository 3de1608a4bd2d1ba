// The reply road of the request pipeline: the body cipher, the bounded gunzip and the parse of the reply
// type, with the "x-errno" and "x-errmsg" headers; a parsed login reply then goes through the account record update, a
// parsed profile through the save manager's rule for a server copy (adopted when it wins).
// Input: the "x-errno" and "x-errmsg" texts and the body, then a byte of flags and a last byte choosing the
// request type.
#include <fuzzer/FuzzedDataProvider.h>

#include <exception>
#include <string>
#include <vector>

#include "net/account/AccountRecordUpdate.h"
#include "net/api/APIBody.h"
#include "net/api/APIManager.h"
#include "net/api/APIReply.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/account.pb.h"
#include "platform/http/HttpHeaders.h"
#include "platform/profile.pb.h"
#include "support/FuzzSupport.h"

namespace {

const std::vector<std::string> kRequestTypes = {"CLogin", "CGetProfile", "CUpdateProfile",
                                                "CGetPlayerProperties", "CSendEvents", "CGetConfig"};
constexpr const char* kKey = "fuzz-secret";
constexpr uint8_t kGzipHeader = 1;  // "x-gzip" on the reply
constexpr uint8_t kGzipHere = 2;    // the body gzipped first (and "x-gzip" set)
constexpr uint8_t kCipherHere = 4;  // the body ciphered under the key

// The server copy meets the save manager as after a get: the conflict rule, and the copy adopted when a
// conflict is left to settle. Either way the caller hears back once.
void MeetServerProfile(const Profile& serverProfile) {
    static const auto storage = [] {
        const auto manager = MirelSDK::StorageManager::Instance();
        manager->Init({std::make_shared<MirelSDK::StorageCommon>(), std::make_shared<StorageDomora>()});
        return manager;
    }();
    int answers = 0;
    storage->OnServerProfileConfict(serverProfile, [&](bool) { ++answers; });
    if (storage->InConflict) storage->ResolveProfileConfict(serverProfile, true);
    fuzz::Require(answers == 1 && !storage->InConflict);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareOnce();
    FuzzedDataProvider input(data, size);
    const std::string& requestType = kRequestTypes[input.ConsumeIntegralInRange<size_t>(0, kRequestTypes.size() - 1)];
    const uint8_t flags = input.ConsumeIntegral<uint8_t>();
    engine::HttpHeaders headers;
    headers.Add("x-errno", input.ConsumeRandomLengthString(16));
    headers.Add("x-errmsg", input.ConsumeRandomLengthString(64));
    std::string body = input.ConsumeRemainingBytesAsString();
    // Plain bytes are compressed and ciphered here, so that the fuzzer reaches the inflate and the parse
    // without learning gzip or RC4; the other roads give the decoder the bytes as they are.
    if (flags & kGzipHere) body = MirelSDK::APIManager::gzip(body);
    if (flags & kCipherHere) body = MirelSDK::APIBody::Cipher(body, engine::crypto::AsBytes(kKey));
    if (flags & (kGzipHeader | kGzipHere)) headers.Add("x-gzip", "1");
    MirelSDK::APIReply reply;
    try {
        reply = MirelSDK::APIReply::Decode(body, headers, requestType, engine::crypto::AsBytes(kKey));
    } catch (const std::exception&) {
        return 0;
    }
    fuzz::Require(reply.message != nullptr);
    if (const auto* login = dynamic_cast<const SLogin*>(reply.message.get())) {
        MirelSDK::StorageCommon record;
        MirelSDK::AccountRecordUpdate::AfterLogin(record, *login, "fuzz-adid");
        fuzz::Require(record.PlayerId() == login->player_id());
    }
    if (const auto* profile = dynamic_cast<const SGetProfile*>(reply.message.get()))
        MeetServerProfile(profile->profile());
    return 0;
}
