/*
 * Stores who the player is, what device they use and what revenue they brought, as one record of
 * the save. Reads go straight to the fields; writes go through Assign with a choice between only
 * counting the change and also asking for a save in the next frame. The `abtests` map reports its
 * own changes. A new plain value takes a field with its default, a getter, a setter and a row in
 * the table of StorageCommon.cpp, without which it is neither saved nor loaded.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/save/StorageDictionary.h"
#include "net/save/StorageRecord.h"

namespace MirelSDK {

// The account and device record of the save. Every text starts empty (not null), every number at 0.
// Setters of the player id, device id, e-mail, Facebook id, revenue counters and adjust id mark and force;
// the others mark; `abtests` marks without forcing.
class StorageCommon : public StorageRecord<StorageCommon> {
public:
    // The save document uses this bare name, without the namespace, as the record's key; changing
    // it would cut the record off from its member in existing saves.
    static constexpr const char* kTypeName = "StorageCommon";

    uint64_t PlayerId() const { return playerId; }
    void PlayerId(uint64_t value) { Assign(playerId, value, OnChange::MarkAndForce); }
    // Refers to the field itself, so a later setter call or load changes what the caller sees;
    // copy it to keep the old value.
    const StorageText& DeviceId() const { return deviceId; }
    // Taking the text by value lets one setter accept a text, "" or std::nullopt, and the move
    // spares a second copy.
    void DeviceId(StorageText value) { Assign(deviceId, std::move(value), OnChange::MarkAndForce); }
    const StorageText& Email() const { return email; }
    void Email(StorageText value) { Assign(email, std::move(value), OnChange::MarkAndForce); }
    const StorageText& FacebookId() const { return facebookId; }
    void FacebookId(StorageText value) { Assign(facebookId, std::move(value), OnChange::MarkAndForce); }
    const StorageText& FacebookName() const { return facebookName; }
    // Mark without force raises the local version but requests no save, so the new value stays in
    // memory until some save runs.
    void FacebookName(StorageText value) { Assign(facebookName, std::move(value), OnChange::Mark); }
    const StorageText& FacebookEmail() const { return facebookEmail; }
    void FacebookEmail(StorageText value) { Assign(facebookEmail, std::move(value), OnChange::Mark); }
    const StorageText& Name() const { return name; }
    void Name(StorageText value) { Assign(name, std::move(value), OnChange::Mark); }
    // Count, cents and time are set separately; no setter updates the others, so the caller keeps
    // the three in step.
    uint32_t RevenueCount() const { return revenueCount; }
    void RevenueCount(uint32_t value) { Assign(revenueCount, value, OnChange::MarkAndForce); }
    uint64_t RevenueUSDCents() const { return revenueUSDCents; }
    void RevenueUSDCents(uint64_t value) { Assign(revenueUSDCents, value, OnChange::MarkAndForce); }
    uint64_t LastRevenueTime() const { return lastRevenueTime; }
    void LastRevenueTime(uint64_t value) { Assign(lastRevenueTime, value, OnChange::MarkAndForce); }
    uint64_t InstalledAt() const { return installedAt; }
    void InstalledAt(uint64_t value) { Assign(installedAt, value, OnChange::Mark); }
    uint64_t UpdatedAt() const { return updatedAt; }
    // Counts as a change. Stamping a save through this setter would raise the local version, which
    // StampUpdatedAt avoids by writing the field directly.
    void UpdatedAt(uint64_t value) { Assign(updatedAt, value, OnChange::Mark); }
    // The local save's own time stamp (UTC milliseconds), not counted as a change.
    void StampUpdatedAt(uint64_t utcMillis) { updatedAt = utcMillis; }
    const StorageText& AdjustId() const { return adjustId; }
    void AdjustId(StorageText value) { Assign(adjustId, std::move(value), OnChange::MarkAndForce); }
    const StorageText& Adid() const { return adid; }
    void Adid(StorageText value) { Assign(adid, std::move(value), OnChange::Mark); }
    const StorageText& Idfa() const { return idfa; }
    void Idfa(StorageText value) { Assign(idfa, std::move(value), OnChange::Mark); }
    const StorageText& Idfv() const { return idfv; }
    void Idfv(StorageText value) { Assign(idfv, std::move(value), OnChange::Mark); }
    const StorageText& Gaid() const { return gaid; }
    void Gaid(StorageText value) { Assign(gaid, std::move(value), OnChange::Mark); }
    int32_t Platform() const { return platform; }
    void Platform(int32_t value) { Assign(platform, value, OnChange::Mark); }
    const StorageText& Locale() const { return locale; }
    void Locale(StorageText value) { Assign(locale, std::move(value), OnChange::Mark); }
    const StorageText& OrigLocale() const { return origLocale; }
    void OrigLocale(StorageText value) { Assign(origLocale, std::move(value), OnChange::Mark); }
    const StorageText& Country() const { return country; }
    void Country(StorageText value) { Assign(country, std::move(value), OnChange::Mark); }
    const StorageText& Region() const { return region; }
    void Region(StorageText value) { Assign(region, std::move(value), OnChange::Mark); }
    const StorageText& TimeZone() const { return timeZone; }
    void TimeZone(StorageText value) { Assign(timeZone, std::move(value), OnChange::Mark); }
    const StorageText& ResVersion() const { return resVersion; }
    void ResVersion(StorageText value) { Assign(resVersion, std::move(value), OnChange::Mark); }
    // The table uses this same spelling as the JSON name, so altering it there would cut off
    // values already saved.
    const StorageText& NaviveVersion() const { return naviveVersion; }
    void NaviveVersion(StorageText value) { Assign(naviveVersion, std::move(value), OnChange::Mark); }
    const StorageText& DeviceModel() const { return deviceModel; }
    void DeviceModel(StorageText value) { Assign(deviceModel, std::move(value), OnChange::Mark); }
    const StorageText& DeviceType() const { return deviceType; }
    void DeviceType(StorageText value) { Assign(deviceType, std::move(value), OnChange::Mark); }
    const StorageText& DeviceMemory() const { return deviceMemory; }
    void DeviceMemory(StorageText value) { Assign(deviceMemory, std::move(value), OnChange::Mark); }
    const StorageText& InviteCode() const { return inviteCode; }
    void InviteCode(StorageText value) { Assign(inviteCode, std::move(value), OnChange::Mark); }
    const StorageDictionary<std::string, std::string>& Abtests() const { return abtests; }
    // For edits in place: Add, Set, Remove and Clear do their own marking. Setting "a" to "1"
    // twice marks once, since the second call finds the value present.
    StorageDictionary<std::string, std::string>& Abtests() { return abtests; }
    const StorageText& FirebaseInstanceId() const { return firebaseInstanceId; }
    void FirebaseInstanceId(StorageText value) {
        Assign(firebaseInstanceId, std::move(value), OnChange::Mark);
    }

    // As a static member it may take pointers to the private fields below, which outside code
    // cannot.
    static const StorageMemberTable<StorageCommon>& Table();

private:
    // Uses the full 64-bit range: an id such as 9007199254740993 (2^53 + 1) survives the save
    // document, though a double could not hold it.
    uint64_t playerId = 0;
    // Present but empty, so the local form writes ""; a null text would be left out there and
    // written as null in the server form.
    StorageText deviceId = std::string();
    StorageText email = std::string();
    StorageText facebookId = std::string();
    StorageText facebookName = std::string();
    StorageText facebookEmail = std::string();
    StorageText name = std::string();
    uint32_t revenueCount = 0;
    uint64_t revenueUSDCents = 0;
    uint64_t lastRevenueTime = 0;
    uint64_t installedAt = 0;
    uint64_t updatedAt = 0;
    StorageText adjustId = std::string();
    StorageText adid = std::string();
    StorageText idfa = std::string();
    StorageText idfv = std::string();
    StorageText gaid = std::string();
    int32_t platform = 0;
    StorageText locale = std::string();
    StorageText origLocale = std::string();
    StorageText country = std::string();
    StorageText region = std::string();
    StorageText timeZone = std::string();
    StorageText resVersion = std::string();
    StorageText naviveVersion = std::string();
    StorageText deviceModel = std::string();
    StorageText deviceType = std::string();
    StorageText deviceMemory = std::string();
    StorageText inviteCode = std::string();
    // False means changes to the map are counted without forcing a save.
    StorageDictionary<std::string, std::string> abtests{false};
    StorageText firebaseInstanceId = std::string();
};

}  // namespace MirelSDK
