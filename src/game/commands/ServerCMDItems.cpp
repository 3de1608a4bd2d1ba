/*
 * Fetches goods and the player's bag, answering from CachedItemData where it can and from the
 * server otherwise. Items in list replies become Goods through CacheItems, which stores them under
 * their ids and can also add those ids to the Shop or Bag set, from which later filtered lists are
 * built. Replies that carry a bag pass it to ApplyBag before listeners or callbacks are told, so
 * these see the updated player data.
 */
#include <utility>

#include "framework/GlobalData.h"
#include "game/commands/ServerCMD.h"
#include "game/commands/ServerCMDSupport.h"
#include "net/ui/UISeam.h"

using namespace servercmd;

namespace {

// The catalogued goods of the type among `ids`, in the order the ids were added.
ServerCMD::GoodsList CachedOfType(const InsertionOrderedIds& ids, int32_t goodsType) {
    ServerCMD::GoodsList list;
    // An id whose goods are not cached is skipped, as is one of another type, so the list can be
    // shorter than the id set or empty.
    for (const int32_t id : ids) {
        const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(id);
        if (goods && goods->itemType() == goodsType) list.push_back(goods);
    }
    return list;
}

// Caches each item of the reply, shared with it, and gives their goods in reply order; each id also joins
// `ids` when given.
template <class Reply>
ServerCMD::GoodsList CacheItems(const std::shared_ptr<Reply>& reply, InsertionOrderedIds* ids) {
    ServerCMD::GoodsList list;
    for (const Item& item : reply->items()) {
        const auto id = static_cast<int32_t>(item.item_id());
        // The item pointer shares ownership of the reply, so goods built on it do not depend on
        // the reply handler still running.
        std::shared_ptr<Goods> goods = ServerCMD::ItemToGoods(std::shared_ptr<const Item>(reply, &item));
        if (ids) ids->insert(id);
        CachedItemData::Instance().CacheGoods(id, goods);
        list.push_back(std::move(goods));
    }
    return list;
}

// GetShopList and GetBagFiltraitList: the cached goods of the type when there are any, else the server's.
template <class Request, class Reply>
void SendFilteredList(const Request& request, InsertionOrderedIds& ids, const char* failure) {
    const ServerCMD::GoodsList cached = CachedOfType(ids, static_cast<int32_t>(request.item_type()));
    if (!cached.empty()) {
        // The recall is null, so the answer is addressed by the request's descriptor alone. On
        // this path it arrives before the function returns, with no request sent and _nowIMsg left
        // as it was.
        ServerCMD::FunctionInvoke(Request::descriptor(), cached, nullptr);
        return;
    }
    ServerCMD::_nowIMsg = std::make_shared<Request>(request);
    Send<Request, Reply>(
        request,
        [&ids](const std::shared_ptr<Reply>& reply) {
            ServerCMD::FunctionInvoke(Request::descriptor(), CacheItems(reply, &ids), nullptr);
        },
        [failure](ErrorCode code, const std::string& errmsg, const std::shared_ptr<Reply>&) {
            LogGlobal(failure, code, errmsg);
            // An empty GoodsList keeps the value's type the same as on success, so a listener can
            // read both answers in one way.
            ServerCMD::FunctionInvoke(Request::descriptor(), ServerCMD::GoodsList(), nullptr);
        });
}

}  // namespace

void ServerCMD::GetAllItemData(FlagCallback callback) {
    Send<CListItems, SListItems>(
        CListItems(),
        [callback](const std::shared_ptr<SListItems>& reply) {
            // Filling the Shop set here lets a later GetShopList find its type in the cache and
            // answer without a request.
            CacheItems(reply, &CachedItemData::Instance().Shop());
            Answer(callback, true);
        },
        [callback](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SListItems>&) {
            LogGlobal("全部物品数据协议拉取失败 ", code, errmsg);
            Answer(callback, false);
        });
}

void ServerCMD::GetShopList(int32_t goodsType, int32_t, int32_t) {
    CListItems request;
    request.set_item_type(static_cast<uint32_t>(goodsType));
    SendFilteredList<CListItems, SListItems>(request, CachedItemData::Instance().Shop(),
                                             "获取商店列表请求失败");
}

void ServerCMD::GetBagFiltraitList(int32_t goodsType, int32_t material, int32_t color) {
    CListBagItems request;
    request.set_item_type(static_cast<uint32_t>(goodsType));
    request.set_item_material(static_cast<uint32_t>(material));
    request.set_item_color(static_cast<uint32_t>(color));
    SendFilteredList<CListBagItems, SListBagItems>(request, CachedItemData::Instance().Bag(),
                                                   "获取背包分类列表请求失败");
}

void ServerCMD::GetBagAll(Recall recall) {
    Send<CGetBag, SGetBag>(
        CGetBag(),
        [recall](const std::shared_ptr<SGetBag>& reply) {
            // Set before the bag is applied and the reply dispatched, so code run by either step
            // already reads the new value.
            GlobalData::g_extraReward = reply->extra_reward();
            ApplyBag(BagOf(reply));
            _Dispatch<CGetBag>(reply, recall);
        },
        [recall](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SGetBag>&) {
            LogGlobal("获取背包所有物品失败", code, errmsg);
            // The value is a null SGetBag pointer and not an empty std::any, so a receiver must
            // test the pointer itself before using it.
            _Dispatch<CGetBag>(std::shared_ptr<SGetBag>(), recall);
        });
}

void ServerCMD::GetGoodsFormIdList(const std::vector<uint32_t>& ids, Recall recall) {
    GoodsList cached;
    for (const uint32_t id : ids) {
        std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(static_cast<int32_t>(id));
        // One missing id is enough to give up on the cache. With ids 7, 8, 9 and only 8 missing,
        // the loop stops with one entry, the sizes 1 and 3 differ, and all three ids are
        // requested.
        if (!goods) break;
        cached.push_back(std::move(goods));
    }
    // An empty id list would match an empty result, so it is excluded here and goes to the server
    // like a cache miss.
    if (!ids.empty() && cached.size() == ids.size()) {
        _Dispatch<CListItemsByIds>(cached, recall);
        return;
    }
    CListItemsByIds request;
    for (const uint32_t id : ids) request.add_item_ids(id);
    Send<CListItemsByIds, SListItemsByIds>(
        request,
        [recall](const std::shared_ptr<SListItemsByIds>& reply) {
            // Passing no id set caches the goods by id but leaves the Shop and Bag sets unchanged,
            // so this lookup does not affect the filtered lists.
            _Dispatch<CListItemsByIds>(CacheItems(reply, nullptr), recall);
        },
        [recall](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SListItemsByIds>&) {
            LogGlobal("异常：根据一组物品ID来获取物品失败", code, errmsg);
            _Dispatch<CListItemsByIds>(std::any(), recall);
        });
}

void ServerCMD::BuyGoods(int32_t goodsId, FlagCallback callback, std::any callerObject) {
    CBuyItem request;
    request.set_item_id(static_cast<uint32_t>(goodsId));
    Send<CBuyItem, SBuyItem>(
        request,
        [goodsId, callback, callerObject](const std::shared_ptr<SBuyItem>& reply) {
            // A reply can arrive and still refuse the purchase. That case shows a message box,
            // which the transport failure below does not, and returns before the bag is touched.
            if (!reply->result()) {
                UISeam::Get().ShowMsgBox({.title = "&key.UI_POPUP_FAILED_Title",
                                          .content = "&key.UI_ITEM_BUY_FAILED_Content",
                                          .sureBtnTxt = "&key.UI_BUTTON_OK",
                                          .showBtnClose = true,
                                          .canBackClose = true});
                _Dispatch<CBuyItem>(false, nullptr);
                Answer(callback, false);
                return;
            }
            CachedItemData::Instance().Bag().insert(goodsId);
            ApplyBag(BagOf(reply));
            // Success also passes the goods id and the caller's object, so that listeners can tell
            // which purchase this was. The failure paths send a bare false.
            _Dispatch<CBuyItem>(true, nullptr, {goodsId, callerObject});
            Answer(callback, true);
        },
        [callback](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SBuyItem>&) {
            LogGlobal("", code, errmsg);
            _Dispatch<CBuyItem>(false, nullptr);
            Answer(callback, false);
        });
}
