#include "protocol/DesignPicturePath.h"

std::string DesignPicturePath::CacheFileName(std::string_view address) {
    const std::size_t slash = address.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? address : address.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return {};
    }
    return std::string(name);
}

const std::string& DesignPicturePath::SmallOrFullAddress(const RoomDetail& design) {
    return design.small_result_img_url().empty() ? design.result_img_url() : design.small_result_img_url();
}
