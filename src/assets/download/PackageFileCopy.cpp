/*
 * Copies a list of files side by side and reports once at the end. Start makes one shared Job and
 * a routine for each accepted name; the routines hold the Job alive and meet only there. Each
 * name, whether copied, refused or failed, must pass through End exactly once, because End counts
 * down to the final callback.
 */
#include "assets/download/PackageFileCopy.h"

#include <exception>
#include <utility>

#include "framework/SafePath.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/LocalFileRequest.h"
#include "platform/engine/Log.h"

void PackageFileCopy::Start(engine::Component& host, const std::string& sourceFolder,
                            const std::string& destinationFolder, const std::vector<std::string>& names,
                            const std::string& extension, CompleteCallback onComplete,
                            ErrorCallback onError) {
    auto job = std::make_shared<Job>();
    // The full count is set before anything can end, so an early refusal cannot complete the job:
    // with 3 names and the first refused, 2 remain and the callback waits for them.
    job->remaining = names.size();
    job->onComplete = std::move(onComplete);
    job->onError = std::move(onError);
    if (names.empty()) {
        // With no names the count is already 0, so End leaves it there and reports an empty list
        // at once.
        End(*job, {}, true);
        return;
    }
    for (const std::string& name : names) {
        if (!SafePath::IsSafeRelativePath(name)) {
            engine::Log::Warning("PackageFileCopy: refused the file name \"" + name + "\"");
            End(*job, name, false);
            continue;
        }
        const std::string file = name + extension;
        host.StartRoutine(CopyOne(job, name, sourceFolder + "/" + file, destinationFolder + "/" + file));
    }
}

// The parameters are values because the routine outlives the loop in Start that built these
// strings.
engine::Routine PackageFileCopy::CopyOne(std::shared_ptr<Job> job, std::string name, std::string source,
                                         std::string destination) {
    const auto request = engine::LocalFileRequest::Get(source);
    // A named awaiter: GCC 12 destroys a temporary one twice.
    const engine::Until read{[request] { return request->IsDone(); }};
    co_await read;
    if (!request->Succeeded()) {
        engine::Log::Warning(source + " copy error:" + request->Error());
        // A failed read only adds the name to the failed list; onError is kept for failed writes.
        End(*job, name, false);
        co_return;
    }
    try {
        engine::FileBytes::Write(destination, request->Data());
    } catch (const std::exception& error) {
        engine::Log::Warning(destination + " copy error:" + error.what());
        NotifyError(*job, error.what());
        End(*job, name, false);
        co_return;
    }
    End(*job, name, true);
}

void PackageFileCopy::NotifyError(const Job& job, const std::string& error) {
    if (!job.onError) return;
    // An exception from onError stops here, so CopyOne still reaches End and the count stays
    // right.
    try {
        job.onError(error);
    } catch (const std::exception& failure) {
        engine::Log::Error(std::string("PackageFileCopy: onError failed: ") + failure.what());
    }
}

void PackageFileCopy::End(Job& job, const std::string& name, bool copied) {
    if (!copied) job.failedNames.push_back(name);
    if (job.remaining > 0) --job.remaining;
    if (job.remaining > 0 || !job.onComplete) return;
    // The callback is taken out of the job before the call, so it cannot run a second time.
    const CompleteCallback onComplete = std::exchange(job.onComplete, nullptr);
    onComplete(job.failedNames);
}
