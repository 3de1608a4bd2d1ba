/*
 * Holds the one table that pairs each JSON member name of the account record with its field and,
 * for plain values, its setter. Writing follows the row order, loading fills the fields without
 * marking, and Clear goes through the setters, which is why those rows carry both pointers. The
 * names are the stored format: under a changed name, a saved value would be ignored and the field
 * would keep its current one.
 */
#include "net/save/StorageCommon.h"

namespace MirelSDK {

using Self = StorageCommon;

const StorageMemberTable<StorageCommon>& StorageCommon::Table() {
    // Built on the first call and shared by later ones. Each setter name also names a getter, and
    // the type the row expects picks the overload that takes a value.
    static const StorageMemberTable<Self> table{
        {"playerId", &Self::playerId, &Self::PlayerId},
        {"deviceId", &Self::deviceId, &Self::DeviceId},
        {"email", &Self::email, &Self::Email},
        {"facebookId", &Self::facebookId, &Self::FacebookId},
        {"facebookName", &Self::facebookName, &Self::FacebookName},
        {"facebookEmail", &Self::facebookEmail, &Self::FacebookEmail},
        {"name", &Self::name, &Self::Name},
        {"revenueCount", &Self::revenueCount, &Self::RevenueCount},
        {"revenueUSDCents", &Self::revenueUSDCents, &Self::RevenueUSDCents},
        {"lastRevenueTime", &Self::lastRevenueTime, &Self::LastRevenueTime},
        {"installedAt", &Self::installedAt, &Self::InstalledAt},
        {"updatedAt", &Self::updatedAt, &Self::UpdatedAt},
        {"adjustId", &Self::adjustId, &Self::AdjustId},
        {"adid", &Self::adid, &Self::Adid},
        {"idfa", &Self::idfa, &Self::Idfa},
        {"idfv", &Self::idfv, &Self::Idfv},
        {"gaid", &Self::gaid, &Self::Gaid},
        {"platform", &Self::platform, &Self::Platform},
        {"locale", &Self::locale, &Self::Locale},
        {"origLocale", &Self::origLocale, &Self::OrigLocale},
        {"country", &Self::country, &Self::Country},
        {"region", &Self::region, &Self::Region},
        {"timeZone", &Self::timeZone, &Self::TimeZone},
        {"resVersion", &Self::resVersion, &Self::ResVersion},
        {"naviveVersion", &Self::naviveVersion, &Self::NaviveVersion},
        {"deviceModel", &Self::deviceModel, &Self::DeviceModel},
        {"deviceType", &Self::deviceType, &Self::DeviceType},
        {"deviceMemory", &Self::deviceMemory, &Self::DeviceMemory},
        {"inviteCode", &Self::inviteCode, &Self::InviteCode},
        {"abtests", &Self::abtests},
        {"firebaseInstanceId", &Self::firebaseInstanceId, &Self::FirebaseInstanceId},
    };
    return table;
}

}  // namespace MirelSDK
