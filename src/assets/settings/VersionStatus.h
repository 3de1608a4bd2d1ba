#pragma once

#include <cstdint>

#include "platform/json/Codec.h"

// Which server set the build talks to. Written in settings assets by name ("RELEASE", "DEBUG", "LOCAL").
enum class VersionStatus : int32_t { RELEASE = 0, DEBUG = 1, LOCAL = 2 };

namespace engine::json {

template <>
struct Codec<VersionStatus> {
    static void Read(const Json& json, VersionStatus& value);
    static Json Write(VersionStatus value, const WriteOptions&);
};

}  // namespace engine::json
