#pragma once

#include <string>

namespace MirelSDK {

// The receipt of a purchase the device owns: the store, its order id and the owned-purchase element the
// device listed, as JSON text.
struct Receipt {
    std::string Store;
    std::string TransactionID;
    std::string Payload;

    // {"Store","TransactionID","Payload"}, compact.
    std::string ToJson() const;
};

}  // namespace MirelSDK
