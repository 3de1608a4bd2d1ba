/*
 * Carries the player's progress, balances, prompt flags and daily counters as one save record.
 * Setters replace whole values and the three maps are edited in place; either way a change asks
 * for a save in the next frame. The setters tie no value to another, such as a counter to its day
 * or a time span to its start, so that is left to the callers. A field needs its row in
 * StorageCommonData.cpp to be stored.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/save/StorageDictionary.h"
#include "net/save/StorageRecord.h"

// Game progress and prompt flags of the save. Every setter marks and forces; the three maps force too.
// The three day and time texts start null.
class StorageCommonData : public MirelSDK::StorageRecord<StorageCommonData> {
public:
    // Serves as the record's key in the save document, so it must match the name in saves already
    // written.
    static constexpr const char* kTypeName = "StorageCommonData";

    int32_t Id() const { return id; }
    void Id(int32_t value) { Assign(id, value, OnChange::MarkAndForce); }
    int32_t Level() const { return level; }
    void Level(int32_t value) { Assign(level, value, OnChange::MarkAndForce); }
    int32_t Cash() const { return cash; }
    // Takes the new total, not a difference: with 100 held, a gain of 20 is Cash(Cash() + 20).
    void Cash(int32_t value) { Assign(cash, value, OnChange::MarkAndForce); }
    int32_t Coin() const { return coin; }
    void Coin(int32_t value) { Assign(coin, value, OnChange::MarkAndForce); }
    const MirelSDK::StorageDictionary<std::string, int32_t>& Goods() const { return goods; }
    // Indexing only reads and throws for an absent key, so entries are not added with [] as in
    // std::map. To add 2 to an item, read it with Find, take null as 0 and call Set: 3 becomes 5,
    // an absent item becomes 2.
    MirelSDK::StorageDictionary<std::string, int32_t>& Goods() { return goods; }
    int32_t Life() const { return life; }
    void Life(int32_t value) { Assign(life, value, OnChange::MarkAndForce); }
    int32_t InfiniteLifeStartTime() const { return infiniteLifeStartTime; }
    void InfiniteLifeStartTime(int32_t value) {
        Assign(infiniteLifeStartTime, value, OnChange::MarkAndForce);
    }
    int32_t InfiniteLifeTimeSpan() const { return infiniteLifeTimeSpan; }
    void InfiniteLifeTimeSpan(int32_t value) { Assign(infiniteLifeTimeSpan, value, OnChange::MarkAndForce); }
    int32_t CountDownTime() const { return countDownTime; }
    void CountDownTime(int32_t value) { Assign(countDownTime, value, OnChange::MarkAndForce); }
    int32_t MaxChapter() const { return maxChapter; }
    void MaxChapter(int32_t value) { Assign(maxChapter, value, OnChange::MarkAndForce); }
    // A number despite the flag-like name: it starts at 0 and is written as an integer, so making
    // it a bool would change the saved form.
    int32_t HasFirstLead() const { return hasFirstLead; }
    void HasFirstLead(int32_t value) { Assign(hasFirstLead, value, OnChange::MarkAndForce); }
    const MirelSDK::StorageDictionary<std::string, int32_t>& EnterRoomTime() const { return enterRoomTime; }
    MirelSDK::StorageDictionary<std::string, int32_t>& EnterRoomTime() { return enterRoomTime; }
    const MirelSDK::StorageDictionary<std::string, int32_t>& ItemChangeTime() const { return itemChangeTime; }
    MirelSDK::StorageDictionary<std::string, int32_t>& ItemChangeTime() { return itemChangeTime; }
    bool LikeUs() const { return likeUs; }
    void LikeUs(bool value) { Assign(likeUs, value, OnChange::MarkAndForce); }
    bool RateUs() const { return rateUs; }
    void RateUs(bool value) { Assign(rateUs, value, OnChange::MarkAndForce); }
    bool ConnectFacebook() const { return connectFacebook; }
    void ConnectFacebook(bool value) { Assign(connectFacebook, value, OnChange::MarkAndForce); }
    bool AcceptPrivacy() const { return acceptPrivacy; }
    void AcceptPrivacy(bool value) { Assign(acceptPrivacy, value, OnChange::MarkAndForce); }
    // Null until first set or loaded, but "" after Clear, so a test for no day must accept both,
    // as IsNullOrEmpty does.
    const MirelSDK::StorageText& InterstialLastShowDay() const { return interstialLastShowDay; }
    void InterstialLastShowDay(MirelSDK::StorageText value) {
        Assign(interstialLastShowDay, std::move(value), OnChange::MarkAndForce);
    }
    int32_t InterstitialTodayCounter() const { return interstitialTodayCounter; }
    // Nothing here resets the count when the stored day changes; the caller updates both.
    void InterstitialTodayCounter(int32_t value) {
        Assign(interstitialTodayCounter, value, OnChange::MarkAndForce);
    }
    const MirelSDK::StorageText& RewardLastShowDay() const { return rewardLastShowDay; }
    void RewardLastShowDay(MirelSDK::StorageText value) {
        Assign(rewardLastShowDay, std::move(value), OnChange::MarkAndForce);
    }
    int32_t RewardTodayCounter() const { return rewardTodayCounter; }
    void RewardTodayCounter(int32_t value) { Assign(rewardTodayCounter, value, OnChange::MarkAndForce); }
    const MirelSDK::StorageText& StarterPackShowTime() const { return starterPackShowTime; }
    void StarterPackShowTime(MirelSDK::StorageText value) {
        Assign(starterPackShowTime, std::move(value), OnChange::MarkAndForce);
    }
    // Also an integer, with 0 as both the initial and the cleared value.
    int32_t ShouldShowStarterPack() const { return shouldShowStarterPack; }
    void ShouldShowStarterPack(int32_t value) {
        Assign(shouldShowStarterPack, value, OnChange::MarkAndForce);
    }

    static const MirelSDK::StorageMemberTable<StorageCommonData>& Table();

private:
    int32_t id = 0;
    int32_t level = 0;
    int32_t cash = 0;
    int32_t coin = 0;
    // True is the map's SyncForce: each counted change asks for a save in the next frame.
    MirelSDK::StorageDictionary<std::string, int32_t> goods{true};
    int32_t life = 0;
    int32_t infiniteLifeStartTime = 0;
    int32_t infiniteLifeTimeSpan = 0;
    int32_t countDownTime = 0;
    int32_t maxChapter = 0;
    int32_t hasFirstLead = 0;
    MirelSDK::StorageDictionary<std::string, int32_t> enterRoomTime{true};
    MirelSDK::StorageDictionary<std::string, int32_t> itemChangeTime{true};
    bool likeUs = false;
    bool rateUs = false;
    bool connectFacebook = false;
    bool acceptPrivacy = false;
    // Has no initialiser, so it starts null and the local form omits it until it holds a text.
    MirelSDK::StorageText interstialLastShowDay;
    int32_t interstitialTodayCounter = 0;
    MirelSDK::StorageText rewardLastShowDay;
    int32_t rewardTodayCounter = 0;
    MirelSDK::StorageText starterPackShowTime;
    int32_t shouldShowStarterPack = 0;
};
