/*
 * Connects the room list to the piggy bank, purchase, promotion pack and discount code, keeping no
 * state itself. The listen methods hand back tokens, which the room list must keep and give to
 * Unlisten to end the subscriptions. The global systems are checked on each call: with one absent,
 * a query gives false, a listener isn't added and an action is skipped.
 */
#include "monetisation/MonetisationRoomListOffers.h"

#include <memory>

#include "monetisation/DiscountSystem.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/PromotionPackSubSystem.h"
#include "monetisation/activities/PigBankRoomList.h"
#include "monetisation/packs/ConditionalPromotionPack.h"
#include "monetisation/ui/UILimitedTimeDiscountController.h"

void MonetisationRoomListOffers::Install() {
    RoomListOffers::Install(std::make_shared<MonetisationRoomListOffers>());
}

void MonetisationRoomListOffers::CreateActivity() {
    PigBankRoomList::CreateActivity();
}

engine::Ref<engine::SceneObject> MonetisationRoomListOffers::SetPigIcon(
    const engine::Ref<engine::SceneObject>& activitiesButtonGroup) {
    return PigBankRoomList::SetPigIcon(activitiesButtonGroup);
}

RoomListOffers::PigBankTokens MonetisationRoomListOffers::ListenPigBank(
    const engine::Ref<engine::SceneObject>& tab) {
    return PigBankRoomList::Listen(tab);
}

// An absent purchase system reads as no unfinished purchase. The call can also put up the
// unfinished-order offer, so it isn't a plain query to be polled.
bool MonetisationRoomListOffers::HasUnfulfilledPaymentsAndTryVerify() {
    return IAPSubSystem::Instance && IAPSubSystem::Instance->HasUnfulfilledPaymentsAndTryVerify();
}

void MonetisationRoomListOffers::TryUpdateResByPayment() {
    if (IAPSubSystem::Instance) IAPSubSystem::Instance->TryUpdateResByPayment();
}

bool MonetisationRoomListOffers::IsOnlyOnce(const PromotionPack& conditionalPack) {
    // Only conditional packs carry this property; for another kind of pack the cast gives null and
    // the answer is false.
    const auto* conditional = dynamic_cast<const ConditionalPromotionPack*>(&conditionalPack);
    return conditional && conditional->IsOnlyOnce();
}

engine::EventToken MonetisationRoomListOffers::ListenPackChanged(const engine::Ref<engine::Object>& owner,
                                                                 Callback listener) {
    // The default token stands for no subscription: the listener is dropped and won't be attached
    // if the system appears later.
    if (!PromotionPackSubSystem::Instance) return {};
    return PromotionPackSubSystem::Instance->OnCurrentPromotionPackChanged.Add(std::move(listener), owner,
                                                                               "SetPromotionPack");
}

engine::EventToken MonetisationRoomListOffers::ListenDiscountCount(const engine::Ref<engine::Object>& owner,
                                                                   CountTime listener) {
    if (!DiscountSystem::Instance) return {};
    return DiscountSystem::Instance->onCountTime.Add(std::move(listener), owner, "DiscountCountTime");
}

void MonetisationRoomListOffers::OpenLimitedTimeDiscount() {
    UILimitedTimeDiscountController::Open();
}

void MonetisationRoomListOffers::Unlisten(const Tokens& tokens) {
    // Each system is checked by itself, because one may be gone while the other still holds a
    // listener. The piggy bank tokens are released in either case.
    if (PromotionPackSubSystem::Instance)
        PromotionPackSubSystem::Instance->OnCurrentPromotionPackChanged.Remove(tokens.packChanged);
    if (DiscountSystem::Instance) DiscountSystem::Instance->onCountTime.Remove(tokens.countTime);
    PigBankRoomList::Unlisten(tokens.pigBank);
}
