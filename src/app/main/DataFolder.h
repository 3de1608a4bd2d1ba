#pragma once

#include <filesystem>
#include <system_error>

// The client's data folder (stored settings, the save, the payment journals): a folder the program makes
// is its owner's alone (0700); one that exists is left as it is.
class DataFolder {
public:
    static std::error_code Prepare(const std::filesystem::path& folder);
};
