#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The protected credential store: text values by name in "secure.sqlite" of the persistent data
// folder, a file only its owner may read or write (mode 0600 from the moment it exists). Every write
// is synced to disk before it returns. Failures are logged without the values and give false or
// nullopt. Main thread only.
class SecureStore {
public:
    static constexpr const char* FileName = "secure.sqlite";

    static bool Set(std::string_view name, std::string_view text);
    // nullopt when nothing is stored under `name`.
    static std::optional<std::string> Get(std::string_view name);
    static bool Delete(std::string_view name);
    static bool DeleteAll();

    // Closes the file; the next call opens it again, as after a restart.
    static void Reload();
};

}  // namespace engine
