/*
 * Carries one download's name, stage, text and byte count to the subscribers of its type. Data
 * overwrites all four fields and returns the same event, so calls can be chained.
 */
#pragma once

#include <string>

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// A stage of one download.
class DownloadFileEvent : public Subject<DownloadFileEvent> {
public:
    DownloadFileEvent& Data(std::string name, std::string stage, int bytesDownloaded, std::string data) {
        this->name = std::move(name);
        this->stage = std::move(stage);
        this->data = std::move(data);
        this->bytesDownloaded = bytesDownloaded;
        return *this;
    }

    std::string name;
    std::string stage;
    std::string data;
    int bytesDownloaded = 0;
};
ENGINE_TYPE_NAME(DownloadFileEvent, "MirelSDK.SDKEvents.DownloadFileEvent")

}  // namespace MirelSDK::SDKEvents
