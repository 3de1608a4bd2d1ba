/*
 * Makes the data folder when it is missing and hands failures back as an error code instead of
 * throwing.
 */
#include "app/main/DataFolder.h"

std::error_code DataFolder::Prepare(const std::filesystem::path& folder) {
    std::error_code error;
    // An error set by this test is dropped, since create_directories sets the code anew.
    if (std::filesystem::is_directory(folder, error)) return {};
    std::filesystem::create_directories(folder, error);
    if (!error) std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace, error);
    return error;
}
