#pragma once

#include <string>

namespace Mirelkit {

// A store payment as the plug-in messages carry it.
struct PaymentInfo {
    std::string productId;
    std::string payload;
    std::string desc;
    std::string paymentId;
    int count = 0;
    int productType = 0;
    std::string purchaseReceipt;
    std::string purchaseSignature;
    std::string purchaseInfo;
};

// A purchase for the data-stat services.
struct DataStatPurchase : PaymentInfo {
    std::string userId;
    int revenue = 0;

    // Takes the nine payment fields of `info`.
    DataStatPurchase& CopyPaymentInfo(const PaymentInfo& info) {
        static_cast<PaymentInfo&>(*this) = info;
        return *this;
    }
};

// A login for the data-stat services.
struct DataStatLogin {
    std::string userId;
};

}  // namespace Mirelkit
