#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Stored settings: strings, ints and floats by key, in the SQLite file "prefs.sqlite" of the
// persistent data folder. Each value has the type it was last set with; reading it as another type
// gives the default. Every Set and Delete is committed when it returns, so a crash loses nothing that
// was set; Save also makes it safe against a power loss. A store that cannot be opened or written logs
// an error, and reads give the default. Calls may come from any thread; each runs whole, one at a time.
class Prefs {
public:
    static constexpr const char* FileName = "prefs.sqlite";

    static void SetString(std::string_view key, std::string_view value);
    // Sets every key to its text in one commit: a crash leaves all of them set or none.
    static void SetStrings(std::span<const std::pair<std::string_view, std::string_view>> entries);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    // Closes the file; the next call reads it again from disk, as after a restart.
    static void Reload();
};

}  // namespace engine
