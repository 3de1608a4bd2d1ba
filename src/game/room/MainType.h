#pragma once

#include <cstdint>

// The item attribute a filter of the item picker's filter bar selects by.
enum class MainType : int32_t { Brand = 0, Material = 1, Color = 2, Style = 3, Pattern = 4 };
