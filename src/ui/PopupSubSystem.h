#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/text/DateTime.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/TypeName.h"

class TablePopUP;

// Decides which automatic popups to queue: the rules of the popup table react to level-ups and to the
// day's room commits, every level-up queues the level-up window, and one-shot triggers queue the daily
// award, the piggy bank, the discount and the promotion packs. Each popup kind has a not-before time
// ("PopupLastTime_{kind}", the UTC instant in the "u" form) and a done flag ("PopupHasDone_{kind}") in the
// stored settings, each write saved at once. Main thread only.
class PopupSubSystem : public GlobalSystem<PopupSubSystem>, public IInitable, public IOnGameResReady {
public:
    enum class PopupType {
        LevelUp = 0,
        LikeUs = 1,
        RateUs = 2,
        BindFacebook = 3,
        DailyAward = 4,
        PigBankNotice = 5,
        PigBankMain = 6,
        DiscountUI = 7,
        PromotionPack = 8,
    };
    enum class EventType { RoomCommit = 0, LevelUp = 1 };
    enum class Frenquency { Always = 0, Daily = 1 };

    struct Condition {
        EventType type = EventType::LevelUp;
        Frenquency frenquency = Frenquency::Always;
        // A level, or a number of the day's room commits.
        int32_t param1 = 0;
    };

    // One popup rule; any one condition triggers it.
    struct PopupData {
        PopupType type = PopupType::LevelUp;
        std::vector<Condition> _conditions;
        int32_t priority = 0;
        // No queueing before it; the minimum date means no wait.
        DateTime nextPopupTime;
    };

    static constexpr int32_t kLevelUpPriority = -2;
    static constexpr int32_t kDailyAwardPriority = -3;
    static constexpr int32_t kPigBankPriority = -2;
    static constexpr int32_t kDiscountPriority = -1;
    static constexpr int32_t kPromotionPackPriority = 0;

    std::vector<PopupData> _popupCfgs;
    // Cleared by the piggy-bank activity and the room page so that the piggy bank may queue again.
    bool HasTryPopPigBank = false;

    // The member name of a kind, as the stored-settings keys use it.
    static std::string TypeName(PopupType type);

    void Init() override;
    void Release() override;
    void OnGameResReady() override;

    bool CanPopUp(const PopupData& rule) const;
    // Postpones the first rule of the kind until `dateTime`; a kind without a rule changes nothing.
    void SetNextPopupTime(PopupType type, const DateTime& dateTime);
    void ClearPopupIntervalTime();
    void Finished(PopupType type);
    bool HasFinished(PopupType type) const;

    // One-shot triggers.
    void TryPopupDailyAward();
    void TryPopupPigBank();
    void TryPopupDiscountUI();
    void TryPopupConditionalPromotionPack();
    void TryPopupActivityPromotionPack();

    void _OnLevelUp(uint32_t level);
    void OnRoomCommit();

    static PopupData _Gen(const TablePopUP& row);
    static std::vector<Condition> _GenCondition(const std::string& text, Frenquency frenquency);
    // The rules, in order, with a condition of exactly this frequency, event and value.
    std::vector<const PopupData*> _GetMeetCondition(Frenquency frenquency, EventType type,
                                                    int32_t value) const;

private:
    static std::string _LastTimeKey(PopupType type) { return "PopupLastTime_" + TypeName(type); }
    static std::string _HasDoneKey(PopupType type) { return "PopupHasDone_" + TypeName(type); }
    static DateTime _StoredNextPopupTime(PopupType type);
    // Queues every rule that matches and may queue, with the given level.
    void _AddMatching(Frenquency frenquency, EventType type, int32_t value, uint32_t level);

    engine::EventToken _levelUpToken;
    engine::EventToken _roomCommitToken;
    bool _hasTryPopDailyAward = false;
    bool _hasTryPopDiscount = false;
};

ENGINE_TYPE_NAME(PopupSubSystem, "PopupSubSystem")
