#pragma once

#include <cstdint>

// The item picker's host kind and its two sections; SetChangeShopOrBag names both as its own.
enum class WHEREFORM : int32_t { FromInSideRoom = 0, FromOutSideRoom = 1 };
enum class NowPag : int32_t { Bag = 0, Shop = 1 };
