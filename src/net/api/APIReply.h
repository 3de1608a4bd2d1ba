#pragma once

#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"
#include "platform/http/HttpHeaders.h"

namespace MirelSDK {

// What a reply with a success status said: its message, of the reply type of the request, and the
// "x-errno" and "x-errmsg" headers.
struct APIReply {
    std::shared_ptr<google::protobuf::Message> message;
    int errnoValue = 0;
    std::string errmsg;

    // Deciphers the body under `secret`, gunzips it under "x-gzip", parses it as the reply of `requestName`
    // and records its map wire order. Throws what APIBody::Decode throws, and std::runtime_error when the
    // request has no reply type, the body does not parse, or a header is missing, empty or (x-errno) not
    // a number.
    static APIReply Decode(std::string_view body, const engine::HttpHeaders& headers,
                           const std::string& requestName, engine::crypto::ByteView secret);
};

}  // namespace MirelSDK
