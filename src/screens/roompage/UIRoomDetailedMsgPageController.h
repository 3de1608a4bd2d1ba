#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/deco/ResObject.h"
#include "game/room/RoomLoadingSystem.h"
#include "home/home_common.pb.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHandle.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/lobby/UIAwardItem.h"
#include "ui/window/UIWindowController.h"

// The room page "UIRoomDetailedMsgPage": one room's name, description, entry cost, rewards and star
// rewards, and a main button by show type: EnterRoom downloads and loads the room and opens the
// decorating screen, CommonInfo has none, CommitRoom commits the design with the piggy-bank value, Vote
// opens the voting rules. Every closing destroys the page; while open it follows the room's loading bar
// and advances it once per fixed step.
class UIRoomDetailedMsgPageController : public UIWindowController {
public:
    enum class ShowType { EnterRoom = 0, CommonInfo = 1, CommitRoom = 2, Vote = 3 };
    using LOADSTATE = RoomLoadingSystem::LOADSTATE;

    static constexpr const char* kWindowName = "UIRoomDetailedMsgPage";
    static constexpr const char* kVoteRulesWindow = "UIVoteRules";
    static constexpr float kSavedRoomWait = 5.0f;

    // Opens the page (PopupTip on TipsHasGuide) and fills it.
    static void ShowRoomDetailMsgUI(uint32_t roomId, ShowType showType);

    void PrivateAwake() override;
    bool OnBack() override;
    void SetData(uint32_t roomId, ShowType showType);
    void SetStarAward(const engine::Ref<engine::SceneObject>& starObj, const Reward& award);
    // Opens a closed top bar for the commit, its back button hidden and its balances frozen.
    void OpenTopUI();
    void SetEnterRoomBtnState(bool state);
    void BtnGo_Click();
    void BtnClose_Click();
    void TryEnterRoom(uint32_t roomId);
    void RegistLoadUI();
    void UnRegistloadUI();
    void RoomLoadStateRefresh(LOADSTATE state);
    void RoomLoadValueRefresh(float value);
    void RoomLoadFinish();
    uint32_t GetPigBankAllValue() const;
    std::string GetPigBankAcitvityId() const;

    uint32_t _roomId = 0;
    std::shared_ptr<Room> _tableRoom;
    ShowType _showType = ShowType::CommonInfo;
    engine::Ref<engine::Text> RoomName;
    engine::Ref<engine::Text> RoomSimpleDescribe;
    engine::Ref<engine::Text> RoomCostValue;
    engine::Ref<engine::Image> RoomCostType;
    engine::Ref<engine::SceneObject> AwardGrid;
    engine::Ref<engine::Text> RoomDetailedDescribe;
    engine::Ref<engine::SceneObject> StarAward4;
    engine::Ref<engine::SceneObject> StarAward5;
    engine::Ref<engine::SceneObject> BtnGo;
    engine::Ref<engine::SceneObject> BtnClose;
    engine::Ref<engine::SceneObject> _goLoading;
    engine::Ref<engine::SceneObject> ObjAwardItem;
    engine::Ref<engine::Slider> LoadSlider;
    engine::Ref<engine::Text> DownloadText;
    std::vector<std::unique_ptr<UIAwardItem>> _uiAwards;
    std::vector<std::shared_ptr<ResObject>> _listResObject;
    std::shared_ptr<RoomLoadingSystem> _roomLoadingSystem;
    engine::RoutineHandle _loadingRoom;

protected:
    void OnFixedFrame(float fixedDt) override;
    void OnDestroy() override;

private:
    struct SavedRoomRequest {
        bool answered = false;
        bool found = false;
    };

    void _SetTexts(const Room& room);
    void _SetCost(const Room& room);
    void _SetAwards(const Room& room);
    void _SetButtonLabel();
    void _OfferGuides();
    void _ReportRoomAction(int action, bool inRoom) const;
    void _SetStarItem(const engine::Ref<engine::SceneObject>& starObj, int32_t itemId);
    void _SetStarCurrency(const engine::Ref<engine::SceneObject>& starObj, const AwardItem& award);
    void _DisposeAwards();
    void _Commit();
    // The commit's answer, the page gone: a bank that could fill and did may pop again; a failure lets a
    // bar the press froze follow the balances again.
    static void _OnCommitted(bool success, bool bankCouldFill, bool barFrozen);
    static engine::Routine _CoOpenInHomeWindow(engine::Ref<UIRoomDetailedMsgPageController> self,
                                               uint32_t roomId);
    void _OnRoomLoaded(uint32_t roomId, const engine::Ref<engine::SceneObject>& model);
    // Asks for the saved placement of a room about to load (none for the tutorial rooms).
    void _RequestSavedRoom(uint32_t roomId);
    // The room has loaded: its saved placement goes back in, then the decorating screen opens.
    void _EnterLoadedRoom();
    static engine::Routine _CoRestoreSavedRoom(engine::Ref<UIRoomDetailedMsgPageController> self,
                                               std::shared_ptr<const SavedRoomRequest> request);
    void _GotoHomeSuccess();
    // Lets the top bar follow the balances again, when this page froze it in opening it.
    void _ReleaseTopBar();

    // The page opened the top bar for the commit and froze it.
    bool _bannedTopBar = false;
    // The saved placement asked for while the room loads; the room opens without it when no answer has
    // come kSavedRoomWait seconds after loading.
    std::shared_ptr<SavedRoomRequest> _savedRoom;
    bool _enteringLoadedRoom = false;
    std::optional<engine::EventToken> _stateToken;
    std::optional<engine::EventToken> _finishToken;
    std::optional<engine::EventToken> _valueToken;
};

ENGINE_REGISTER_COMPONENT(UIRoomDetailedMsgPageController, "UIRoomDetailedMsgPageController")
