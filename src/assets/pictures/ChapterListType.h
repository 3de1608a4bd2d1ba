#pragma once

#include <cstdint>

// The tabs of the room list; the room-list screen names it as its own nested type.
enum class ChapterListType : int32_t { None = 0, LiveRoom = 1, VotingRoom = 2, PastRoom = 3 };
