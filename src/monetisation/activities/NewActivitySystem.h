#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monetisation/activities/NewActivityBase.h"
#include "platform/engine/TypeName.h"
#include "social/activity.pb.h"

// The timed activities of the game server: a lazily made instance kept for the run (not a subsystem),
// owning one activity object per type. A fetch classifies the server's first activity on the server clock
// ([start, end] runs, then [end, reward end] shows, both ends inclusive), makes its resource files local
// and then makes it ready in that phase; an activity ready in this run is never initialised again. A
// resource file name is "<folder>_<folder>_<folder>_<name>_<md5>.<extension>" and lands as
// "<folder>/<folder>/<folder>/<name>.ab" under the download folder; a name whose parts are not safe
// single path segments, or whose MD5 is not 32 lower-case hex digits, is refused and never fetched, so
// its activity does not become ready. Main thread only.
class NewActivitySystem {
public:
    enum class ActivityType : int32_t { OPS_EVENT_TYPE_PIGGY_BANK = 0 };
    using Callback = std::function<void()>;

    // A resource file name split up; every part is empty when the name does not split.
    struct ResFile {
        std::string filePath;
        std::string fileName;
        std::string md5;
    };

    static NewActivitySystem& Instance();
    // Drops the instance and its activities (their countdowns end): the next Instance is a new run's.
    static void ResetInstance();

    // Registers the piggy bank when none is, then CheckActivityState.
    void CreateActivity(Callback recall);
    // Fetches the activities and classifies the first; `recall` runs once the reply is handled (not after
    // the downloads), and not at all on a server error.
    void CheckActivityState(Callback recall);
    std::shared_ptr<NewActivityBase> GetActivity(ActivityType activityType) const;
    void ActivityReady(NewActivityBase::ACTIVITYSTATE activitystate, const ResActivity& resActivity);
    // Makes every file local; `allDownOver` runs once when all are, at once for an empty list.
    void DownloadRes(const std::vector<std::string>& listFileName, const std::string& acitivityId,
                     Callback allDownOver);
    // `filePath` is the local folder (the three folders, first outermost); `fileName` gets ".ab" when
    // `fileWithABSuffix`.
    static ResFile ParseResFileAndMD5(const std::string& fileNameWithMD5, bool fileWithABSuffix);
    // Moves the fetched file into the folder (made when missing) under `fileName`, deleting a file already
    // there; false (logged) when it could not.
    static bool MoveAndChangeFileName(const std::string& oldFileName, const std::string& fileLocalPathNoName,
                                      const std::string& fileName);
    // The per-frame hook of the post-login loading screen.
    void UpDate() {}
    // Fills the UI hook through which the post-login loading screen runs UpDate.
    static void InstallHooks();

    static std::optional<ActivityType> ParseActivityType(const std::string& name);

private:
    // Counts the files made local; runs `allDownOver` when the last one is.
    struct DownloadCount {
        size_t done = 0;
        size_t total = 0;
        Callback allDownOver;
        void FileDone();
    };

    void Classify(const ResActivity& entry, Callback recall);
    void DownloadOne(const std::string& entry, const std::string& activityId, std::shared_ptr<DownloadCount> count);
    // The file's place under the download folder; nothing (logged) when the name is refused.
    static std::optional<ResFile> AcceptedResFile(const std::string& entry);

    std::map<ActivityType, std::shared_ptr<NewActivityBase>> _activities;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

ENGINE_TYPE_NAME(NewActivitySystem, "NewActivitySystem")
