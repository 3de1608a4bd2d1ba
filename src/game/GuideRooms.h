#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The tutorial rooms and items of row 1 of the new-player table. Room ids are compared as texts, so an
// entry with a leading zero or a blank never matches. The guide subsystem offers these under its own
// name; they live here for the game code below it. Main thread only.
class GuideRooms {
public:
    // The first tutorial room; 0 when the entry is not a number.
    static uint32_t GetGuideRoomId();
    static bool IsGuideRoom(uint32_t roomId);
    static bool IsGuideRoom2(uint32_t roomId);
    // The first tutorial room's items in table order; an entry that is not a number gives 0.
    static std::vector<int32_t> GetGuideRoomItemList();

private:
    // The `index`th entry of the room column; empty when there is none.
    static std::string _GuideRoomEntry(size_t index);
};
