#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

// Objects keep their members in insertion order.
using Json = nlohmann::ordered_json;

// Throws JsonError for text that is not one JSON value (invalid UTF-8 included).
Json Parse(std::string_view text);
std::optional<Json> TryParse(std::string_view text);

// No indentation and no spaces between tokens. Throws JsonError for a text that is not UTF-8.
std::string WriteCompact(const Json& value);
// Appends WriteCompact(value) to `out`.
void AppendCompact(std::string& out, const Json& value);
// Appends `text` as WriteCompact writes a JSON string. Throws JsonError for a text that is not UTF-8.
void AppendString(std::string& out, std::string_view text);

}  // namespace engine::json
