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

}  // namespace engine::json
