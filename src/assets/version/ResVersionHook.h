#pragma once

#include <functional>
#include <string>

// Sets the save's resource version (StorageCommon.ResVersion). The save layer fills it at start-up; until
// then a call does nothing.
class ResVersionHook {
public:
    using SetFunction = std::function<void(const std::string& resVersion)>;

    static void Install(SetFunction set);
    static void Set(const std::string& resVersion);

private:
    static inline SetFunction s_set;
};
