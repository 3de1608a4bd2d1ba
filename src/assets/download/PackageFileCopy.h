#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

// Copies files out of the app package: one routine per file on the host component, all started at once,
// each reading "<source>/<name><extension>" through the engine's local-file request and writing it to
// "<destination>/<name><extension>". A name that is not a safe relative path is not copied.
class PackageFileCopy {
public:
    // Called once, when every file has been tried, with the names that were not copied.
    using CompleteCallback = std::function<void(const std::vector<std::string>& failedNames)>;
    // Told of every file that could not be written.
    using ErrorCallback = std::function<void(const std::string& error)>;

    static void Start(engine::Component& host, const std::string& sourceFolder,
                      const std::string& destinationFolder, const std::vector<std::string>& names,
                      const std::string& extension, CompleteCallback onComplete, ErrorCallback onError);

private:
    struct Job {
        std::size_t remaining = 0;
        std::vector<std::string> failedNames;
        CompleteCallback onComplete;
        ErrorCallback onError;
    };

    static engine::Routine CopyOne(std::shared_ptr<Job> job, std::string name, std::string source,
                                   std::string destination);
    static void NotifyError(const Job& job, const std::string& error);
    static void End(Job& job, const std::string& name, bool copied);
};
