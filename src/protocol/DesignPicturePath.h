#pragma once

#include <string>

#include "home/home_common.pb.h"

// Addresses of a design's rendered pictures (RoomDetail.result_img_url and small_result_img_url). The
// picture cache names its files itself (OnlineImgManager::CacheFileOf), by the whole address.
class DesignPicturePath {
public:
    // The small picture's address, or the full picture's when the small one is empty.
    static const std::string& SmallOrFullAddress(const RoomDetail& design);
};
