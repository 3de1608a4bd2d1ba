/*
 * Converts VersionStatus to and from its name in JSON, with one table serving both directions.
 */
#include "assets/settings/VersionStatus.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<VersionStatus, const char*>, 3> kNames{{
    {VersionStatus::RELEASE, "RELEASE"},
    {VersionStatus::DEBUG, "DEBUG"},
    {VersionStatus::LOCAL, "LOCAL"},
}};

}  // namespace

namespace engine::json {

// Names must match exactly, case included; an unknown one throws and leaves the value unchanged.
void Codec<VersionStatus>::Read(const Json& json, VersionStatus& value) {
    if (!json.is_string()) detail::Mismatch("string", json);
    for (const auto& [status, name] : kNames) {
        if (json.get_ref<const std::string&>() == name) {
            value = status;
            return;
        }
    }
    throw JsonError("unknown version status \"" + json.get_ref<const std::string&>() + "\"");
}

Json Codec<VersionStatus>::Write(VersionStatus value, const WriteOptions&) {
    for (const auto& [status, name] : kNames) {
        if (status == value) return name;
    }
    // Reached only by a value outside the three listed, which is written as its number.
    return static_cast<int32_t>(value);
}

}  // namespace engine::json
