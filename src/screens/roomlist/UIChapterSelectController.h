#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/deco/ResObject.h"
#include "assets/pictures/ChapterListType.h"
#include "framework/text/TimeSpan.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/cache/ChapterData.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHandle.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Text.h"
#include "screens/roomlist/ChapterItemLiveRoom.h"
#include "screens/roomlist/ChapterItemPastRoom.h"
#include "screens/roomlist/ChapterItemVoteRoom.h"
#include "screens/roomlist/RoomCountdowns.h"
#include "screens/roomlist/RoomListOffers.h"
#include "ui/list/UIList.h"
#include "ui/widgets/BtnSlider.h"
#include "ui/window/UIWindowController.h"

// The room list "UIChapterSelect", the lobby's first tab: the live rooms from the room-list cache, and the
// voting and past rooms fetched each time their tab is chosen (a reply for a tab no longer shown changes
// nothing on screen). Beside the lists: the activity buttons (promotion packs and discount with their
// countdowns, the piggy bank), the tutorial pointer at the first live room, the popup pump every 0.1 s,
// and one countdown per timed live room that takes the room out of the list when it closes. Every opening
// builds a fresh window; the lists, routines and listeners (pack change, discount tick, piggy bank: all
// owned by the window) end with it. Main thread only.
class UIChapterSelectController : public UIWindowController, public engine::DragHandler {
public:
    using ChapterListType = ::ChapterListType;
    using RoomList = CachedDataRoomList::RoomList;
    using RoomListPtr = CachedDataRoomList::RoomListPtr;

    static constexpr const char* kWindowName = "UIChapterSelect";
    static constexpr int kLiveGuideId = 8105;
    static constexpr float kPopupInterval = 0.1f;
    static constexpr float kPigBankDelay = 0.2f;
    static constexpr float kPromotionInterval = 10.0f;

    ChapterListType _chapterListType = ChapterListType::None;
    std::unique_ptr<UIList<ChapterItemLiveRoom, ChapterData>> _LiveRoomchapterList;
    std::unique_ptr<UIList<ChapterItemVoteRoom, ChapterData>> _VoteRoomchapterList;
    std::unique_ptr<UIList<ChapterItemPastRoom, ChapterData>> _PastRoomchapterList;
    std::unique_ptr<BtnSlider> _btnSlider;
    std::array<engine::Ref<engine::SceneObject>, 3> _arrTopBtn;
    std::vector<std::shared_ptr<ResObject>> _listResObject;

    engine::Ref<engine::SceneObject> LRSV;
    engine::Ref<engine::SceneObject> VRSV;
    engine::Ref<engine::SceneObject> PRSV;
    engine::Ref<engine::SceneObject> GuideObj;
    engine::Ref<engine::SceneObject> TopPageBtns;
    engine::Ref<engine::Text> NoneText;
    engine::Ref<engine::SceneObject> ActivitiesButtonGroup;
    engine::Ref<engine::SceneObject> UIPromotionPackLevelButton;
    engine::Ref<engine::SceneObject> UIPromotionPackTimeButton;
    engine::Ref<engine::SceneObject> UILimitedTimeDiscountButton;
    engine::Ref<engine::Text> PromotionLevelCountDownTxt;
    engine::Ref<engine::Text> PromotionTimeCountDownTxt;
    engine::Ref<engine::Text> DiscountTimeCountDownTxt;
    // The pig button cloned into the activity row, or null.
    engine::Ref<engine::SceneObject> PigBankIcon;
    // The registrations with the offers' events, removed at destruction.
    RoomListOffers::Tokens _listening;

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;
    // The toolkit's drag handler: a platform log line only.
    void OnDrag(const engine::PointerEventData& eventData) override;

    // Hands the text to the room's countdown (one per room), unless the text is gone or the live tab is
    // not shown.
    void StartTimeCout(const engine::Ref<engine::Text>& timerText, const std::shared_ptr<Room>& room);
    // The text no longer shows a room's countdown.
    void ReleaseTimerText(const engine::Ref<engine::Text>& timerText);
    void SetChapterItemSVstate(bool state);
    void AddToResList(std::shared_ptr<ResObject> resObject);
    void ResetLiveRoomItemIfDel();
    static bool IsGuideRoom2Over();
    void SetPromotionPack();
    void DiscountCountTime(const TimeSpan& span);

    void BtnLiveRoom_Click();
    void BtnVotingRoom_Click();
    void BtnPastRoom_Click();
    void UIPromotionPackLevelButton_Click();
    void UIPromotionPackTimeButton_Click();
    void UILimitedTimeDiscountButton_Click();

    // Drops the window's listeners: pack change, discount count and the piggy bank's phases.
    void _PopDestroy();

    // The room countdowns; null before the window woke.
    const RoomCountdowns* Countdowns() const { return _roomCountdowns.get(); }

protected:
    void OnFrame(float dt) override;
    void OnDestroy() override;

private:
    struct Tab {
        ChapterListType type;
        int sliderIndex;
        const char* emptyText;
    };
    static const Tab kTabs[3];

    void _FindObjects();
    void _BindButtons();
    void _SetQiLiuHai();
    void _PopInit();
    void _PopRun();
    void _CreateLists();
    void _SelectTab(const Tab& tab);
    void _RequestTab(const Tab& tab);
    void _OnTabReply(ChapterListType type, const std::any& serverData);
    void BaseSet(const engine::Ref<engine::SceneObject>& button);
    void SetBtnState(const engine::Ref<engine::SceneObject>& button);
    void SetRoomList(const RoomListPtr& rooms, ChapterListType type);
    void SetSVData(const RoomListPtr& rooms, ChapterListType type);
    void _SetLimitTimeDiscount();
    void _SetPigBank();
    void _SetPigIcon();
    void _StartPromotionCountDown(engine::RoutineHandle& handle, const engine::Ref<engine::Text>& text,
                                  uint64_t endMs);
    engine::Ref<engine::SceneObject> _ButtonOf(ChapterListType type) const;

    engine::Routine _CoGuideLiveRoom();
    engine::Routine _CoPigBankLater();
    engine::Routine _CoTryPopup();
    static engine::Routine _PromotionCountDown(engine::Ref<engine::Text> text, uint64_t endMs);

    std::unique_ptr<RoomCountdowns> _roomCountdowns;
    engine::RoutineHandle _levelCountDown;
    engine::RoutineHandle _timeCountDown;
    bool _opened = false;
};

ENGINE_REGISTER_COMPONENT(UIChapterSelectController, "UIChapterSelectController")
