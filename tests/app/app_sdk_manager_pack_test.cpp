/*
 * Checks what SDKManagerPack has ready when the plug-in root starts, and how it stores and logs an
 * advertising id. The first test looks from inside: a hook set before Init records the state it
 * finds, and the record is compared once Init has returned. The second calls GetID with several
 * answers and reads the captured log after each.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SDKManagerPack.h"
#include "assets/resources/ResourcesManager.h"
#include "assets/tables/TableManager.h"
#include "assets/version/VersionManager.h"
#include "framework/DebugUtil.h"
#include "framework/events/SceneSubject.h"
#include "platform/engine/Engine.h"
#include "support/SettingsFixture.h"

namespace {

using MirelSDK::Manager;

class SDKManagerPackTest : public SettingsFixture {
protected:
    // The hook is static and outlives a test, while the lambda set below refers to a local pack.
    // Clearing it here keeps a later Init from calling into an object that is gone.
    ~SDKManagerPackTest() override { SDKManagerPack::SetPluginRootStart(nullptr); }
};

// What the plug-in root's start finds: logging on, the managers on the host, the tables' folder.
struct PluginRootStart {
    std::vector<bool> lowPowerFlags;
    bool loggingOn = false;
    bool managersOnHost = false;
    std::string tableLocation;
};

TEST_F(SDKManagerPackTest, InitReadiesTheHostAndTheTablesBeforeThePluginRootStarts) {
    auto seen = std::make_shared<PluginRootStart>();
    SDKManagerPack pack;
    pack.ToGlobal();
    SDKManagerPack::SetPluginRootStart([seen, &pack](bool isLowPowerDevice) {
        seen->lowPowerFlags.push_back(isLowPowerDevice);
        seen->loggingOn = MirelSDK::DebugUtil::LogEnable;
        seen->managersOnHost =
            Manager<MirelSDK::ResourcesManager>::Instance()->GetSceneObject() == pack.HostObject() &&
            Manager<VersionManager>::Instance()->GetSceneObject() == pack.HostObject();
        seen->tableLocation = Manager<MirelSDK::TableManager>::Instance()->tableLocation;
    });
    // Logging is switched off first, so the true seen by the hook can only have been set during
    // Init.
    MirelSDK::DebugUtil::LogEnable = false;

    pack.Init();

    EXPECT_EQ(seen->lowPowerFlags, std::vector<bool>{false});
    EXPECT_TRUE(seen->loggingOn);
    EXPECT_TRUE(seen->managersOnHost);
    EXPECT_EQ(seen->tableLocation, "configs");
    const auto components = pack.HostObject()->GetComponents<engine::Component>();
    ASSERT_EQ(components.size(), 4u);  // the Transform first
    EXPECT_TRUE(dynamic_cast<MirelSDK::ResourcesManager*>(components[1].Get()));
    EXPECT_TRUE(dynamic_cast<VersionManager*>(components[2].Get()));
    EXPECT_TRUE(dynamic_cast<MirelSDK::SceneSubject*>(components[3].Get()));
    pack.Release();
}

// The answer is kept as given; the log shows only the id's last four characters.
TEST_F(SDKManagerPackTest, TheAdvertisingIdIsStoredAndLoggedMasked) {
    struct Case {
        std::string id;
        bool tracking;
        std::string error;
        std::string logged;
    };
    // The 36-character id shows its last four characters behind 32 asterisks, but the 8-character
    // one is masked whole. An empty id leaves two spaces in a row, and an empty error leaves a
    // space at the end.
    const Case cases[] = {
        {"38400000-8cf0-11bd-b23e-10b96e40000d", true, "",
         "advertisingId ********************************000d True "},
        {"abcdefgh", false, "limited", "advertisingId ******** False limited"},
        {"", false, "no id", "advertisingId  False no id"},
    };
    SDKManagerPack pack;
    EXPECT_FALSE(pack.AdvertisingId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Cleared for each case, so the single line expected below comes from this call alone.
        CapturedLog().Clear();
        pack.GetID(c.id, c.tracking, c.error);
        EXPECT_EQ(pack.AdvertisingId, c.id);
        ASSERT_EQ(CapturedLog().Lines().size(), 1u);
        EXPECT_EQ(CapturedLog().Lines()[0].text, c.logged);
    }
}

}  // namespace
