/*
 * Turns the raw body and headers of a reply into an APIReply: the bytes are decoded, the message
 * type is chosen from the request's name, the message is parsed, and the two result headers are
 * read last. A step that fails throws, so the caller gets a complete reply or none. A non-zero
 * x-errno is no failure here; it is returned for the caller to judge.
 */
#include "net/api/APIReply.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "net/api/APIBody.h"
#include "platform/text/DecimalNumber.h"
#include "protocol/MapWireOrder.h"
#include "protocol/MessageRegistry.h"

namespace MirelSDK {
namespace {

// The first value of a reply header; throws when the header is missing or empty.
std::string RequiredHeader(const engine::HttpHeaders& headers, std::string_view name) {
    std::string value = headers.First(name);
    if (value.empty()) throw std::runtime_error("reply header " + std::string(name) + " missing or empty");
    return value;
}

int ParseErrno(const std::string& text) {
    const std::optional<int> value = engine::ParseDecimal<int>(text);
    if (!value) throw std::runtime_error("reply header x-errno is not a number: " + text);
    return *value;
}

}  // namespace

APIReply APIReply::Decode(std::string_view body, const engine::HttpHeaders& headers,
                          const std::string& requestName, engine::crypto::ByteView secret) {
    const std::string bytes = APIBody::Decode(body, headers.Has("x-gzip"), secret);
    const std::string replyType = MessageRegistry::ReplyTypeName(requestName);
    APIReply decoded;
    decoded.message = MessageRegistry::Create(replyType);
    if (!decoded.message) throw std::runtime_error("no reply type " + replyType);
    if (!decoded.message->ParseFromString(bytes))
        throw std::runtime_error("reply does not parse as " + replyType);
    MapWireOrder::Record(decoded.message, bytes);
    // Both headers are required whatever the code says, so a reply without x-errmsg is refused
    // even though its message has parsed.
    decoded.errnoValue = ParseErrno(RequiredHeader(headers, "x-errno"));
    decoded.errmsg = RequiredHeader(headers, "x-errmsg");
    return decoded;
}

}  // namespace MirelSDK
