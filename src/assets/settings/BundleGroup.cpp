/*
 * Answers which bundles a group holds and which of them ship in the app package, all from the
 * entries in Paths. GetBundlePaths returns each Path as written, while the two packet queries
 * lower-case it first.
 */
#include "assets/settings/BundleGroup.h"

#include "platform/text/AsciiCase.h"

std::vector<std::string> BundleGroup::GetBundlePaths() const {
    std::vector<std::string> paths;
    for (const BundleState& state : Paths) paths.push_back(state.Path);
    return paths;
}

std::vector<std::string> BundleGroup::GetInInitialPacketPaths() const {
    std::vector<std::string> paths;
    for (const BundleState& state : Paths) {
        if (state.InInitialPacket) paths.push_back(engine::AsciiCase::Lower(state.Path));
    }
    return paths;
}

// For "ui.ab" the name becomes "ui", which matches a Path of "UI". The argument itself is not
// lower-cased, so callers must pass a lower-case name.
bool BundleGroup::IsInInitialPacket(std::string_view path) const {
    constexpr size_t kSuffixLength = 3;
    // Without this guard the unsigned subtraction below would wrap for a short path, and "ui"
    // would be compared whole.
    if (path.size() < kSuffixLength) return false;
    const std::string_view name = path.substr(0, path.size() - kSuffixLength);
    for (const BundleState& state : Paths) {
        if (engine::AsciiCase::Lower(state.Path) == name) return state.InInitialPacket;
    }
    return false;
}

const engine::json::MemberTable<BundleGroup>& BundleGroup::Members() {
    static const engine::json::MemberTable<BundleGroup> table{{"GroupName", &BundleGroup::GroupName},
                                                              {"Version", &BundleGroup::Version},
                                                              {"GroupIndex", &BundleGroup::GroupIndex},
                                                              {"Paths", &BundleGroup::Paths},
                                                              {"UpdateWholeAB", &BundleGroup::UpdateWholeAB}};
    return table;
}
