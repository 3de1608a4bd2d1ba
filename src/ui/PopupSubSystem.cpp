/*
 * Turns game events and direct calls into entries of the UIPopupManager queue. OnGameResReady
 * builds the rules from the popup table; the callbacks hooked up in Init then look for rules
 * matching a new level or today's room count, and CanPopUp has the last word on each. The TryPopup
 * methods bypass the rules and rely on their own flags and on the hooks in Global. Postponements
 * live both in the rules and in the stored settings, done flags only in the settings.
 */
#include "ui/PopupSubSystem.h"

#include <algorithm>
#include <optional>

#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TablePopUP.h"
#include "framework/DebugUtil.h"
#include "framework/text/DateTimeFormat.h"
#include "framework/text/DotNetFormat.h"
#include "framework/text/StringSplit.h"
#include "framework/utils/StringUtils.h"
#include "game/RoomManager.h"
#include "game/commands/ServerCMD.h"
#include "game/player/UserData.h"
#include "home/home_common.pb.h"
#include "net/account/AccountManager.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "ui/common/Global.h"
#include "ui/popup/UIPopupManager.h"

namespace {

using PopupType = PopupSubSystem::PopupType;
using PackType = PromotionPack::PackType;

bool HasBindFacebook() {
    return MirelSDK::AccountManager::Instance()->HasBindFacebook();
}

// The save's common record; null before the save is ready.
const StorageCommonData* CommonData() {
    const auto storage = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>();
    return storage ? &storage->CommonData() : nullptr;
}

PopupType KindOf(const std::string& category) {
    if (category == "BindFB") return PopupType::BindFacebook;
    if (category == "RateUS") return PopupType::RateUs;
    if (category == "LikeUS") return PopupType::LikeUs;
    // Any other category becomes LevelUp, a kind for which CanPopUp checks nothing but the time.
    return PopupType::LevelUp;
}

// The promotion type is given only for promotion packs; the other kinds pass the default along.
void Queue(PopupType type, uint32_t level, int32_t priority, PackType promotionType = PackType::Conditional) {
    UIPopupManager::Instance()->Add(type, level, priority, promotionType);
}

}  // namespace

std::string PopupSubSystem::TypeName(PopupType type) {
    // The order must follow the values of PopupType. The names are part of the settings keys, so
    // changing one loses the times and done flags stored under it. A value past the end gives its
    // number, such as "9".
    static const char* const kNames[] = {"LevelUp",      "LikeUs",     "RateUs",
                                         "BindFacebook", "DailyAward", "PigBankNotice",
                                         "PigBankMain",  "DiscountUI", "PromotionPack"};
    const auto index = static_cast<size_t>(type);
    return index < std::size(kNames) ? kNames[index] : std::to_string(index);
}

void PopupSubSystem::Init() {
    // UserData and RoomManager must be registered before this runs, or their events are never
    // heard here. Both callbacks hold this object, which is why Release has to remove them.
    if (UserData* user = GlobalSystem<UserData>::Instance) {
        _levelUpToken = user->RegisterLevelUp([this](uint32_t level) { _OnLevelUp(level); });
    }
    if (RoomManager* rooms = GlobalSystem<RoomManager>::Instance) {
        _roomCommitToken = rooms->AddOnRoomCommit([this] { OnRoomCommit(); });
    }
}

void PopupSubSystem::Release() {
    if (UserData* user = GlobalSystem<UserData>::Instance) user->UnRegisterLevelUp(_levelUpToken);
    if (RoomManager* rooms = GlobalSystem<RoomManager>::Instance) rooms->RemoveOnRoomCommit(_roomCommitToken);
}

void PopupSubSystem::OnGameResReady() {
    for (const TablePopUP& row : MirelSDK::TableManager::Instance()->GetTable<TablePopUP>()) {
        // Table order is kept; it decides the order of queueing and which rule of a kind
        // SetNextPopupTime finds.
        _popupCfgs.push_back(_Gen(row));
    }
}

// Rules.

PopupSubSystem::PopupData PopupSubSystem::_Gen(const TablePopUP& row) {
    PopupData rule;
    rule.type = KindOf(row.Category);
    rule.priority = row.Priority;
    // Read back from the settings so that a postponement outlasts a restart.
    rule.nextPopupTime = _StoredNextPopupTime(rule.type);
    if (!row.Always.empty()) rule._conditions = _GenCondition(row.Always, Frenquency::Always);
    if (!row.Daily.empty()) {
        const std::vector<Condition> daily = _GenCondition(row.Daily, Frenquency::Daily);
        // Both columns end up in one list, and each condition remembers which column it came from.
        rule._conditions.insert(rule._conditions.end(), daily.begin(), daily.end());
    }
    return rule;
}

DateTime PopupSubSystem::_StoredNextPopupTime(PopupType type) {
    const std::string text = engine::Prefs::GetString(_LastTimeKey(type));
    if (text.empty()) return DateTime();
    const std::optional<DateTime> stored = DateTimeFormat::ParseUniversalSortable(text);
    if (!stored) {
        // Not a time this client wrote: no wait, rather than no start.
        engine::Log::Warning("PopupSubSystem: " + _LastTimeKey(type) + " is no time: " + text);
        return DateTime();
    }
    // CanPopUp compares with the local clock, so the stored UTC instant is converted: 10:00 UTC
    // becomes 12:00 in a zone two hours ahead.
    return stored->ToLocalTime();
}

std::vector<PopupSubSystem::Condition> PopupSubSystem::_GenCondition(const std::string& text,
                                                                     Frenquency frenquency) {
    const std::vector<std::string_view> parts = StringSplit::Split(text, ',');
    std::vector<Condition> conditions;
    // An event name without a number gives no condition, so that column never triggers the rule.
    if (parts.size() < 2) return conditions;
    // "Room,3,5" gives two conditions, for the third and the fifth room commit. Any first word
    // other than "Room" makes the numbers levels.
    const EventType type = parts[0] == "Room" ? EventType::RoomCommit : EventType::LevelUp;
    for (size_t i = 1; i < parts.size(); ++i) {
        conditions.push_back({type, frenquency, StringUtils::StringToInt(parts[i])});
    }
    return conditions;
}

std::vector<const PopupSubSystem::PopupData*> PopupSubSystem::_GetMeetCondition(Frenquency frenquency,
                                                                                EventType type,
                                                                                int32_t value) const {
    std::vector<const PopupData*> rules;
    for (const PopupData& rule : _popupCfgs) {
        const bool meets = std::ranges::any_of(rule._conditions, [&](const Condition& condition) {
            // The value must be equal, not just reached: a condition for level 5 is met at 5 and
            // no longer at 6.
            return condition.frenquency == frenquency && condition.type == type && condition.param1 == value;
        });
        // A rule is added once even if several of its conditions match. The pointers lead into
        // _popupCfgs and hold only while that vector is unchanged.
        if (meets) rules.push_back(&rule);
    }
    return rules;
}

bool PopupSubSystem::CanPopUp(const PopupData& rule) const {
    if (rule.nextPopupTime > DateTime::Now()) return false;
    // Null before the save is ready; then only the done flag in the settings can tell that rating
    // or liking is over.
    const StorageCommonData* common = CommonData();
    switch (rule.type) {
        case PopupType::BindFacebook:
            return !HasBindFacebook();
        case PopupType::RateUs:
            return !HasFinished(PopupType::RateUs) && !(common && common->RateUs());
        case PopupType::LikeUs:
            // Liking is offered only once Facebook is bound, the opposite of the binding popup, so
            // the two are never allowed at the same time.
            return HasBindFacebook() && !HasFinished(PopupType::LikeUs) && !(common && common->LikeUs());
        default:
            return true;
    }
}

// Reactions.

void PopupSubSystem::_AddMatching(Frenquency frenquency, EventType type, int32_t value, uint32_t level) {
    for (const PopupData* rule : _GetMeetCondition(frenquency, type, value)) {
        if (CanPopUp(*rule)) Queue(rule->type, level, rule->priority);
    }
}

void PopupSubSystem::_OnLevelUp(uint32_t level) {
    // Level-ups consult only conditions from the Always column, and room commits below only those
    // from the Daily column.
    _AddMatching(Frenquency::Always, EventType::LevelUp, static_cast<int32_t>(level), level);
    // Queued on every level-up, whether or not a rule matched, and without asking CanPopUp.
    Queue(PopupType::LevelUp, level, kLevelUpPriority);
}

void PopupSubSystem::OnRoomCommit() {
    const RoomManager* rooms = GlobalSystem<RoomManager>::Instance;
    if (!rooms) return;
    _AddMatching(Frenquency::Daily, EventType::RoomCommit,
                 static_cast<int32_t>(rooms->GetClientTodayCommitRoomCount()), 0);
}

// Postponements and done flags.

void PopupSubSystem::SetNextPopupTime(PopupType type, const DateTime& dateTime) {
    const auto rule = std::ranges::find(_popupCfgs, type, &PopupData::type);
    if (rule == _popupCfgs.end()) return;
    // Changed in memory as well as in the settings, since the rules read the stored time only when
    // they are built.
    rule->nextPopupTime = dateTime;
    // The UTC instant, so that the time reads back the same in any zone.
    engine::Prefs::SetString(_LastTimeKey(type), DotNetFormat::FormatDateTime(
                                                     Culture::Invariant(), dateTime.ToUniversalTime(), "u"));
    engine::Prefs::Save();
}

void PopupSubSystem::ClearPopupIntervalTime() {
    // Reaches only kinds that have a rule; the done flags stay as they are.
    for (PopupData& rule : _popupCfgs) {
        engine::Prefs::DeleteKey(_LastTimeKey(rule.type));
        rule.nextPopupTime = DateTime();
    }
    engine::Prefs::Save();
}

void PopupSubSystem::Finished(PopupType type) {
    // Only the first call for a kind is logged, so this check must come before the flag is
    // written.
    if (!HasFinished(type))
        MirelSDK::DebugUtil::Log("{0}.Finish type : {1}", "PopupSubSystem", TypeName(type));
    engine::Prefs::SetInt(_HasDoneKey(type), 1);
    engine::Prefs::Save();
}

bool PopupSubSystem::HasFinished(PopupType type) const {
    return engine::Prefs::GetInt(_HasDoneKey(type)) != 0;
}

// One-shot triggers.

void PopupSubSystem::TryPopupDailyAward() {
    if (_hasTryPopDailyAward) return;
    // Set before the request goes out, so a second call while the answer is pending sends nothing.
    // A failed request isn't repeated either, as nothing clears the flag.
    _hasTryPopDailyAward = true;
    // The callback captures nothing from this object and reaches what it needs through globals, so
    // it doesn't matter how late the answer comes.
    ServerCMD::RequestDailyAward([](bool success, const std::shared_ptr<DailyBonusInfo>& info) {
        GlobalHooks& hooks = Global::Hooks();
        if (success && info && !info->is_claimed() && info->bonus_items_size() > 0) {
            // The award details are handed over before the popup is queued, so they are in place
            // when it opens.
            if (hooks.dailyAwardInfo) hooks.dailyAwardInfo(info);
            Queue(PopupType::DailyAward, 0, kDailyAwardPriority);
        }
        // Runs after every answer, failed or already claimed included, so the promotion pack is
        // considered after the daily award.
        if (hooks.popupOffers) hooks.popupOffers->TryPopupPromotionPack();
    });
}

void PopupSubSystem::TryPopupPigBank() {
    const std::shared_ptr<PopupOffers>& offers = Global::Hooks().popupOffers;
    const std::optional<PopupOffers::PigBank> bank = offers ? offers->GetPigBank() : std::nullopt;
    // The flag is set only further down, when something is really queued; a call that comes before
    // the bank is ready leaves later calls free to try again.
    if (!bank || !bank->IsReady || HasTryPopPigBank) return;
    // In the Show state the level limit must be finished as well; other states skip that test.
    if (bank->State == PopupOffers::ActivityState::Show && !bank->IsNowLevelLimiFinish) return;
    HasTryPopPigBank = true;
    // An empty bank gets the notice, one with any value the main window.
    Queue(bank->NowPigValue != 0 ? PopupType::PigBankMain : PopupType::PigBankNotice, 0, kPigBankPriority);
}

void PopupSubSystem::TryPopupDiscountUI() {
    const std::shared_ptr<PopupOffers>& offers = Global::Hooks().popupOffers;
    // Outside the discount time the flag stays unset, so a later call can still queue the popup.
    if (!offers || !offers->IsInDiscountTime() || _hasTryPopDiscount) return;
    _hasTryPopDiscount = true;
    Queue(PopupType::DiscountUI, 0, kDiscountPriority);
}

void PopupSubSystem::TryPopupConditionalPromotionPack() {
    // No flag is kept for either kind of promotion pack, so each call adds an entry; the pack type
    // tells the two apart in the queue.
    Queue(PopupType::PromotionPack, 0, kPromotionPackPriority, PackType::Conditional);
}

void PopupSubSystem::TryPopupActivityPromotionPack() {
    Queue(PopupType::PromotionPack, 0, kPromotionPackPriority, PackType::Activity);
}
