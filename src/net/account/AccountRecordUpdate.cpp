/*
 * Copies the facts of a login or bind reply into the save's account record. A login takes over the
 * player id and any non-empty Facebook field; the remaining texts, and all fields of a bind, are
 * filled only where the record has none. The A/B tests are compared first and replaced as a whole
 * only when they differ, which the result tells the caller.
 */
#include "net/account/AccountRecordUpdate.h"

#include <algorithm>
#include <map>
#include <vector>

#include "net/save/StorageCommon.h"

namespace MirelSDK {

namespace {

using Getter = const StorageText& (StorageCommon::*)() const;
using Setter = void (StorageCommon::*)(StorageText);

// Writes `value` when it is non-empty (a stored value is never cleared by an empty one).
void SetWhenGiven(StorageCommon& record, Setter setter, const std::string& value) {
    if (!value.empty()) (record.*setter)(value);
}

// Writes `value` when it is non-empty and the record has none yet.
void FillWhenEmpty(StorageCommon& record, Getter getter, Setter setter, const std::string& value) {
    if (IsNullOrEmpty((record.*getter)())) SetWhenGiven(record, setter, value);
}

}  // namespace

bool AccountRecordUpdate::AfterLogin(StorageCommon& record, const SLogin& sLogin, const std::string& adid) {
    record.PlayerId(sLogin.player_id());
    SetWhenGiven(record, &StorageCommon::FacebookId, sLogin.facebook_id());
    SetWhenGiven(record, &StorageCommon::FacebookName, sLogin.facebook_name());
    SetWhenGiven(record, &StorageCommon::FacebookEmail, sLogin.facebook_email());
    // Zero stands for not set, so the timestamp of the first login stays through later ones.
    if (record.InstalledAt() == 0) record.InstalledAt(sLogin.timestamp());
    FillWhenEmpty(record, &StorageCommon::Adid, &StorageCommon::Adid, adid);
    if (sLogin.has_region()) {
        FillWhenEmpty(record, &StorageCommon::Country, &StorageCommon::Country,
                      sLogin.region().country_code());
        FillWhenEmpty(record, &StorageCommon::Region, &StorageCommon::Region, sLogin.region().region_code());
        FillWhenEmpty(record, &StorageCommon::TimeZone, &StorageCommon::TimeZone,
                      sLogin.region().time_zone());
    }
    // Compared before the clearing below, so an equal reply leaves the stored tests untouched.
    if (SameAbtests(record, sLogin)) return false;
    // The generated map does not keep the wire order: the keys go in in ordinal order.
    const std::map<std::string, std::string> replied(sLogin.abtests().begin(), sLogin.abtests().end());
    auto& abtests = record.Abtests();
    // Cleared first, so groups missing from the reply disappear: {a:1, b:2} with a reply of {a:1}
    // becomes {a:1}.
    abtests.Clear();
    for (const auto& [key, value] : replied) abtests.Add(key, value);
    return true;
}

void AccountRecordUpdate::AfterBindFacebook(StorageCommon& record, const SBindFacebook& sBindFacebook) {
    FillWhenEmpty(record, &StorageCommon::FacebookId, &StorageCommon::FacebookId,
                  sBindFacebook.facebook_id());
    FillWhenEmpty(record, &StorageCommon::FacebookName, &StorageCommon::FacebookName,
                  sBindFacebook.facebook_name());
    FillWhenEmpty(record, &StorageCommon::FacebookEmail, &StorageCommon::FacebookEmail,
                  sBindFacebook.facebook_email());
}

bool AccountRecordUpdate::SameAbtests(const StorageCommon& record, const SLogin& sLogin) {
    // Sorted copies make the order irrelevant: {b:2, a:1} equals {a:1, b:2}, while {a:1} and {a:2}
    // differ.
    const auto sortedEntries = [](const auto& map) {
        std::vector<std::pair<std::string, std::string>> entries(map.begin(), map.end());
        std::ranges::sort(entries);
        return entries;
    };
    return sortedEntries(record.Abtests()) == sortedEntries(sLogin.abtests());
}

}  // namespace MirelSDK
