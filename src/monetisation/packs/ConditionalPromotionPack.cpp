/*
 * Restores a pack's trigger time and refusal from stored settings when it is built, and writes
 * each back as soon as it changes. The end time is not stored but computed from the trigger time
 * and the row's duration on each call.
 */
#include "monetisation/packs/ConditionalPromotionPack.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "framework/text/NumberParser.h"
#include "platform/prefs/Prefs.h"

// The base and the refusal are initialised before the row is moved. The key and read helpers are
// static, so they can run before the base exists.
ConditionalPromotionPack::ConditionalPromotionPack(TablePromotionPackLevel row)
    : PromotionPack(PackType::Conditional, row, StoredTriggerTime(row.id)),
      _isRefused(engine::Prefs::GetInt(RefusedKey(row.id))),
      _conditionalCfg(std::move(row)) {}

int ConditionalPromotionPack::GetDurationHour() const {
    return NumberParser::ParseInt32(_conditionalCfg.Duration).value_or(0);
}

uint64_t ConditionalPromotionPack::GetEndTime() const {
    // The clamp keeps a negative duration from wrapping in the unsigned cast. "24" adds 86,400,000
    // ms; no duration makes the end equal the start.
    return _startTime + static_cast<uint64_t>(std::max(GetDurationHour(), 0)) * kHourMs;
}

void ConditionalPromotionPack::SetStartTime(uint64_t time) {
    _startTime = time;
    engine::Prefs::SetString(TriggerTimeKey(_id), std::to_string(time));
    engine::Prefs::Save();
}

void ConditionalPromotionPack::SetRefused() {
    _isRefused = 1;
    engine::Prefs::SetInt(RefusedKey(_id), 1);
    engine::Prefs::Save();
}

uint64_t ConditionalPromotionPack::StoredTriggerTime(int id) {
    const std::string text = engine::Prefs::GetString(TriggerTimeKey(id), "0");
    uint64_t time = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), time);
    // The whole text must be digits that fit: "12x", an empty text or an overflow all give 0,
    // which HasPopup takes as not triggered.
    return error == std::errc() && end == text.data() + text.size() ? time : 0;
}

std::string ConditionalPromotionPack::TriggerTimeKey(int id) {
    return "promotionPack" + std::to_string(id) + "_TriggerTime";
}

// Both keys name values already on devices; changing their form would lose earlier triggers and
// refusals.
std::string ConditionalPromotionPack::RefusedKey(int id) {
    return "promotionPack" + std::to_string(id) + "_IsRefused";
}
