#pragma once

namespace MirelSDK {

// The state of a payment journal entry. Apart from the protocol's own payment status; never mapped onto
// it. FULFILLED marks an entry that was credited to the game and whose fulfilment the server has not yet
// confirmed.
enum class PaymentStatus { PREPARED = 0, BEFORE_VERIFIED = 1, VERIFIED = 2, VERIFYFAILED = 3, FULFILLED = 4 };

}  // namespace MirelSDK
