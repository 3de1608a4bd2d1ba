#pragma once

#include <string>
#include <string_view>

#include "home/home_common.pb.h"

// Addresses of a design's rendered pictures (RoomDetail.result_img_url and small_result_img_url).
class DesignPicturePath {
public:
    // The name a downloaded picture takes in the picture cache: the last part of its address,
    // after the last "/". Empty when that part cannot name a file ("", ".", "..", or holding a
    // backslash or a NUL).
    static std::string CacheFileName(std::string_view address);

    // The small picture's address, or the full picture's when the small one is empty.
    static const std::string& SmallOrFullAddress(const RoomDetail& design);
};
