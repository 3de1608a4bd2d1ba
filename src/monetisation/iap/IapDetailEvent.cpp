/*
 * Packs one purchase step into an analytics message and hands it to the common event sender;
 * LogError also reports its failures through here.
 */
#include "monetisation/iap/IapDetailEvent.h"

#include "analytics/BIManager.h"

namespace MirelSDK {

void IapDetailEvent::Send(BiEventCommon::IapStep step, const std::string& productId,
                          const std::string& paymentId, const std::string& data) {
    BiEventCommon::IapDetail detail;
    detail.set_iap_step(step);
    detail.set_product_id(productId);
    detail.set_payment_id(paymentId);
    detail.set_data(data);
    BIManager::Instance()->SendCommonEvent(detail);
}

}  // namespace MirelSDK
