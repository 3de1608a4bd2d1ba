#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "assets/settings/AssetConfigController.h"
#include "support/SettingsFixture.h"

namespace {

class InitialPacketTest : public SettingsFixture {};

// Every window and cell template the screens load lies in a bundle of the app package, so the start-up
// road has it before any screen opens; only the debug panel's stay out of the release.
TEST_F(InitialPacketTest, EveryUIBundleOfTheContentShipsInTheInitialPacket) {
    std::set<std::string> shipped;
    for (const BundleGroup& group : AssetConfigController::Instance().Groups) {
        for (const std::string& path : group.GetInInitialPacketPaths()) shipped.insert(path);
    }
    const std::filesystem::path content = SourceDir() / "content";
    std::set<std::string> missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "UI")) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
        std::string bundle = std::filesystem::relative(entry.path().parent_path(), content).generic_string();
        for (char& c : bundle) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (bundle != "ui/debug" && !shipped.contains(bundle)) missing.insert(bundle);
    }
    EXPECT_EQ(missing, std::set<std::string>{});
}

}  // namespace
