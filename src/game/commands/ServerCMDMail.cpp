/*
 * Carries the commands for mail, shop sales, activities, debugging and rendered images, along with
 * the hint for a server error. They turn a reply into either a dispatched value for a recall or
 * the arguments of a plain callback, and failures are answered too, except in DebugCmd, which just
 * logs them. Mail state lives in CachedEmail: the list request refreshes it and a granted reward
 * removes its entry, both before the dispatch.
 */
#include <string>
#include <utility>
#include <vector>

#include "assets/LocaleConfigManager.h"
#include "assets/version/VersionManager.h"
#include "game/cache/CachedEmail.h"
#include "game/commands/ServerCMD.h"
#include "game/commands/ServerCMDSupport.h"
#include "net/ui/UISeam.h"
#include "social/activity.pb.h"
#include "social/mail.pb.h"

using namespace servercmd;

void ServerCMD::GetEmailList(Recall recall) {
    Send<CListMail, SListMail>(
        CListMail(),
        [recall](const std::shared_ptr<SListMail>& reply) {
            MailList mails;
            // These pointers share the reply's ownership, so the cache and the listeners can keep
            // single mails without copying them.
            for (Mail& mail : *reply->mutable_mails()) mails.push_back(std::shared_ptr<Mail>(reply, &mail));
            // Refreshing first means a listener that reads CachedEmail during the dispatch finds
            // the new list there.
            CachedEmail::Instance().RefreshData(mails);
            _Dispatch<CListMail>(mails, recall);
        },
        [recall](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SListMail>&) {
            LogGlobal("获取邮件列表请求失败", code, errmsg);
            _Dispatch<CListMail>(std::any(), recall);
        });
}

void ServerCMD::ClaimEmailAward(const std::string& mailId, Recall recall) {
    CClaimMail request;
    request.set_mail_id(mailId);
    // Success dispatches true and leaves both the bag and the mail cache alone; EmailReward is the
    // command that changes those. A failure is not logged and shows up only as an empty std::any.
    Send<CClaimMail, SClaimMail>(
        request, [recall](const std::shared_ptr<SClaimMail>&) { _Dispatch<CClaimMail>(true, recall); },
        [recall](ErrorCode, const std::string&, const std::shared_ptr<SClaimMail>&) {
            _Dispatch<CClaimMail>(std::any(), recall);
        });
}

void ServerCMD::EmailReward(const std::string& mailId, Recall recall) {
    CEmailReward request;
    request.set_mail_id(mailId);
    Send<CEmailReward, SEmailReward>(
        request,
        [mailId, recall](const std::shared_ptr<SEmailReward>& reply) {
            // The reward is in the bag and the mail is out of the cache before listeners hear of
            // it, so a view redrawn from the dispatch shows both changes.
            ApplyBag(BagOf(reply));
            CachedEmail::Instance().DicMail().Remove(mailId);
            _Dispatch<CEmailReward>(true, recall);
        },
        // The mail stays cached, so that its reward can be asked for again.
        [recall](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SEmailReward>& reply) {
            LogErrorNo("On CEmailReward , error no = ", code, errmsg, reply.get());
            _Dispatch<CEmailReward>(std::any(), recall);
        });
}

void ServerCMD::GetDiscountData(DiscountCallback callback) {
    Send<CGetShopSale, SGetShopSale>(
        CGetShopSale(),
        [callback](const std::shared_ptr<SGetShopSale>& reply) {
            Answer(callback, true, reply->sale_id(), reply->start_time(), reply->end_time(), reply->config(),
                   reply->manual_end());
        },
        [callback](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SGetShopSale>& reply) {
            LogErrorNo("On CGetShopSale , error no = ", code, errmsg, reply.get());
            // The callback takes the same arguments in both cases, so a failure fills them with
            // empty text and zeros. The leading flag must be checked before the times are used.
            Answer(callback, false, std::string(), uint64_t{0}, uint64_t{0}, std::string(), false);
        });
}

void ServerCMD::GetNewActivityRes(Recall recall) {
    CGetResActivities request;
    request.set_platform(PLATFORM_GOOGLE);
    request.set_version(static_cast<uint64_t>(VersionManager::Instance()->GetVersionCode()));
    Send<CGetResActivities, SGetResActivities>(
        request,
        [recall](const std::shared_ptr<SGetResActivities>& reply) {
            // One pointer to the whole repeated field is handed over. It holds the reply alive, so
            // receivers can keep the list after this handler ends.
            _Dispatch<CGetResActivities>(Activities(reply, &reply->activities()), recall);
        },
        [recall](ErrorCode, const std::string&, const std::shared_ptr<SGetResActivities>&) {
            _Dispatch<CGetResActivities>(std::any(), recall);
        });
}

void ServerCMD::DebugCmd(uint32_t id, int32_t value, const std::string&) {
    CDebug request;
    request.set_id(id);
    // A negative value wraps around in the unsigned field: -1 is sent as 4294967295.
    request.set_value(static_cast<uint32_t>(value));
    Send<CDebug, SDebug>(
        request, [](const std::shared_ptr<SDebug>&) { GetBagAll(nullptr); },
        [](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SDebug>& reply) {
            LogFormat("On DebugCmd Response , error : {0},  msg: {1},  resp = {2}", code, errmsg,
                      reply.get());
        });
}

void ServerCMD::ShowServerError(ErrorCode code) {
    // The numeric code forms the key, so a code of 5 gives "&key.UI_POPUP_SERVERERROR_5". Without
    // a locale manager the raw key is shown in place of its text.
    const std::string key = "&key.UI_POPUP_SERVERERROR_" + std::to_string(static_cast<int>(code));
    UISeam::Get().ShowHint(
        LocaleConfigManager::Instance ? LocaleConfigManager::Instance->GetLocalizedString(key) : key);
}

void ServerCMD::ReRenderRoomImage(const std::string& recordId, RenderCallback callback) {
    CGetRenderImage request;
    request.set_record_id(recordId);
    Send<CGetRenderImage, SGetRenderImage>(
        request,
        [callback](const std::shared_ptr<SGetRenderImage>& reply) {
            Answer(callback, true, reply->result_img_url());
        },
        [callback](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SGetRenderImage>& reply) {
            LogErrorNo("On SGetRenderImage , error no = ", code, errmsg, reply.get());
            // The URL is empty on failure, so callers should go by the flag.
            Answer(callback, false, std::string());
        });
}
