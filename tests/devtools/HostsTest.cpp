/*
 * Covers the objects that put an inspector on screen, the memory inspector and the profile window,
 * together with the loading of the debug settings asset. The memory inspector is switched on
 * through a static setter and needs a frame before its rows can be read; tests then find its
 * component through the scene roots and set foldouts or the input type on it directly. Rows are
 * drawn in a fixed order within a pass, so an error in one row also removes those after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets/settings/SettingsAsset.h"
#include "devtools/DebugConfigController.h"
#include "devtools/InspectorFixture.h"
#include "devtools/inspector/hosts/InGameMemInspector.h"
#include "devtools/inspector/hosts/MBCodeMemInspector.h"
#include "devtools/inspector/hosts/ProfileWindow.h"
#include "game/RoomManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "support/SourceDir.h"

using Framework::InGameMemInspector;
using Framework::MBCodeMemInspector;
using ::testing::ElementsAre;

namespace {

class HostsTest : public InspectorFixture {
protected:
    // The switch is static, so a test that left it on would hand it to the next. This body runs
    // before the base fixture's destructor, while the fixture is still whole.
    ~HostsTest() override { InGameMemInspector::SetOn(false); }

    // Goes through every root instead of stopping at the first match, so a duplicate host would
    // show up as 2.
    static int CountNamed(const std::string& name) {
        int count = 0;
        for (const auto& root : engine::SceneManager::GetRootSceneObjects()) {
            for (const auto& component : root->GetComponentsInChildren<MBCodeMemInspector>(true)) {
                count += component->GetSceneObject()->Name() == name;
            }
        }
        return count;
    }
    // Gives the first host in root order, or an empty reference if there is none. Callers switch
    // the inspector on and run a frame first.
    engine::Ref<MBCodeMemInspector> Host() {
        for (const auto& root : engine::SceneManager::GetRootSceneObjects()) {
            if (auto host = root->GetComponentInChildren<MBCodeMemInspector>(true)) return host;
        }
        return {};
    }
};

TEST_F(HostsTest, TheMemoryInspectorIsOneKeptObjectWhileOn) {
    InGameMemInspector::SetOn(false);
    EXPECT_FALSE(InGameMemInspector::On());
    InGameMemInspector::SetOn(true);
    // The second call must leave the existing host alone, so the count below stays at 1.
    InGameMemInspector::SetOn(true);
    EXPECT_TRUE(InGameMemInspector::On());
    EXPECT_EQ(CountNamed("Framework.InGameMemInspector"), 1);
    engine::SceneManager::RegisterScene("Other", [] {});
    // The host has to outlive a scene change, so it is counted again once the new scene has run.
    engine::SceneManager::LoadScene("Other");
    Frames(2);
    EXPECT_EQ(CountNamed("Framework.InGameMemInspector"), 1);
    InGameMemInspector::SetOn(false);
    // Removal is only required by the end of the next frame, hence the frame before the count.
    Frames(1);
    EXPECT_EQ(CountNamed("Framework.InGameMemInspector"), 0);
}

TEST_F(HostsTest, ThePassDrawsEveryRowAndAnUnknownClassAsAbsent) {
    InGameMemInspector::SetOn(true);
    Frames(1);
    EXPECT_THAT(Among({"Inspector Options", "Input Type", "Framework.Main", "QualitySettings", "LightmapSettings"}),
                ElementsAre("Inspector Options", "Input Type", "Framework.Main", "QualitySettings", "LightmapSettings"));
    TypeAfter("Input Type", "No.Such.Class");
    Frames(1);
    const int row = engine::ImmediateGui::IndexOf("No.Such.Class", 1);  // after the text field
    // An unknown class is drawn as null and does not end the pass, as the QualitySettings row
    // after it shows.
    EXPECT_EQ(Layout().at(row + 1).text, "null");
    EXPECT_TRUE(Shows("QualitySettings"));
}

TEST_F(HostsTest, WithNoRoomLoadedTheManagerShowsItsEmptyRoomState) {
    InGameMemInspector::SetOn(true);
    Frames(1);
    auto host = Host();
    // The flag is stored by path, so it can be set before a manager exists and the row unfolds
    // once one is registered.
    host->v.isFoldout["RoomManager"] = true;
    host->v.options->showNonPublicFields = true;
    Frames(1);
    EXPECT_EQ(Layout().at(engine::ImmediateGui::IndexOf("RoomManager") + 1).text, "null") << "no manager registered";

    RoomManager manager;
    manager.ToGlobal();
    // Node 1201 of room 12 arrives through the server handler and is filed by room, then by node.
    // The path opened further down, RoomManager._allRoomCfgServer.12.1201, follows the same two
    // keys.
    auto nodes = std::make_shared<google::protobuf::RepeatedPtrField<RoomNode>>();
    RoomNode& node = *nodes->Add();
    node.set_room_id(12);
    node.set_node_id(1201);
    node.set_node_name("node_table");
    manager.S2C_OnRoomNodeCfg(nodes);
    Frames(2);
    const std::vector<std::string> fields{"_allRoomCfgServer", "_camera",          "_room",
                                          "_curRoomNodeCfg",   "_curRoomCfg",      "_curRoomNodeItem",
                                          "_itemNotBuy",       "_onRoomCommit",    "_clientTodayCommitRoomCount"};
    // Comparing with the list itself checks presence and order together, and that no field is
    // drawn twice.
    EXPECT_EQ(Among(fields), fields);
    const auto valueOf = [&](const std::string& field) {
        return Layout().at(engine::ImmediateGui::IndexOf(field) + 1).text;
    };
    // Receiving node configurations fills only the filed set. With no room loaded, the current
    // room and its configuration stay null and the current node configurations stay at 0.
    const std::vector<std::pair<std::string, std::string>> rows{
        {"_allRoomCfgServer", "Count: 1"},  // the configurations filed so far
        {"_room", "null [Unit]"},
        {"_curRoomNodeCfg", "Count: 0"},
        {"_curRoomCfg", "null [Room]"},
        {"_curRoomNodeItem", "null"},
        {"_itemNotBuy", "null"},
        {"_lastCommitSuccess", "null [RoomRecord]"}};
    for (const auto& [field, text] : rows) EXPECT_EQ(valueOf(field), text) << field;
    EXPECT_EQ(FieldAfter("_clientTodayCommitRoomCount"), "0");

    for (const char* path : {"RoomManager._allRoomCfgServer", "RoomManager._allRoomCfgServer.12",
                             "RoomManager._allRoomCfgServer.12.1201"})
        host->v.isFoldout[path] = true;
    Frames(2);
    EXPECT_EQ(FieldAfter("node_name"), "node_table") << "a filed node, shown through its message's fields";
    manager.Release();
}

TEST_F(HostsTest, AnErrorEndsThePassWithItsGroupsClosed) {
    InGameMemInspector::SetOn(true);
    Frames(1);
    auto host = Host();
    // This type throws while its opened row is being drawn. Its label is already in the layout by
    // then, but QualitySettings, which comes later in the pass, is not reached.
    host->inputType = "Fixtures.Exploding";
    host->v.isFoldout["Fixtures.Exploding"] = true;
    Frames(1);
    EXPECT_TRUE(Shows("Fixtures.Exploding"));
    EXPECT_FALSE(Shows("QualitySettings"));
    EXPECT_FALSE(CapturedLog().Contains(engine::LogLevel::Error, "left open"));
    EXPECT_THAT(Among({"Inspector Options", "Input Type"}), ElementsAre("Inspector Options", "Input Type"))
        << "each event draws again from the options";
}

TEST_F(HostsTest, TheProfileWindowRunsThePassWhenAsked) {
    auto window = engine::SceneObject::Create("profile")->AddComponent<Framework::ProfileWindow>();
    // The pass draws with the immediate GUI, so it is called inside a GUI event, and the window's
    // style and input type are read after that frame.
    Draw([&] { window->_CodeMemInspecting(nullptr); });
    EXPECT_EQ(window->_style->fontSize, 50);
    EXPECT_TRUE(Shows("Inspector Options"));
    EXPECT_EQ(window->inputType, "Framework.Main");
}

TEST_F(HostsTest, TheDebugSettingsAssetLoadsFromTheBuiltinResources) {
    const std::string previous = engine::Application::BuiltinResourcesPath();
    // Drops the cached asset so that Instance has to load from the path set next. A failed load is
    // not kept: once the path is right, Instance finds the asset without another Reset.
    SettingsAsset<MirelSDK::DebugConfigController>::Reset();
    engine::Application::SetBuiltinResourcesPath((SourceDir() / "missing").string());
    EXPECT_EQ(MirelSDK::DebugConfigController::Instance(), nullptr);
    engine::Application::SetBuiltinResourcesPath((SourceDir() / "content/builtin").string());
    ASSERT_NE(MirelSDK::DebugConfigController::Instance(), nullptr);
    EXPECT_EQ(MirelSDK::DebugConfigController::Instance()->_maxEnergy, 5);
    engine::Application::SetBuiltinResourcesPath(previous);
    // Forgets the asset loaded here, so that later users load it under the restored path.
    SettingsAsset<MirelSDK::DebugConfigController>::Reset();
}

}  // namespace
