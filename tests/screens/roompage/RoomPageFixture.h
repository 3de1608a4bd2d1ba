#pragma once

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableCurrency.h"
#include "framework/model/ModelLoaderHook.h"
#include "game/commands/ServerCMD.h"
#include "game/room/RoomLoadManager.h"
#include "game/room/RoomManagerSupport.h"
#include "net/api/APIManager.h"
#include "platform/assets/Template.h"
#include "platform/engine/Time.h"
#include "screens/picker/PickerScreenFixture.h"
#include "screens/roompage/CommitRoadOffers.h"
#include "screens/roompage/UIRoomDetailedMsgPageController.h"
#include "screens/vote/UIVoteRulesController.h"
#include "support/UIServerFixture.h"
#include "ui/PopupSubSystem.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/lobby/UILobbyTopController.h"

using localserver::GameFixture;
using Page = UIRoomDetailedMsgPageController;
using ShowType = Page::ShowType;
using LOADSTATE = RoomLoadingSystem::LOADSTATE;
using RoomManagerSupport::Localized;

// Room models answered when the test says: the latest request waits for Answer.
class HeldModels {
public:
    HeldModels() {
        ModelLoaderHook::Install([this](const std::string& path, ModelLoaderHook::Report report,
                                        ModelLoaderHook::ProgressFunction, bool, const std::string&) {
            pending_ = std::move(report);
            file_ = std::filesystem::path(path).stem().string();
            return std::unique_ptr<ModelResHandle>();
        });
    }
    ~HeldModels() { ModelLoaderHook::Install({}); }
    bool Waiting() const { return static_cast<bool>(pending_); }
    // Fails every attempt of the model unit, one a frame.
    void FailAll(const std::function<void()>& frame) {
        for (int attempt = 0; attempt < 10 && Waiting(); ++attempt) {
            Answer(false);
            frame();
        }
    }
    // The model of the latest request, or none for a failed download.
    void Answer(bool found) {
        ModelLoaderHook::Report report = std::move(pending_);
        pending_ = nullptr;
        auto model = engine::Template::Load(SourceDir() / "content/models" / file_ / (file_ + ".json"));
        if (report) report(found && model ? model->Instantiate() : engine::Ref<engine::SceneObject>());
    }

private:
    ModelLoaderHook::Report pending_;
    std::string file_;
};

// The server fixture with an empty template of the room list written before packing: beneath the page
// the room list shows no lists and no activity row.
class WithStandInWindows : public UIServerFixture {
protected:
    static constexpr const char* kStandIns[] = {"UIChapterSelect"};

    WithStandInWindows() {
        for (const char* name : kStandIns) {
            Write(std::string("UI/Test/") + name + ".json",
                  std::string(R"({"kind":"template","root":{"name":")") + name + R"("}})");
        }
    }
};

// The room page over the shipped template, against the local server whose live list (room 12: 5 energy
// to enter, 100 cash of reward) the client has fetched; the lobby bars and the room list open beneath it.
// The commit road's offers record their calls and have no piggy bank unless a test gives one.
class RoomPageTest : public PickerScreenTestOf<WithStandInWindows> {
protected:
    RoomPageTest() {
        for (const char* name : kStandIns)
            GlobalData::g_pathFile.DicPathFileOther[name] = std::string("UI/Test/") + name;
        CommitRoadOffers::Install(offers);
        popups.ToGlobal();
        MirelSDK::APIManager::Instance();
        bool listed = false;
        ServerCMD::GetListLiveRoom([&](const std::any&) { listed = true; });
        EXPECT_TRUE(PlayUntil([&] { return listed; }));
        for (const char* name : {"UILobbyBottom", "UIChapterSelect"})
            Manager().OpenWindow(name, UIWindowType::PopupTip, UIWindowLayer::MainBottomBar);
    }
    ~RoomPageTest() override {
        CommitRoadOffers::Install(nullptr);
        popups.Release();
    }

    engine::Ref<Page> Show(uint32_t roomId, ShowType type) {
        Page::ShowRoomDetailMsgUI(roomId, type);
        return Manager().GetUIWindow<Page>(Page::kWindowName);
    }
    static bool IsOpen(const std::string& name) {
        const auto window = Manager().GetUIWindow<UIWindow>(name);
        return window && window->mIsOpen;
    }
    static std::string Label(const engine::Ref<engine::Text>& text) {
        return text ? text->GetText() : "none";
    }
    static std::string GoLabel(const engine::Ref<Page>& page) {
        return page->BtnGo->GetTransform()
            ->Find("Txt")
            ->GetSceneObject()
            ->GetComponent<engine::Text>()
            ->GetText();
    }
    bool Queued(BiEventHome::GameEventType type) const {
        for (const BiEventHome& event : QueuedEvents()) {
            if (event.has_game_event() && event.game_event().game_event_type() == type) return true;
        }
        return false;
    }
    bool QueuedRoomAction(BiEventHome::RoomAction action) const {
        for (const BiEventHome& event : QueuedEvents()) {
            if (event.has_room() && event.room().room_action() == action) return true;
        }
        return false;
    }
    static RoomLoadingSystem& Bar(uint32_t roomId = kRoom) {
        return RoomLoadManager::Instance().GetOrAdd(roomId);
    }

    std::shared_ptr<RecordingCommitRoadOffers> offers = std::make_shared<RecordingCommitRoadOffers>();
    PopupSubSystem popups;
};
