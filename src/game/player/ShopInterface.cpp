/*
 * Takes a purchase from the balance check to the server call and its follow-up. Buy resolves the
 * item and catches errors, and _Buy compares the price with the local balance and picks a path.
 * Enough money leads straight to _BuyDirectly; missing cash leads there through a box and an
 * exchange; missing gems end in _OnGemLack, which starts no purchase itself. _BuyDirectly reports
 * a success to analytics, shows the hint, informs monetisation and runs the callback last.
 */
#include "game/player/ShopInterface.h"

#include <string>
#include <vector>

#include "analytics/BIItemChangeReason.h"
#include "assets/LocaleConfigManager.h"
#include "framework/utils/StringUtils.h"
#include "game/commands/ServerCMD.h"
#include "game/player/CachedItemData.h"
#include "game/player/ShopMonetisation.h"
#include "game/player/UserData.h"
#include "game/player/UserUtils.h"
#include "net/ui/UISeam.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"

namespace {

constexpr const char* kConfirmTitle = "&key.UI_POPUP_CONFIRM_Title";
constexpr const char* kButtonOk = "&key.UI_BUTTON_OK";
// The quantity reported for one purchase; _ReportPurchase also subtracts it to get the count held
// before.
constexpr int32_t kUnitsPerPurchase = 5;

std::string LackCashContent(int64_t useGemCount) {
    constexpr const char* key = "&key.UI_ITEM_BUY_FAILEDLACKCASH_Content";
    // Without the locale manager the box gets the bare key, with no gem amount filled in.
    if (LocaleConfigManager::Instance == nullptr) return key;
    return LocaleConfigManager::Instance->GetLocalizedStringWithFormats(key,
                                                                        std::vector<FormatArg>{useGemCount});
}

}  // namespace

ShopInterface& ShopInterface::Instance() {
    static ShopInterface s_instance;
    return s_instance;
}

void ShopInterface::Buy(int32_t itemId, Callback callback, int32_t currentRoomId, int32_t nodeId) {
    Buy(CachedItemData::Instance().GetGoodsById(itemId), std::move(callback), currentRoomId, nodeId);
}

void ShopInterface::Buy(const std::shared_ptr<Goods>& goods, Callback callback, int32_t currentRoomId,
                        int32_t nodeId) {
    // Covers only what runs before Buy returns. Box clicks and server replies that come later are
    // outside this try, so an exception there does not turn into a false answer.
    try {
        if (!goods) throw std::invalid_argument("ShopInterface.Buy: the item is not in the catalogue");
        _Buy(goods, callback, currentRoomId, nodeId);
    } catch (...) {
        engine::Log::Error(engine::ExceptionText());
        if (callback) callback(false);
    }
}

void ShopInterface::_Buy(const std::shared_ptr<Goods>& goods, const Callback& callback, int32_t currentRoomId,
                         int32_t nodeId) {
    const UserData& user = UserData::Registered();
    // Widened to a signed type so that the subtraction below can go negative; in uint32_t it would
    // wrap around.
    const auto price = static_cast<int64_t>(goods->itemPrice());
    switch (static_cast<UserData::ResourceType>(StringUtils::StringToInt(goods->itemPriceType()))) {
        case UserData::ResourceType::Gem:
            if (user.getRes(UserData::ResourceType::Gem) < price) {
                _OnGemLack(goods, currentRoomId, nodeId);
                if (callback) callback(false);
                return;
            }
            break;
        case UserData::ResourceType::Cash:
            // Only the shortfall is offered: a price of 500 with 320 cash gives a lack of 180,
            // while 500 or more cash gives zero or less and goes on to the purchase.
            if (const int64_t lack = price - user.getRes(UserData::ResourceType::Cash); lack > 0) {
                _OfferGemsForCash(goods, callback, currentRoomId, nodeId, lack);
                if (callback) callback(false);
                return;
            }
            break;
        // Energy and unknown currencies are not compared with a local balance; the result of the
        // server call decides.
        default:
            break;
    }
    _BuyDirectly(goods, currentRoomId, callback);
}

void ShopInterface::_OfferGemsForCash(const std::shared_ptr<Goods>& goods, const Callback& callback,
                                      int32_t currentRoomId, int32_t nodeId, int64_t lack) {
    // Computed once, so the amount in the text, the later balance check and the exchange all use
    // the same number.
    const int64_t useGemCount = UserUtils::Cash2Gem(lack);
    UISeam::Get().ShowMsgBox({
        .title = kConfirmTitle,
        .content = LackCashContent(useGemCount),
        .sureBtnTxt = kButtonOk,
        .clickSure =
            [this, goods, callback, currentRoomId, nodeId, lack, useGemCount] {
                // Read again at the click, because a bag received while the box was open may have
                // changed the gems.
                if (UserData::Registered().getRes(UserData::ResourceType::Gem) < useGemCount) {
                    _OnGemLack(goods, currentRoomId, nodeId);
                    return;
                }
                // Spends gems (1003) to receive cash (1002), the ids of UserData::ResourceType.
                ServerCMD::ExchangeResource(1003, static_cast<uint32_t>(useGemCount), 1002,
                                            static_cast<uint32_t>(lack), static_cast<uint32_t>(currentRoomId),
                                            [this, goods, callback, currentRoomId](bool done) {
                                                // The purchase must wait for the exchange to
                                                // succeed, since the cash is short until then. A
                                                // failed exchange adds no second callback; the
                                                // caller already got false when the box opened.
                                                if (done) _BuyDirectly(goods, currentRoomId, callback);
                                            });
            },
        .showBtnClose = true,
        .clickClose =
            [goods, currentRoomId, nodeId] {
                ShopMonetisation::Get().OnLackResAndNotWannaBuy(goods, currentRoomId, nodeId);
            },
        .canBackClose = true,
    });
}

void ShopInterface::_OnGemLack(const std::shared_ptr<Goods>& goods, int32_t currentRoomId, int32_t nodeId) {
    // Shared by closing the box and by leaving the gem page, so declining at either point ends in
    // the same monetisation call. It holds copies, as it can run long after this method returns.
    const auto notWannaBuy = [goods, currentRoomId, nodeId] {
        ShopMonetisation::Get().OnLackResAndNotWannaBuy(goods, currentRoomId, nodeId);
    };
    UISeam::Get().ShowMsgBox({
        .title = kConfirmTitle,
        .content = "&key.UI_ITEM_BUY_FAILEDLACKGEM_Content",
        .sureBtnTxt = kButtonOk,
        .clickSure = [currentRoomId,
                      notWannaBuy] { ShopMonetisation::Get().PopupGem(currentRoomId, notWannaBuy); },
        .showBtnClose = true,
        .clickClose = notWannaBuy,
        .canBackClose = true,
    });
}

void ShopInterface::_BuyDirectly(const std::shared_ptr<Goods>& goods, int32_t currentRoomId,
                                 const Callback& callback) {
    const int32_t itemId = goods->itemID();
    // No balance is checked here; callers do that first. The lambda holds the goods pointer, so
    // the report can still read the item when the reply arrives.
    ServerCMD::BuyGoods(
        itemId,
        [goods, itemId, currentRoomId, callback](bool done) {
            if (done) {
                // Skips the report when the catalogue does not know the id, which can happen
                // because Buy also accepts a Goods object directly.
                if (CachedItemData::Instance().GetGoodsById(itemId)) _ReportPurchase(*goods, currentRoomId);
                UISeam::Get().ShowHint("&key.UI_ITEM_BUY_SUCCESS_Content");
                ShopMonetisation::Get().OnBuyItemSuccess(itemId);
            }
            if (callback) callback(done);
        },
        std::any());
}

void ShopInterface::_ReportPurchase(const Goods& goods, int32_t currentRoomId) {
    const UserData& user = UserData::Registered();
    const BiEventHome::GamePosition position = UISeam::Get().GetGamePosition();
    const auto roomId = static_cast<uint32_t>(currentRoomId);
    const BiEventHome::FurnitureType decorType = BIBase::GetFunitureType(goods.itemType());
    const auto decorId = static_cast<uint32_t>(goods.itemID());
    const int32_t currency = StringUtils::StringToInt(goods.itemPriceType());
    const auto price = static_cast<int64_t>(goods.itemPrice());
    // The earlier count is worked back from the current one, so this must run after the purchase
    // is in UserData: 12 owned now is reported as 5 added to 7.
    BIItemChangeReason::SetData(
        BiEventHome::ITEM_CHANGE_REASON_BUY_DECOR, position, BIBase::GetBiItemType(goods.itemID()),
        kUnitsPerPurchase, static_cast<uint64_t>(user.GetItemOwnedCount(goods.itemID()) - kUnitsPerPurchase),
        roomId, decorType, decorId, "", "", "");
    // The currency side works the same way: with a price of 300 and 700 left, it reports -300 from
    // 1000. The signed price makes the negation possible.
    BIItemChangeReason::SetData(
        BiEventHome::ITEM_CHANGE_REASON_BUY_DECOR, position, BIBase::GetBiItemType(currency), -price,
        static_cast<uint64_t>(user.getRes(currency) + price), roomId, decorType, decorId, "", "", "");
}
