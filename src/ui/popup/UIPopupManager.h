#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "framework/Manager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "ui/PopupSubSystem.h"
#include "ui/common/PromotionPack.h"
#include "ui/window/UIWindowLayer.h"

class UIPopupBase;

// The queue of automatic popups. Entries wait in priority order and show one at a time, each one frame
// after the decision, and only while the room list is open and the room page is not; the pump starts
// nothing while a tutorial guide shows. A shown popup's close action goes on with the next entry; when
// nothing may show, popping ends and the listeners are told. Entries are not kept across runs. Main
// thread only.
class UIPopupManager : public MirelSDK::Manager<UIPopupManager> {
public:
    using PopupType = PopupSubSystem::PopupType;
    using OnPopingEndDelegate = engine::Event<>;

    // One queue entry.
    struct PopupData {
        PopupType type = PopupType::LevelUp;
        // The new level of a level-up entry, 0 otherwise.
        uint32_t level = 0;
        // Lower shows first.
        int32_t priority = 0;
        PromotionPack::PackType promotionType = PromotionPack::PackType::Conditional;

        std::string ToString() const;
    };

    // The window of one popup type.
    struct PupupType {
        std::string PopupName;
        UIWindowLayer LayerType = UIWindowLayer::Tips;
    };

    // The order of the waiting entries: priority, then the level of a level-up entry (0 for the other
    // kinds).
    struct PopupComparer {
        bool operator()(const PopupData& x, const PopupData& y) const;
        // Two level-ups of one level, or any other two entries of one priority (a level-up and a
        // piggy-bank window among them), are the same entry.
        static bool Same(const PopupData& x, const PopupData& y);
    };

    static constexpr const char* kRoomListWindow = "UIChapterSelect";
    static constexpr const char* kRoomPageWindow = "UIRoomDetailedMsgPage";

    UIPopupManager();

    std::vector<PupupType> _listPupupType;
    std::set<PopupData, PopupComparer> _datas;
    bool _poping = false;
    OnPopingEndDelegate _onPopingEnd;

    // Queues the entry unless the same one waits; shows nothing by itself.
    void Add(const PopupData& data);
    void Add(PopupType type, uint32_t level, int32_t priority, PromotionPack::PackType promotionType);
    // The pump: starts showing when nothing shows, something waits and no guide shows.
    void TryPopup();
    engine::EventToken RegisterOnPopingEnd(OnPopingEndDelegate::Listener listener);
    void UnRegisterOnPopingEnd(engine::EventToken token) { _onPopingEnd.Remove(token); }
    // Goes on with the next entry one frame later, or ends popping; the close action of every popup.
    void _PopupNext();

private:
    static engine::Routine _CoNextFramePopUpNext(engine::Ref<UIPopupManager> self);
    void _PopUp(const PopupData& data);
    // Opens the entry's window; a window that is no popup window counts as none.
    engine::Ref<UIPopupBase> _OpenWindow(const PopupData& data) const;
    bool _CanPopUp() const;
    bool _CanGoOn() const { return !_datas.empty() && _CanPopUp(); }
    void _EndPoping();
};

ENGINE_REGISTER_COMPONENT(UIPopupManager, "UIPopupManager")
