/*
 * Ties the JSON names of the game progress record to its fields. Rows with a setter are single
 * values, which Clear resets through that setter; the three map rows have none because
 * StorageDictionary marks its own changes. A row's text must stay as it is for old saves to load,
 * while the C++ names beside it are not stored.
 */
#include "net/save/StorageCommonData.h"

using Self = StorageCommonData;

const MirelSDK::StorageMemberTable<StorageCommonData>& StorageCommonData::Table() {
    // Row order is the member order of the written JSON, so moving a row changes the text but not
    // how it loads, since loading goes by name.
    static const MirelSDK::StorageMemberTable<Self> table{
        {"id", &Self::id, &Self::Id},
        {"level", &Self::level, &Self::Level},
        {"cash", &Self::cash, &Self::Cash},
        {"coin", &Self::coin, &Self::Coin},
        {"goods", &Self::goods},
        {"life", &Self::life, &Self::Life},
        {"infiniteLifeStartTime", &Self::infiniteLifeStartTime, &Self::InfiniteLifeStartTime},
        {"infiniteLifeTimeSpan", &Self::infiniteLifeTimeSpan, &Self::InfiniteLifeTimeSpan},
        {"countDownTime", &Self::countDownTime, &Self::CountDownTime},
        {"maxChapter", &Self::maxChapter, &Self::MaxChapter},
        {"hasFirstLead", &Self::hasFirstLead, &Self::HasFirstLead},
        {"enterRoomTime", &Self::enterRoomTime},
        {"itemChangeTime", &Self::itemChangeTime},
        {"likeUs", &Self::likeUs, &Self::LikeUs},
        {"rateUs", &Self::rateUs, &Self::RateUs},
        {"connectFacebook", &Self::connectFacebook, &Self::ConnectFacebook},
        {"acceptPrivacy", &Self::acceptPrivacy, &Self::AcceptPrivacy},
        {"interstialLastShowDay", &Self::interstialLastShowDay, &Self::InterstialLastShowDay},
        {"interstitialTodayCounter", &Self::interstitialTodayCounter, &Self::InterstitialTodayCounter},
        {"rewardLastShowDay", &Self::rewardLastShowDay, &Self::RewardLastShowDay},
        {"rewardTodayCounter", &Self::rewardTodayCounter, &Self::RewardTodayCounter},
        {"starterPackShowTime", &Self::starterPackShowTime, &Self::StarterPackShowTime},
        {"shouldShowStarterPack", &Self::shouldShowStarterPack, &Self::ShouldShowStarterPack},
    };
    return table;
}
