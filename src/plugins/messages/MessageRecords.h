#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/account/SDKError.h"
#include "plugins/ads/AdsUnitDefine.h"
#include "plugins/messages/PaymentInfo.h"
#include "plugins/messages/ProductInfo.h"

namespace Mirelkit {

// The messages native plug-ins send: a message type of Constants, the plug-in, a context and the outcome.
struct MessageBase {
    int msg = 0;
    std::string pluginId;
    std::string context;
    std::optional<SDKError> error;

    void Clear() {
        msg = 0;
        pluginId.clear();
        context.clear();
        error.reset();
    }
};

struct MSGPayment : MessageBase {
    PaymentInfo paymentInfo;
};

struct MSGPaymentArray : MessageBase {
    std::vector<PaymentInfo> paymentInfos;
};

struct MSGProductArray : MessageBase {
    std::vector<ProductInfo> productInfos;
};

struct MSGAdsLoaded : MessageBase {
    AdsUnitPtr adsUnit;
};

struct MSGAdsWatched : MessageBase {
    AdsUnitPtr adsUnit;
};

struct MSGAdsPlayFinished : MessageBase {
    AdsUnitPtr adsUnit;
};

struct MSGAdsAvailabilityChanged : MessageBase {
    AdsUnitPtr adsUnit;
    bool newAvailability = false;
};

struct MSGNetworkStatusChanged : MessageBase {
    int newStatus = 0;  // a kNetworkStatus… of Constants
};

}  // namespace Mirelkit
