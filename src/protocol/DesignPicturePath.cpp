/*
 * Chooses between two address fields; the reference may point into the design and must not outlive
 * it.
 */
#include "protocol/DesignPicturePath.h"

const std::string& DesignPicturePath::SmallOrFullAddress(const RoomDetail& design) {
    return design.small_result_img_url().empty() ? design.result_img_url() : design.small_result_img_url();
}
