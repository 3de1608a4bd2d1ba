#pragma once

#include <cstdint>

// Where an activity resource lives on the resource server.
enum class ActivityResType : int32_t {
    Activity = 0,
    Bundle = 1,
};
