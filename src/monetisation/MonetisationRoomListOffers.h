#pragma once

#include "screens/roomlist/RoomListOffers.h"

// What the room list asks of this layer: the piggy bank's activity and button, the purchases left
// unfinished, the promotion packs' change event and kinds, and the limited-time discount.
class MonetisationRoomListOffers : public RoomListOffers {
public:
    // Installs one for the room list.
    static void Install();

    void CreateActivity() override;
    engine::Ref<engine::SceneObject> SetPigIcon(
        const engine::Ref<engine::SceneObject>& activitiesButtonGroup) override;
    PigBankTokens ListenPigBank(const engine::Ref<engine::SceneObject>& tab) override;
    bool HasUnfulfilledPaymentsAndTryVerify() override;
    void TryUpdateResByPayment() override;
    bool IsOnlyOnce(const PromotionPack& conditionalPack) override;
    engine::EventToken ListenPackChanged(const engine::Ref<engine::Object>& owner,
                                         Callback listener) override;
    engine::EventToken ListenDiscountCount(const engine::Ref<engine::Object>& owner,
                                           CountTime listener) override;
    void OpenLimitedTimeDiscount() override;
    void Unlisten(const Tokens& tokens) override;
};
