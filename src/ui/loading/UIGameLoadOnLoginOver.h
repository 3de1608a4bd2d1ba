#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/commands/ServerCMD.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/loading/UILoadBase.h"

// The loading screen after a successful login. It fetches the player's data as weighted tasks in two
// stages (the base data, then the tutorial room's nodes); all tasks of a stage start in one call and a
// stage whose tasks did not all succeed runs again as a whole, at most 3 (base) and 4 (nodes) times, each
// weight counted once. When the bar is full it opens the lobby bars for a player past the tutorial room,
// or loads the tutorial room and opens the decorating screen. Retries used up, a tutorial room that
// cannot load or is not ready within 10 s: the network-error box, every way out of which logs out to
// the login window. `instance` is the current screen's object; the UI subsystem destroys it at logout.
// Main thread only.
class UIGameLoadOnLoginOver : public UILoadBase {
public:
    using TaskDone = std::function<void(bool success)>;
    using LoadTask = void (UIGameLoadOnLoginOver::*)(TaskDone done);
    using TaskTable = std::vector<std::pair<LoadTask, uint32_t>>;

    static constexpr int kBaseRetryLimit = 2;
    static constexpr int kOtherRetryLimit = 3;
    static constexpr float kInHomeWaitSeconds = 10.0f;
    static constexpr int kLobbyGuideId = 8300;
    static constexpr const char* kLobbyTopWindow = "UILobbyTop";
    static constexpr const char* kLobbyBottomWindow = "UILobbyBottom";
    static constexpr const char* kInHomeWindow = "UIInHomeBottom";

    static inline engine::Ref<engine::SceneObject> instance;

    TaskTable _dicLoadBaseSub;
    std::vector<LoadTask> _listLoadBaseSubDefeated;
    TaskTable _dicLoadOtherSub;
    std::vector<LoadTask> _listLoadOtherSubDefeated;
    int _nowReloadIndex = 0;

    // The tasks.
    void GetAllItemData(TaskDone done);
    void GetGuideRoom(TaskDone done);
    void GetBagAll(TaskDone done);
    void GetListLiveRoom(TaskDone done);
    void GetListVotingRoom(TaskDone done);
    void GetListPastRoom(TaskDone done);
    void GetEmailList(TaskDone done);
    void LoadDummyMaterial(TaskDone done);
    void GetPromotionConfig(TaskDone done);
    void GetRoomNodeData(TaskDone done);

    void GetBaseServerData();
    void GetOtherServerData();
    void GetSoftServerData();
    void ReturnToLogin();
    void InHomeOrChapterSelect();
    static bool IsGuideRoomOver();
    static void SetGuideData();
    uint32_t _RegisterSliderValue(uint32_t value);
    static std::vector<uint32_t> GetItemIdList(const google::protobuf::RepeatedPtrField<Reward>& rewards);

protected:
    void OnAwake() override;
    void OnLoadStart() override;
    void OnUpdate() override;
    void OnLoadFinish() override;
    void OnDestroy() override;

private:
    struct Stage {
        TaskTable& tasks;
        std::vector<LoadTask>& defeated;
        int retryLimit;
        const char* retryLine;
        void (UIGameLoadOnLoginOver::*onSucceeded)();
    };

    Stage BaseStage();
    Stage OtherStage();
    void RegisterTasks(TaskTable& table, std::vector<LoadTask>& defeated,
                       std::initializer_list<std::pair<LoadTask, uint32_t>> tasks);
    void RunStage(Stage stage);
    void OnTaskDone(Stage stage, const std::shared_ptr<size_t>& finished, LoadTask task, uint32_t weight,
                    bool success);
    void OnStageFinished(Stage stage);
    void StartOtherStage();
    void OpenLobby();
    void LoadGuideRoom();
    void DestroyScreen();
    // A reply-carrying command's recall as a task's done: success when the reply is present.
    static ServerCMD::Recall PresentReply(TaskDone done);
    engine::Routine _CoOpenInHomeWindow();
};

ENGINE_REGISTER_COMPONENT(UIGameLoadOnLoginOver, "UIGameLoadOnLoginOver")
