#pragma once

namespace Mirelkit {

// The plug-in layer's vocabulary: service kinds, error codes, login states, permissions, message and ad
// types, and the configuration keys of the plug-in records.
struct Constants {
    // Service kinds.
    static constexpr int kUnknownService = 0;
    static constexpr int kOSUtilService = 1;
    static constexpr int kPayService = 2;
    static constexpr int kUserLoginService = 3;
    static constexpr int kAdsService = 4;
    static constexpr int kDataStatService = 5;
    static constexpr int kLogService = 6;

    // Error codes of SDKError.err.
    static constexpr int kErrorSuccess = 0;
    static constexpr int kErrorHasInProgress = 1;
    static constexpr int kErrorNetworkError = 2;
    static constexpr int kErrorUserCanceled = 3;
    static constexpr int kErrorParameterError = 4;
    static constexpr int kErrorUnknown = 5;
    static constexpr int kErrorPluginMalformed = 6;
    static constexpr int kErrorNotSupported = 7;
    static constexpr int kErrorChannelError = 8;
    static constexpr int kErrorNotInitialize = 9;
    static constexpr int kErrorNotLogin = 10;
    static constexpr int kErrorTokenExpired = 11;
    static constexpr int kErrorTargetNotFound = 12;
    static constexpr int kErrorDelayed = 13;
    static constexpr int kErrorNotReady = 14;

    // Login states of UserInfo.status.
    static constexpr int kLoginStatusNotLogin = 0;
    static constexpr int kLoginStatusGuestLogin = 1;
    static constexpr int kLoginStatusUserLogin = 2;
    static constexpr int kLoginStatusUnknown = 3;

    // Permission numbers of IUserLogin.Login.
    static constexpr int kUserPermissionLoginToken = 1;
    static constexpr int kUserPermissionBasicInfo = 2;
    static constexpr int kUserPermissionPublish = 3;
    static constexpr int kUserPermissionFriendList = 4;

    // Product types.
    static constexpr int kProductTypeSubscript = 1;
    static constexpr int kProductTypeConsume = 2;
    static constexpr int kProductTypeUnknown = 3;

    // Between the fields of a record, and between the parts of a message.
    static constexpr char kStructDelimiter = '\x01';
    static constexpr char kEngineSendMessageDelimiter = '\x02';

    // The native message receiver.
    static constexpr const char* kMessageReceiverName = "__PLUGIN_RECEIVER__";
    static constexpr const char* kMessageReceiverMethod = "OnPluginMessage";

    // Message types.
    static constexpr int kMessageTypeLoginOver = 1;
    static constexpr int kMessageTypeLogoutOver = 2;
    static constexpr int kMessageTypeRefreshUserInfoOver = 3;
    static constexpr int kMessageTypeChangePermissionOver = 4;
    static constexpr int kMessageTypePayOver = 5;
    static constexpr int kMessageTypeRestoreOver = 6;
    static constexpr int kMessageTypeConsumeOver = 7;
    static constexpr int kMessageTypeGetUnfinishedOver = 8;
    static constexpr int kMessageTypeGetProductListOver = 9;
    static constexpr int kMessageTypeAdsLoaded = 10;
    static constexpr int kMessageTypeAdsWatched = 11;
    static constexpr int kMessageTypeAdsPlayFinished = 12;
    static constexpr int kMessageTypeAdsAvailabilityChanged = 13;
    static constexpr int kMessageTypeNetworkStatusChanged = 14;

    // Ad types, equal to AD_Type.
    static constexpr int kAdsTypeUnknown = 0;
    static constexpr int kAdsTypeInterstitial = 1;
    static constexpr int kAdsTypeRewardVideo = 2;
    static constexpr int kAdsTypeCrossPromotion = 3;
    static constexpr int kAdsTypeBanner = 4;
    static constexpr int kAdsTypeOfferWall = 5;
    static constexpr int kAdsTypeCount = 6;

    // Event names.
    static constexpr const char* kEventTypePurchase = "inAppPurchase";
    static constexpr const char* kEventTypeLogin = "login";
    static constexpr const char* kEventTypeLaunch = "launchApp";

    // Error report urgency.
    static constexpr int kUrgentLevelCrash = 1;
    static constexpr int kUrgentLevelError = 2;
    static constexpr int kUrgentLevelWarning = 3;
    static constexpr int kUrgentLevelDefect = 4;

    // Network states.
    static constexpr int kNetworkStatusUnknown = 0;
    static constexpr int kNetworkStatusNoNetwork = 1;
    static constexpr int kNetworkStatusCellular = 2;
    static constexpr int kNetworkStatusWifi = 3;

    // Social privacy.
    static constexpr int kSocialPrivacyEveryone = 1;
    static constexpr int kSocialPrivacyFriendOnly = 2;
    static constexpr int kSocialPrivacyMeOnly = 3;

    // Configuration keys of the plug-in records, in the order the configuration reader visits them.
    static constexpr const char* Admob = "Admob";
    static constexpr const char* Attribution = "Attribution";
    static constexpr const char* AdColony = "AdColony";
    static constexpr const char* AudienceNetWork = "AudienceNetWork";
    static constexpr const char* Services = "Services";
    static constexpr const char* FaceBook = "FaceBook";
    static constexpr const char* Chartboost = "Chartboost";
    static constexpr const char* IronSource = "IronSource";
    static constexpr const char* EngineAds = "EngineAds";
    static constexpr const char* OneSignal = "OneSignal";
    static constexpr const char* MediationNetwork = "MediationNetwork";
    static constexpr const char* AdNetwork = "AdNetwork";

    // Seconds between ad requests; nothing applies it.
    static constexpr float GLOBAL_AD_REQUEST_CD = 30.0f;

    // Placement names; nothing reads them.
    struct Placements {
        static constexpr const char* InTheMap = "InTheMap";
        static constexpr const char* GameFailed = "GameFailed";
    };
};

}  // namespace Mirelkit
