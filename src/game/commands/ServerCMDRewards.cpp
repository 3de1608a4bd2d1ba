/*
 * Sends the commands that grant rewards or exchange resources and books their results. Where a
 * reply changes the player's holdings, analytics come first, then ApplyBag, then the callback or
 * dispatch. That order matters: the analytics read UserData as it was before the change, while the
 * callers see it afterwards. SendReward bundles these steps for replies that need one reason, and
 * other commands spell them out because they record their own amounts. The failure helpers build
 * handlers that log and then answer, so callers hear of an error as well.
 */
#include <utility>

#include "analytics/BIItemChangeReason.h"
#include "assets/tables/rows/TableGame_Shop.h"
#include "assets/tables/rows/TableShop.h"
#include "game/commands/BagDifferenceReport.h"
#include "game/commands/ServerCMD.h"
#include "game/commands/ServerCMDSupport.h"
#include "net/ui/UISeam.h"
#include "platform/text/DecimalNumber.h"

using namespace servercmd;

namespace {

using Reason = BiEventHome::ItemChangeReason;

// A reward command whose reply's bag is reported with one reason and then applied; `answer` gets the reply.
template <class Request, class Reply>
void SendReward(const Request& request, Reason reason, const char* data1,
                std::function<void(const std::shared_ptr<Reply>&)> answer,
                std::function<void(ErrorCode, const std::string&, const std::shared_ptr<Reply>&)> onError) {
    Send<Request, Reply>(
        request,
        [reason, data1, answer = std::move(answer)](const std::shared_ptr<Reply>& reply) {
            const std::shared_ptr<Bag> bag = BagOf(reply);
            // A reply without a bag skips the report, ApplyBag does nothing with the null pointer,
            // and the answer is still given as a success.
            if (bag) {
                // Wrapping the report keeps an exception in it from costing the player the reward:
                // the bag is still applied and the answer still sent.
                Analytics(Request::descriptor()->name().c_str(), [&] {
                    BagDifferenceReport::Send(*bag, reason, BiEventHome::GAME_POSITION_NONE, 0, data1);
                });
            }
            ApplyBag(bag);
            answer(reply);
        },
        std::move(onError));
}

// The failure of a reward command answered with (false, none).
template <class Reply, class Callback>
auto RewardsFailure(const char* format, Callback callback) {
    // The handler runs after this function has returned, so it holds the callback by value. The
    // format is held as a pointer, which has to stay valid until then, as a literal does.
    return
        [format, callback](ErrorCode code, const std::string& errmsg, const std::shared_ptr<Reply>& reply) {
            LogFormat(format, code, errmsg, reply.get());
            Answer(callback, false, nullptr);
        };
}

// The failure of a dispatched claim: the "error no = " line, then false to the recall and the listeners.
template <class Request, class Reply>
auto ClaimFailure(const char* beginning, ServerCMD::Recall recall) {
    // The recall gets a plain false here, not the empty std::any that several other commands use
    // for failure, so a receiver can read a bool in both outcomes.
    return
        [beginning, recall](ErrorCode code, const std::string& errmsg, const std::shared_ptr<Reply>& reply) {
            LogErrorNo(beginning, code, errmsg, reply.get());
            ServerCMD::FunctionInvoke(Request::descriptor(), false, recall);
        };
}

// Like RewardsFailure, but for callbacks that take just the flag. In the format, {0} is the error
// code's name, {1} the error text and {2} the reply as text, which is empty when there is no
// reply.
template <class Reply>
auto FlagFailure(const char* format, ServerCMD::FlagCallback callback) {
    return
        [format, callback](ErrorCode code, const std::string& errmsg, const std::shared_ptr<Reply>& reply) {
            LogFormat(format, code, errmsg, reply.get());
            Answer(callback, false);
        };
}

// One change of a resource id's analytics kind: amount `amount`, current `current`.
void RecordChange(Reason reason, BiEventHome::GamePosition position, BiEventHome::Item item, int64_t amount,
                  int64_t current, uint32_t roomId, BiEventHome::FurnitureType decorType) {
    // The amount stays signed because spending is recorded as a negative number, while the current
    // balance is passed on as unsigned.
    BIItemChangeReason::SetData(reason, position, item, amount, static_cast<uint64_t>(current), roomId,
                                decorType, 0, "", "", "");
}

}  // namespace

void ServerCMD::RequestAward(RewardEventType eventType, FlagCallback callback) {
    CEventReward request;
    request.set_event_type(eventType);
    Send<CEventReward, SEventReward>(
        request,
        [callback](const std::shared_ptr<SEventReward>& reply) {
            ApplyBag(BagOf(reply));
            Answer(callback, true);
            // The panel opens last, when the bag is applied and the caller has been answered. It
            // gets its own list built from the reply's rewards.
            UISeam::Get().PopupRewardPanel({.items = {reply->rewards().begin(), reply->rewards().end()},
                                            .onClickSure = nullptr,
                                            .title = "",
                                            .msg = "",
                                            .btnText = "",
                                            .showBtnClose = true});
        },
        FlagFailure<SEventReward>("On SEventReward Response , error : {0},  msg: {1},  resp = {2}",
                                  callback));
}

void ServerCMD::RequestDailyAward(DailyBonusCallback callback) {
    Send<CGetDailyBonus, SGetDailyBonus>(
        CGetDailyBonus(),
        [callback](const std::shared_ptr<SGetDailyBonus>& reply) {
            // Nothing is claimed by this request, so no bag is applied. mutable_bonus_infos()
            // makes an empty message if the field is unset, so on success the pointer is not null.
            Answer(callback, true, std::shared_ptr<DailyBonusInfo>(reply, reply->mutable_bonus_infos()));
        },
        RewardsFailure<SGetDailyBonus>("On SGetDailyBonus Response , error : {0},  msg: {1},  resp = {2}",
                                       callback));
}

// Builds a fixed calendar locally and answers before returning, with no request sent. Days 1 to 7
// get one reward each, and the current day is 5 and unclaimed.
void ServerCMD::ClientTestRequestDailyAward(DailyBonusCallback callback) {
    auto info = std::make_shared<DailyBonusInfo>();
    info->set_is_claimed(false);
    info->set_current_day_id(5);
    for (uint32_t day = 1; day <= 7; ++day) {
        DailyBonusItem& item = *info->add_bonus_items();
        item.set_day_id(day);
        Reward& reward = *item.add_rewards();
        reward.set_reward_type(CUR);
        reward.set_reward_id(1001);
        // The amount equals the day number, so day 3 gives 3 of resource 1001 and day 7 gives 7.
        reward.set_reward_num(day);
    }
    Answer(callback, true, info);
}

void ServerCMD::GetDailyAward(RewardsCallback callback) {
    SendReward<CDailyReward, SDailyReward>(
        CDailyReward(), BiEventHome::ITEM_CHANGE_REASON_DAILY_BONUS, "",
        [callback](const std::shared_ptr<SDailyReward>& reply) {
            // The rewards are a view into the reply that shares its ownership, so the caller may
            // keep them without a copy.
            Answer(callback, true, Rewards(reply, &reply->rewards()));
        },
        RewardsFailure<SDailyReward>("On SDailyReward Response , error : {0},  msg: {1},  resp = {2}",
                                     callback));
}

void ServerCMD::GetEatraReward(Recall recall) {
    SendReward<CExtraReward, SExtraReward>(
        CExtraReward(), BiEventHome::ITEM_CHANGE_REASON_USE_UP_BONUS, "",
        [recall](const std::shared_ptr<SExtraReward>&) { _Dispatch<CExtraReward>(true, recall); },
        ClaimFailure<CExtraReward, SExtraReward>("On CExtraReward , error no = ", recall));
}

void ServerCMD::GetDailyVideoReward(Recall recall) {
    Send<CDailyAdReward, SDailyAdReward>(
        CDailyAdReward(),
        [recall](const std::shared_ptr<SDailyAdReward>& reply) {
            // SendReward takes a single reason for the whole bag, but this reply has two reward
            // lists with different reasons, so each reward is recorded on its own.
            Analytics("GetDailyVideoReward", [&] {
                const UserData& user = UserData::Registered();
                const auto record = [&](const Reward& reward, Reason reason, const char* data1) {
                    const auto id = static_cast<int32_t>(reward.reward_id());
                    // Ids 1001 to 1003 are read as resources and the rest as owned items: 1002
                    // uses getRes(1002), while 1004 uses GetItemOwnedCount(1004).
                    const int64_t current =
                        (id >= 1001 && id <= 1003) ? user.getRes(id) : user.GetItemOwnedCount(id);
                    BIItemChangeReason::SetData(reason, BiEventHome::GAME_POSITION_NONE,
                                                BIBase::GetBiItemType(id), reward.reward_num(),
                                                static_cast<uint64_t>(current), 0,
                                                BIBase::FunitureTypeByItemId(id), 0, data1, "", "");
                };
                // The bag is not applied until both loops are done, so an id found in both lists
                // is recorded twice with the same current amount, the one held before the reply.
                for (const Reward& reward : reply->rewards())
                    record(reward, BiEventHome::ITEM_CHANGE_REASON_DAILY_BONUS, "");
                for (const Reward& reward : reply->ad_rewards())
                    record(reward, BiEventHome::ITEM_CHANGE_REASON_ADS, "daily_extra");
            });
            ApplyBag(BagOf(reply));
            _Dispatch<CDailyAdReward>(true, recall);
        },
        ClaimFailure<CDailyAdReward, SDailyAdReward>("On CDailyAdReward , error no = ", recall));
}

void ServerCMD::GetBuyItemVideoReward(uint32_t itemId, Recall recall) {
    CBuyItemAd request;
    request.set_item_id(itemId);
    SendReward<CBuyItemAd, SBuyItemAd>(
        request, BiEventHome::ITEM_CHANGE_REASON_ADS, "extra_decor_use",
        [recall](const std::shared_ptr<SBuyItemAd>&) { _Dispatch<CBuyItemAd>(true, recall); },
        ClaimFailure<CBuyItemAd, SBuyItemAd>("On CBuyItemAd , error no = ", recall));
}

void ServerCMD::GetLevelUpAward(uint32_t level, RewardsCallback callback) {
    CLevelUpReward request;
    request.set_level(level);
    SendReward<CLevelUpReward, SLevelUpReward>(
        request, BiEventHome::ITEM_CHANGE_REASON_LEVEL_UP, "",
        [callback](const std::shared_ptr<SLevelUpReward>& reply) {
            Answer(callback, true, Rewards(reply, &reply->rewards()));
        },
        RewardsFailure<SLevelUpReward>("On SLevelUpReward Response , error : {0},  msg: {1},  resp = {2}",
                                       callback));
}

void ServerCMD::GetPromotionPack(BundlesCallback callback) {
    Send<CGetNormalBundles, SGetNormalBundles>(
        CGetNormalBundles(),
        [callback](const std::shared_ptr<SGetNormalBundles>& reply) {
            // Fetching the bundles grants nothing, so neither analytics nor a bag is involved
            // here.
            Answer(callback, true, Bundles(reply, &reply->bundle_activities()));
        },
        RewardsFailure<SGetNormalBundles>(
            "On SGetNormalBundles Response , error : {0},  msg: {1},  resp = {2}", callback));
}

void ServerCMD::UpdateResourceOnPayment(const TableShop* row, const std::string& transactionId,
                                        FlagCallback callback) {
    CClaimIapProduct request;
    request.set_transaction_id(transactionId);
    // The reply arrives after this call returns, so the row is copied and not kept as a pointer. A
    // null row is allowed: the claim is still sent, and just its analytics are left out.
    const std::optional<TableShop> shopRow = row ? std::optional<TableShop>(*row) : std::nullopt;
    Send<CClaimIapProduct, SClaimIapProduct>(
        request,
        [shopRow, transactionId, callback](const std::shared_ptr<SClaimIapProduct>& reply) {
            if (shopRow) {
                Analytics("UpdateResourceOnPayment", [&] {
                    // The balance is read before the bag is applied. A player with 50 gems who
                    // buys 100 is recorded with amount 100 and current 50.
                    BIItemChangeReason::SetData(
                        BiEventHome::ITEM_CHANGE_REASON_IAP, BiEventHome::GAME_POSITION_NONE,
                        BiEventHome::ITEM_GEM, shopRow->amount,
                        static_cast<uint64_t>(UserData::Registered().Gem()), 0,
                        BiEventHome::FURNITURE_TYPE_NONE, 0, shopRow->product_id, transactionId, "");
                });
            }
            ApplyBag(BagOf(reply));
            Answer(callback, true);
        },
        FlagFailure<SClaimIapProduct>("On SClaimIapProduct Response , error : {0},  msg: {1},  resp = {2}",
                                      callback));
}

void ServerCMD::BuyResource(const TableGame_Shop* row, int32_t popupRoomId, FlagCallback callback) {
    // Unlike in UpdateResourceOnPayment, the row is required, since the product id comes from it.
    // Without one the callback gets false at once and no request is sent.
    if (!row) {
        Answer(callback, false);
        return;
    }
    CExchangeProduct request;
    request.set_product_id(static_cast<uint32_t>(row->id));
    // Copied for the reply handler, which may run when the caller's row pointer is no longer
    // valid.
    const TableGame_Shop product = *row;
    Send<CExchangeProduct, SExchangeProduct>(
        request,
        [product, popupRoomId, callback](const std::shared_ptr<SExchangeProduct>& reply) {
            Analytics("BuyResource", [&] {
                // Resource 1001 is recorded as energy, and any other id as cash.
                const bool energy = product.Cur_id == 1001;
                const Reason reason = energy ? BiEventHome::ITEM_CHANGE_REASON_BUY_ENERGY
                                             : BiEventHome::ITEM_CHANGE_REASON_BUY_CASH;
                const BiEventHome::FurnitureType decorType = BIBase::FunitureTypeByItemId(product.Cur_id);
                const UserData& user = UserData::Registered();
                const auto roomId = static_cast<uint32_t>(popupRoomId);
                // One purchase makes two records under the same reason: the resource gained, then
                // the gems paid.
                RecordChange(reason, BiEventHome::GAME_POSITION_MAIN_SHOP,
                             energy ? BiEventHome::ITEM_ENERGY : BiEventHome::ITEM_CASH, product.Amount,
                             user.getRes(product.Cur_id), roomId, decorType);
                // The price is text in the table. A price that does not parse is recorded as 0,
                // and the wider signed type lets \"30\" become -30 in the next record.
                const int64_t price = engine::ParseDecimal<uint32_t>(product.Price).value_or(0);
                RecordChange(reason, BiEventHome::GAME_POSITION_MAIN_SHOP, BiEventHome::ITEM_GEM, -price,
                             user.Gem(), roomId, decorType);
            });
            ApplyBag(BagOf(reply));
            Answer(callback, true);
        },
        FlagFailure<SExchangeProduct>("On SExchangeProduct Response , error : {0},  msg: {1},  resp = {2}",
                                      callback));
}

void ServerCMD::ExchangeResource(uint32_t useCurId, uint32_t useAmount, uint32_t getCurId, uint32_t getAmount,
                                 uint32_t popupRoomId, FlagCallback callback) {
    // getAmount is not part of the request. It serves the analytics record alone, and the player's
    // real balance comes from the bag in the reply.
    CCurExchange request;
    request.set_use_cur_id(useCurId);
    request.set_use_amount(useAmount);
    request.set_get_cur_id(getCurId);
    Send<CCurExchange, SCurExchange>(
        request,
        [useAmount, getCurId, getAmount, popupRoomId, callback](const std::shared_ptr<SCurExchange>& reply) {
            Analytics("ExchangeResource", [&] {
                // The position is asked for when the reply is handled, so it reflects the screen
                // at that moment and not the one the request was sent from.
                const BiEventHome::GamePosition position = UISeam::Get().GetGamePosition();
                const bool energy = getCurId == 1001;
                const Reason reason = energy ? BiEventHome::ITEM_CHANGE_REASON_BUY_ENERGY
                                             : BiEventHome::ITEM_CHANGE_REASON_BUY_CASH;
                const UserData& user = UserData::Registered();
                RecordChange(reason, position, energy ? BiEventHome::ITEM_ENERGY : BiEventHome::ITEM_CASH,
                             getAmount, user.getRes(static_cast<int32_t>(getCurId)), popupRoomId,
                             BiEventHome::FURNITURE_TYPE_NONE);
                // The cast has to come before the minus sign. Negating the unsigned value 5
                // directly would give 4294967291, while this gives -5.
                RecordChange(reason, position, BiEventHome::ITEM_GEM, -static_cast<int64_t>(useAmount),
                             user.Gem(), popupRoomId, BiEventHome::FURNITURE_TYPE_NONE);
            });
            // With the bag applied first, a callback that reads the player's balances gets the
            // amounts after the exchange.
            ApplyBag(BagOf(reply));
            Answer(callback, true);
        },
        FlagFailure<SCurExchange>("On SCurExchange Response , error : {0},  msg: {1},  resp = {2}",
                                  callback));
}
