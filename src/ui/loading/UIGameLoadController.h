#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/IEventHandler.h"
#include "framework/events/sdkevents/CheckUpdateEvent.h"
#include "framework/events/sdkevents/DownloadFileEvent.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Routine.h"
#include "ui/loading/UILoadBase.h"

// The start-up loading screen, on the copy of "UI/UIGameLoad" that GameStartWarmer puts under the UI
// root. Six steps bring the local resources up to date (first-run copy, built-in texts, version files,
// changed bundles, then the app-version check, the path map, the remote texts and the ads and purchase
// start-up side by side, then the version verdict); each step's routines start in one frame and are
// awaited in order, and the progress then jumps to the step's mark. A network fault pauses the screen
// behind one retry box; a retry starts again from step 1, and callbacks of earlier runs change nothing.
// At 100 the main scene "DecorationStart" loads and the screen goes. `versionChecked` is set once the
// app's version has been accepted in this run (by the SDK event handler) and never cleared. Main thread
// only.
class UIGameLoadController : public UILoadBase,
                             public MirelSDK::IEventHandler<MirelSDK::SDKEvents::DownloadFileEvent>,
                             public MirelSDK::IEventHandler<MirelSDK::SDKEvents::CheckUpdateEvent> {
public:
    using StepFunction = std::function<engine::Routine(float start, float end)>;
    struct Step {
        std::vector<StepFunction> routineSteps;
        uint32_t progress = 0;
    };

    static constexpr int kNoNetwork = -1;
    static constexpr float kDownloadTimeout = 10.0f;
    static constexpr float kRetryWaitSeconds = 5.0f;
    static constexpr const char* kMainScene = "DecorationStart";

    static inline bool versionChecked = false;

    std::vector<Step> _steps;

    void OnNotify(const MirelSDK::SDKEvents::DownloadFileEvent& message) override;
    void OnNotify(const MirelSDK::SDKEvents::CheckUpdateEvent& message) override;

    // Aborts the downloads, pauses and shows the error box of the result (a DownloadResult or kNoNetwork);
    // while a box of this screen is up a further error is only logged.
    void TipNetworkError(int result);
    void OnChooseRetry();
    void LoadPathFileOther();
    bool _LocalLoadOtherPathFile();
    engine::Routine CopyStreamingFileToPersistent(std::string path, std::function<void()> success,
                                                  std::function<void()> error);

protected:
    void OnAwake() override {}
    void OnLoadStart() override;
    void OnUpdate() override {}
    void OnLoadFinish() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // True while the run that started a callback is still the current one and the screen lives.
    using RunCheck = std::function<bool()>;

    static void DebugLog(const std::string& text);
    std::vector<Step> BuildSteps();
    RunCheck CurrentRun();
    engine::Routine RunLogic();
    engine::Routine CocurrentStepFunctions(std::vector<StepFunction> routineSteps, float start, float end);
    engine::Routine _CopyFilesToDownloadPath(float start, float end);
    engine::Routine _LoadLocalLocale(float start, float end);
    engine::Routine _CheckNetwork(float start, float end);
    engine::Routine _DownFile(float start, float end);
    engine::Routine _AppVersionCheck(float start, float end);
    engine::Routine _DownPathFileOther(float start, float end);
    engine::Routine _LoadRemoteLocale(float start, float end);
    engine::Routine _AppVersionFinalCheck(float start, float end);
    engine::Routine _Wait5s();
    engine::Routine CoChangeScene();
    std::vector<std::string> InitialPacketBundles() const;
    void _OnPathFileChecksum(const std::string& remoteMd5, const std::string& localMd5,
                             const std::shared_ptr<bool>& ready);

    uint64_t _run = 0;
    bool _errorShown = false;
};

ENGINE_REGISTER_COMPONENT(UIGameLoadController, "UIGameLoadController")
