#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "assets/tables/rows/TableGuide.h"
#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/IOnLoginLogout.h"
#include "game/GuideRooms.h"
#include "net/save/StorageList.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeName.h"

// The tutorial guide. Screens ask for a guide by number over a target; it shows (in the overlay
// "UIGuide") only when every earlier guide of the table is done: those of its own step in this run, those
// of earlier steps in the save. Guides finished in this run are kept in memory; a step reaches the save
// (StorageGuide.guideStepListNew) only when all its guides were finished in one run, so a step half done
// shows again from its first unfinished guide after a restart. Main thread only.
class GuideSyetem : public GlobalSystem<GuideSyetem>,
                    public IInitable,
                    public IOnGameResReady,
                    public IOnLoginLogout {
public:
    using ShowRecall = std::function<void(bool)>;
    using ClickRecall = std::function<void(bool, int)>;
    using Callback = std::function<void()>;

    // Every guide row, in table order.
    std::vector<TableGuide> _listTableGuide;
    // The guide being shown, 0 when none.
    int _guideId = 0;
    // The guides finished in this run.
    std::vector<int> _listGuideId;

    void Init() override;
    void Release() override;
    void OnGameResReady() override;
    void OnLogin() override;
    void OnLogout() override;

    // Shows the guide over targetObj when it may; recall(true) only when the overlay opens. With
    // setComplate the guide is recorded at once; a delay of 0 or more closes it after that many seconds
    // through Guide_Click(autoCloseRecall).
    void GuideShow(const engine::Ref<engine::SceneObject>& targetObj, int guideId,
                   ShowRecall recall = nullptr, glm::vec2 sizeChange = glm::vec2(0),
                   glm::vec2 posOffet = glm::vec2(0), bool setComplate = false,
                   float delayTimeToAutoClose = -1, ClickRecall autoCloseRecall = nullptr);
    // The player did what the shown guide asked: the overlay closes, the guide is recorded and recall
    // gets (false, its id).
    void Guide_Click(ClickRecall recall = nullptr);
    void SetGuideFinish(int guideId);
    bool IsFrontGuideAllFinish(int guideId) const;
    bool IsTheStepAllFinish(int stepId) const;
    bool IsListGuideFinished(const std::vector<int>& guideList) const;
    int IsShowingGuideId() const { return _guideId; }
    // Saves the guide's step when it is step 1 or lower, or follows a saved step and is not saved yet.
    void SetGuideFinished(int guideId);
    void HideDialogue();
    // The overlay as a plain speech bubble; nothing while a guide shows.
    void OpenAsMsgBox(const std::string& content, int ArrawDirection,
                      const engine::Ref<engine::SceneObject>& offsetTarget, glm::vec2 offsetValue,
                      Callback closeRecall);
    // A finger arrow 245 units above each object, on the cached overlay.
    void CreateFingerArrow(const std::vector<engine::Ref<engine::SceneObject>>& obj);

    // The tutorial rooms and items (GuideRooms).
    static uint32_t GetGuideRoomId() { return GuideRooms::GetGuideRoomId(); }
    static bool IsGuideRoom(uint32_t roomId) { return GuideRooms::IsGuideRoom(roomId); }
    static bool IsGuideRoom2(uint32_t roomId) { return GuideRooms::IsGuideRoom2(roomId); }
    static std::vector<int32_t> GetGuideRoomItemList() { return GuideRooms::GetGuideRoomItemList(); }

    static constexpr float kFingerArrowRise = 245.0f;

private:
    const TableGuide* _FindRow(int guideId) const;
    bool _IsFinishedInRun(int guideId) const;
    // The saved finished steps; null before the save is ready.
    static MirelSDK::StorageList<int32_t>* _SavedSteps();
    static bool _IsStepSaved(int stepId);
    engine::Routine _CoAutoClose(float delay, ClickRecall recall);
};

ENGINE_TYPE_NAME(GuideSyetem, "GuideSyetem")
