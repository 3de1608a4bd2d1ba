/*
 * Fills and queues the one shared BiEventHome that the event builders write to. A builder fills
 * its own part of that event and then calls CommitBI, which renews the game header and hands the
 * whole event to BIManager. The remaining functions turn game ids into the values that event
 * fields take, reading the catalogue and the loaded room through BIGameState and the entry counts
 * from the save.
 */
#include "analytics/BIBase.h"

#include <memory>
#include <optional>

#include "analytics/BIGameState.h"
#include "analytics/BIManager.h"
#include "assets/LocaleConfigManager.h"
#include "net/api/APIManager.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"

namespace {

// The current locale's name without "locale": "localeen" gives "en".
std::string SettingLanguage() {
    // Before the config manager exists, English stands in as the locale.
    std::string locale = LocaleConfigManager::Instance ? LocaleConfigManager::Instance->current_locale
                                                       : std::string(Locale::ENGLISH);
    const std::string word = "locale";
    // The search resumes at the same index because the erase pulls the following text down to it.
    // For "localeen" the match at 0 is erased, "en" has no further match, and the loop ends.
    for (size_t at = locale.find(word); at != std::string::npos; at = locale.find(word, at))
        locale.erase(at, word.size());
    return locale;
}

}  // namespace

BiEventHome& BIBase::biEventHome() {
    // One object serves every event, so whatever a builder does not clear is still there at the
    // next commit.
    static BiEventHome s_biEventHome;
    return s_biEventHome;
}

void BIBase::CommitBI(const std::string&, int32_t, const std::string&) {
    // The header must be renewed before SendEvent, which serializes the event during the call; the
    // shared object may be refilled once it returns.
    SetDataBICommon();
    MirelSDK::BIManager::Instance()->SendEvent(biEventHome());
}

void BIBase::SetDataBICommon() {
    const BIGameState::Player player = BIGameState::ReadPlayer();
    BiEventHome::Common& common = *biEventHome().mutable_common();
    // Clears only the header; the part the builder has just filled stays.
    common.Clear();
    common.set_level(player.level);
    common.set_exp(player.exp);
    common.set_name(player.name);
    common.set_gem(static_cast<uint64_t>(player.gem));
    common.set_cash(static_cast<uint64_t>(player.cash));
    common.set_energy(static_cast<uint64_t>(player.energy));
    common.set_average_rating(player.averageRating);
    common.set_max_room_rating(player.maxScore);
    common.set_complete_room(static_cast<uint32_t>(BIGameState::CommittedRoomCount()));
    common.set_setting_language(SettingLanguage());
    common.set_friend_count_facebook(0);
    common.set_friend_count_game(0);
    common.set_offline(!MirelSDK::APIManager::Instance()->HasNetwork());
}

// Maps a catalogue type id to the analytics enum: 100105 gives SOFA, while an id without a case,
// such as 100103, gives NONE.
BiEventHome::FurnitureType BIBase::GetFunitureType(int32_t typeId) {
    switch (typeId) {
        case 100102:
            return BiEventHome::FURNITURE_TYPE_ARM_CHAIR;
        case 100105:
            return BiEventHome::FURNITURE_TYPE_SOFA;
        case 100108:
            return BiEventHome::FURNITURE_TYPE_BENCHS;
        case 100109:
            return BiEventHome::FURNITURE_TYPE_OTTOMAN;
        case 100201:
            return BiEventHome::FURNITURE_TYPE_ACCENT_TABLE;
        case 100202:
            return BiEventHome::FURNITURE_TYPE_BEDSIDE_TABLE;
        case 100203:
            return BiEventHome::FURNITURE_TYPE_COCKTAIL_TABLES;
        case 100303:
            return BiEventHome::FURNITURE_TYPE_SIDEBOARD;
        case 100401:
            return BiEventHome::FURNITURE_TYPE_BED;
        case 100501:
            return BiEventHome::FURNITURE_TYPE_RUG;
        case 100602:
            return BiEventHome::FURNITURE_TYPE_TABLE_LAMP;
        case 100603:
            return BiEventHome::FURNITURE_TYPE_CEILING_LAMP;
        case 100701:
            return BiEventHome::FURNITURE_TYPE_FLOOR_PLANTS;
        case 100702:
            return BiEventHome::FURNITURE_TYPE_TABLE_ART;
        case 100703:
            return BiEventHome::FURNITURE_TYPE_WALL_ART;
        case 100704:
            return BiEventHome::FURNITURE_TYPE_FLOOR_DECOR;
        default:
            return BiEventHome::FURNITURE_TYPE_NONE;
    }
}

BiEventHome::FurnitureType BIBase::FunitureTypeByItemId(int32_t itemId) {
    // Two look-ups in a row, item to type and type to enum. NONE can therefore mean an unknown
    // item or a known item whose type has no case above.
    const std::optional<int32_t> itemType = BIGameState::ItemType(itemId);
    return itemType ? GetFunitureType(*itemType) : BiEventHome::FURNITURE_TYPE_NONE;
}

BiEventHome::Item BIBase::GetBiItemType(int32_t itemId) {
    switch (itemId) {
        case 1001:
            return BiEventHome::ITEM_ENERGY;
        case 1002:
            return BiEventHome::ITEM_CASH;
        case 1003:
            return BiEventHome::ITEM_GEM;
        default:
            return BiEventHome::ITEM_DECOR;
    }
}

std::string BIBase::GetNodeType(int32_t nodeId) {
    const std::optional<int32_t> nodeType = BIGameState::NodeType(nodeId);
    // An empty optional equals no number, so a missing node fails both tests and gets the empty
    // text, as does a type other than 1 or 2.
    if (nodeType == 1) return "mandatory";
    if (nodeType == 2) return "optional";
    return "";
}

int32_t BIBase::GetRoomEnterIndex(int32_t roomId) {
    const std::shared_ptr<StorageDomora> save =
        MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>();
    if (!save) return 0;
    // The save keys rooms by decimal text, so room 12 is looked up as "12". A null pointer means
    // there is no entry.
    const int32_t* index = save->Bi().DicEnterRoomIndex().Find(std::to_string(roomId));
    return index ? *index : 0;
}
