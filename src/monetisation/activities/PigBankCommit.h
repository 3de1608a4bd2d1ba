#pragma once

#include <cstdint>
#include <string>

// The piggy bank's part of a room commit, for the room detail page and the commit-result panel: the value
// and activity id a commit carries, the popup re-armed by a commit that fills the bank, and the reward
// window after the commit.
class PigBankCommit {
public:
    static constexpr uint32_t kMaxAdd = 65535;

    // The value the current piggy bank's commit carries (CommitRoadOffers::PigBank::CommitValue).
    static uint32_t GetPigBankAllValue(uint32_t allItemValues);
    // The piggy activity's id; "" without one.
    static std::string GetPigBankAcitvityId();
    // The bank is full at its level (false without a piggy activity); read before the commit.
    static bool IsBankFull();
    // After the commit's reply: a bank that was not full and is now may pop once more.
    static void AfterCommit(bool wasFull);
    // The commit-result panel's reward window, shown while the activity runs.
    static void OpenRewardWindow();
};
