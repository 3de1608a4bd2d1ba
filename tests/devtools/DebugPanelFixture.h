#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assets/LocaleConfigManager.h"
#include "devtools/debug/UIDebugPanelController.h"
#include "framework/GlobalData.h"
#include "platform/assets/FileBytes.h"
#include "platform/crypto/Bytes.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/json/Json.h"
#include "support/SourceDir.h"
#include "game/GameTestSupport.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/ui/EventSystem.h"
#include "support/UIServerFixture.h"
#include "ui/dialogs/UIMsgBoxController.h"

// A stand-in for the decorating screen "UIInHomeBottom": its room picture "RawImage", and how often it
// was opened.
class UIInHomeBottomStandIn : public UIWindowController {
public:
    static inline int opened = 0;

    void PrivateAwake() override {}
    void OnOpenWindow(const UIWindowArgs&) override { ++opened; }
};

// The shipped debug panel and message box against the local server, logged in, over the shipped tables
// or the debug command rows a test gives, the save ready; the decorating screen is the stand-in.
class DebugPanelFixture : public UIServerFixture {
protected:
    static constexpr const char* kDecoratingScreen = "UIInHomeBottom";

    DebugPanelFixture() {
        engine::ComponentRegistry::Register("UIInHomeBottomController", "UIInHomeBottomController",
                                            typeid(UIInHomeBottomStandIn),
                                            [] { return std::make_shared<UIInHomeBottomStandIn>(); });
        UIInHomeBottomStandIn::opened = 0;
        Write("UI/Test/UIInHomeBottom.json",
              R"({"kind":"template","root":{"name":"UIInHomeBottom","children":[)"
              R"({"name":"RawImage","components":[{"type":"RawImage"}]}]}})");
        UseShippedBuildSettings();
        Ready();
        GlobalData::g_pathFile.DicPathFileOther[kDecoratingScreen] = "UI/Test/UIInHomeBottom";
        GameLayer::UseTables({});
        EXPECT_TRUE(LocaleConfigManager::Registered().InitLocaleConfig());
        MirelSDK::StorageManager::Instance()->Init(
            {std::make_shared<MirelSDK::StorageCommon>(), std::make_shared<StorageDomora>()});
        MirelSDK::APIManager::Instance();
        Frames(1);
    }


    // Debug command rows as JSON objects, in table order; the other tables stay as they were.
    static void UseRows(const std::vector<std::string>& rows, std::map<std::string, std::string> tables = {}) {
        std::string list;
        for (const std::string& row : rows) list += (list.empty() ? "" : ",") + row;
        tables["debug_command"] = "[" + list + "]";
        GameLayer::UseTables(std::move(tables));
    }
    static std::string Row(int id, const std::string& type, const std::string& callIdOrName, int param1 = 0,
                           int inputParamCount = 0) {
        return "{\"id\":" + std::to_string(id) + ",\"TypeText\":\"" + type + "\",\"ButtonText\":\"" + type +
               std::to_string(id) + "\",\"CallIdOrName\":\"" + callIdOrName + "\",\"Param1\":" +
               std::to_string(param1) + ",\"InputParamCount\":" + std::to_string(inputParamCount) + "}";
    }

    // Opens the panel and lets it start, which builds its group buttons.
    engine::Ref<UIDebugPanelController> OpenPanel() {
        const auto panel = Manager()
                               .OpenWindow(UIDebugPanelController::kWindowName, UIWindowType::PopupTip,
                                           UIWindowLayer::Tips)
                               .As<UIDebugPanelController>();
        EXPECT_TRUE(panel);
        Frames(1);
        return panel;
    }
    static std::vector<std::string> Labels(const UIDebugPanelController::Buttons& buttons) {
        std::vector<std::string> labels;
        for (const auto& button : buttons) labels.push_back(TextAt(button->GetSceneObject(), "Text"));
        return labels;
    }
    static void ClickButton(const UIDebugPanelController::Buttons& buttons, std::size_t index) {
        ASSERT_LT(index, buttons.size());
        ASSERT_TRUE(engine::EventSystem::Click(buttons[index]->GetSceneObject()));
    }
    // Chooses the group, then runs its row at `index` with the fields reading `field1` and `field2`.
    static void RunRow(const engine::Ref<UIDebugPanelController>& panel, const std::string& group, std::size_t index,
                       const std::string& field1 = "", const std::string& field2 = "") {
        const std::vector<std::string> groups = Labels(panel->_level1Buttons);
        const auto found = std::find(groups.begin(), groups.end(), group);
        ASSERT_NE(found, groups.end()) << group;
        ClickButton(panel->_level1Buttons, static_cast<std::size_t>(found - groups.begin()));
        panel->_inputField1->SetText(field1);
        panel->_inputField2->SetText(field2);
        ClickButton(panel->_level2Buttons, index);
    }
    static std::string Console(const engine::Ref<UIDebugPanelController>& panel) { return panel->_console->GetText(); }

    static engine::Ref<UIMsgBoxController> Box() { return Manager().GetOpenedWindow<UIMsgBoxController>(); }

    GameLayer game;
};
