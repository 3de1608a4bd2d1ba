/*
 * Reports game events by filling the game_event part of the shared event and committing it through
 * BIBase. SetData is the single way in, both for the helpers here and for the asset code that
 * reaches it through the hook. Two helpers also keep progress marks in the save and do nothing
 * while there is no save.
 */
#include "analytics/BIGameEvent.h"

#include <memory>

#include "assets/download/AssetAnalyticsHook.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"

namespace {

std::shared_ptr<StorageDomora> Save() {
    return MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>();
}

}  // namespace

void BIGameEvent::SetData(BiEventHome::GameEventType gameEventType, BiEventHome::GamePosition gamePosition,
                          const std::string& status, const std::string& data1, const std::string& data2,
                          const std::string& data3, uint64_t duration, bool isAuto) {
    // Returns before touching the shared event, so a dropped download event leaves its contents as
    // they were.
    if (gameEventType == BiEventHome::GAME_EVENT_DOWNLOAD_START ||
        gameEventType == BiEventHome::GAME_EVENT_DOWNLOAD_FINISH ||
        gameEventType == BiEventHome::GAME_EVENT_DOWNLOAD_FAILURE)
        return;
    BiEventHome::GameEvent& event = *biEventHome().mutable_game_event();
    event.Clear();
    event.set_game_event_type(gameEventType);
    event.set_position(gamePosition);
    event.set_status(status);
    event.set_data1(data1);
    event.set_data2(data2);
    event.set_data3(data3);
    event.set_duration(duration);
    event.set_is_auto(isAuto);
    CommitBI("BIGameEvent", static_cast<int32_t>(gameEventType),
             BiEventHome::GameEventType_Name(gameEventType));
}

void BIGameEvent::BiPopCongrats() {
    const std::shared_ptr<StorageDomora> save = Save();
    if (!save) return;
    StorageBI& bi = save->Bi();
    // The counter is tested before it is raised: from 0, the first panel only moves it to 1, the
    // second finds 1 and reports, and later ones find 2 or more.
    if (bi.CongratsUiIndex() == 1) {
        SetData(BiEventHome::GAME_EVENT_FUNNEL_ROOM2_POP_RESULT, BiEventHome::GAME_POSITION_NONE, "success",
                "", "", "", 0, true);
    }
    bi.CongratsUiIndex(bi.CongratsUiIndex() + 1);
}

void BIGameEvent::SetFirstBuyBi(BiEventHome::GamePosition, const std::shared_ptr<Goods>&, int32_t) {
    const std::shared_ptr<StorageDomora> save = Save();
    // Writes the flag only while it is unset, so later purchases leave the save alone.
    if (save && !save->Bi().NotFirstBuy()) save->Bi().NotFirstBuy(true);
}

void BIGameEvent::InstallAssetHook() {
    AssetAnalyticsHook::Install(&BIGameEvent::SetData);
}
