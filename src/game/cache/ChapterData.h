#pragma once

#include <memory>

#include "assets/pictures/ChapterListType.h"
#include "home/home_common.pb.h"

// The data of one room-list cell: its room and the tab it is shown on.
struct ChapterData {
    std::shared_ptr<Room> room;
    ::ChapterListType ChapterListType = ::ChapterListType::None;
};
