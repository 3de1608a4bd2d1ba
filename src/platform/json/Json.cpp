#include "platform/json/Json.h"

#include "platform/json/JsonError.h"

namespace engine::json {

Json Parse(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw JsonError(e.what());
    }
}

std::optional<Json> TryParse(std::string_view text) {
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::string WriteCompact(const Json& value) {
    try {
        return value.dump();
    } catch (const Json::exception& e) {
        throw JsonError(e.what());
    }
}

}  // namespace engine::json
