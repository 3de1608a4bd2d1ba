#pragma once

#include <cstdint>
#include <string>

#include "analytics/schema/home/home_bi.pb.h"
#include "platform/engine/Clock.h"

// The analytics download events of plain downloads, on-demand resources and pictures: position none, status "success",
// data1 the file name part (after the last "/") of the path or address, automatic.
class DownloadEvent {
public:
    static void Report(BiEventHome::GameEventType type, const std::string& pathOrUrl, uint64_t duration = 0);
    // Whole seconds from `start` to now (the fraction dropped); 0 when the clock went back.
    static uint64_t SecondsSince(engine::Clock::TimePoint start);
};
