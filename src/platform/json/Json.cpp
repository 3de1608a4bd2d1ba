#include "platform/json/Json.h"

#include <algorithm>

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

void AppendCompact(std::string& out, const Json& value) {
    out += WriteCompact(value);
}

void AppendString(std::string& out, std::string_view text) {
    // Printable ASCII other than the quote and the backslash is written as it stands; anything else
    // takes the full writer's escapes and its UTF-8 check.
    const bool plain =
        std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    if (!plain) {
        AppendCompact(out, Json(text));
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

}  // namespace engine::json
