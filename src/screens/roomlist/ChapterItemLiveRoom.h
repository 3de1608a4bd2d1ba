#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "game/room/RoomLoadingSystem.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Slider.h"
#include "screens/common/AwardCells.h"
#include "screens/roomlist/ChapterItemBase.h"

// The cell of a live room: the level lock with its unlock animation, the entry cost, the rewards, the
// description and the download bar of the room's resources, which follows the room's loading bar while the
// cell is bound. A tap on an open room opens its room page. Every binding starts the cost from the
// template's look.
class ChapterItemLiveRoom : public ChapterItemBase {
public:
    using LOADSTATE = RoomLoadingSystem::LOADSTATE;
    static constexpr float kUnlockSeconds = 1.5f;

    // Plays the unlock of a room the player's level reaches and that is being unlocked, blocking all input
    // for 1.5 s on the shared routine host.
    void PlayUnLockAnim() override;
    // Opens the room page of an open room; nothing for a locked one.
    void LiveRoomItem_Click();
    void RoomLoadValueRefresh(float value);
    // Throws std::out_of_range for a state outside the four.
    void RoomLoadStateRefresh(LOADSTATE state);
    void RoomLoadFinish();
    static engine::Routine WaitTimes(float seconds, std::function<void()> callback);

    engine::Ref<engine::SceneObject> _roomState;
    engine::Ref<engine::SceneObject> _unlock;
    engine::Ref<engine::Text> _unlockTxt;
    engine::Ref<engine::Image> _roomCostType;
    engine::Ref<engine::Text> _roomCostValue;
    engine::Ref<engine::SceneObject> _awardGrid;
    engine::Ref<engine::Text> _roomDescribe;
    engine::Ref<engine::SceneObject> _chapterBtn;
    AwardCells::List _listAwardItem;
    engine::Ref<engine::SceneObject> _objAwardItem;
    engine::Ref<engine::Slider> LoadSlider;
    engine::Ref<engine::SceneObject> ObjSlider;
    engine::Ref<engine::SceneObject> DownLoadDescriptionGroup;
    engine::Ref<engine::Text> loadText;

protected:
    void OnInit(UISceneObjectWrapper& go) override;
    void OnDispose() override;
    void OnUse(const ChapterData& data) override;

private:
    void CreateLiveRoomItem();
    void RegistLoadUI();
    void _SetCost(const Room& room);
    void _SetAwards(const Room& room);
    void _PrefetchNodes(const Room& room) const;
    // The fill and the status text of a state; the Loading state says `loadingKey`. Throws
    // std::out_of_range for a state outside the four.
    void _ShowLoadState(LOADSTATE state, const char* loadingKey);
    void _ShowFill(bool shown);
    void _SetLoadText(const char* key);
    bool _IsLocked() const;
    engine::Ref<engine::Animator> _UnlockAnimator() const;

    TemplateLook _costLook;
    std::shared_ptr<RoomLoadingSystem> _loadingSystem;
    std::optional<engine::EventToken> _finishToken;
    std::optional<engine::EventToken> _valueToken;
    std::optional<engine::EventToken> _stateToken;
};
