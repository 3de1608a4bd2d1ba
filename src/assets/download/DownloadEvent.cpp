/*
 * Shapes download events for the analytics hook and measures their durations.
 */
#include "assets/download/DownloadEvent.h"

#include <chrono>

#include "assets/download/AssetAnalyticsHook.h"

namespace {

std::string FileNameOf(const std::string& pathOrUrl) {
    // "a/b/pic.png" gives "pic.png"; text without a slash is returned whole, and text ending in
    // one gives an empty name.
    const std::size_t slash = pathOrUrl.find_last_of('/');
    return slash == std::string::npos ? pathOrUrl : pathOrUrl.substr(slash + 1);
}

}  // namespace

void DownloadEvent::Report(BiEventHome::GameEventType type, const std::string& pathOrUrl, uint64_t duration) {
    AssetAnalyticsHook::SetData(type, BiEventHome::GAME_POSITION_NONE, "success", FileNameOf(pathOrUrl), "", "",
                                duration, true);
}

uint64_t DownloadEvent::SecondsSince(engine::Clock::TimePoint start) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::LocalNow() - start).count();
    // A negative difference would become a huge number in the unsigned result.
    return seconds > 0 ? static_cast<uint64_t>(seconds) : 0;
}
