/*
 * Serves the mail box requests and builds sample mails. A player's mails are one stored list: each
 * handler reads the list, changes a mail in it and writes the list back, with one mutex held
 * throughout so that no update is lost. A reward takes two requests in order: ClaimMail moves a
 * mail from SENT to CLAIMED, then EmailReward credits the bag and moves it to REWARDED. The status
 * is what keeps a reward from being credited twice.
 */
#include "MailService.h"

#include <algorithm>
#include <string>

#include "HandlerReplies.h"
#include "home/home_api.pb.h"
#include "platform/error_code.pb.h"

namespace localserver {

namespace {

constexpr const char* kMails = "mails";

// The "cur" type is what EmailReward later turns into a CUR credit; other types become ITEM. The
// status is not set here and keeps its protobuf default.
Mail RewardMail(const std::string& id, const char* title, uint32_t currency, uint32_t value) {
    Mail mail;
    mail.set_mail_id(id);
    mail.set_mail_type(Mail::NORMAL);
    mail.mutable_mail_info()->set_title(title);
    Mail::Reward& reward = *mail.add_rewards();
    reward.set_reward_type("cur");
    reward.set_reward_id(currency);
    reward.set_reward_value(value);
    return mail;
}

}  // namespace

Mail MailService::RatingResultMail(const std::string& id, const std::string& pictureUrl) {
    Mail mail = RewardMail(id, "Your design was rated", 1002, 50);
    mail.set_img_url(pictureUrl);
    mail.mutable_mail_info()->set_message("Your design has its score. <a href=votes>See the votes</a>");
    // Adjacent raw literals join into one JSON text. EmailReward credits only the mail's rewards
    // list, here 50 of currency 1002, and does not read this text.
    mail.mutable_mail_info()->set_rich_info(
        R"({"score":"3.14159",)"
        R"("rewards4":[{"rewardType":0,"rewardId":1003,"rewardNum":5,"rewardExt":null}],)"
        R"("rewards5":[{"rewardType":1,"rewardId":40001,"rewardNum":1,"rewardExt":{"ItemId":40001,)"
        R"("ItemName":"Striped rug","ItemPriceType":"1002","ItemPrice":120,"ItemType":4,)"
        R"("ThumbnailFullUrl":"decor/40001/thumb.png"}}]})");
    return mail;
}

Mail MailService::PictureMail(const std::string& id, const std::string& pictureUrl) {
    Mail mail;
    mail.set_mail_id(id);
    mail.set_mail_type(Mail::ANNOUNCEMENT);
    mail.mutable_mail_info()->set_title("News");
    mail.mutable_mail_info()->set_message("A new room is open.");
    mail.set_img_url(pictureUrl);
    return mail;
}

MailService::MailService(PlayerDocuments& documents, BagService& bags) : _documents(documents), _bags(bags) {}

// The handlers capture this, so the service must outlive the table.
void MailService::AddHandlers(HandlerTable& handlers) {
    handlers.emplace("CListMail", [this](const HandlerCall& call) { return ListMail(call); });
    handlers.emplace("CClaimMail", [this](const HandlerCall& call) { return ClaimMail(call); });
    handlers.emplace("CEmailReward", [this](const HandlerCall& call) { return EmailReward(call); });
}

// Takes no lock itself: callers hold _mutex. The welcome mail is built afresh on each read and is
// not stored here; it first reaches storage when a caller writes the list back.
SListMail MailService::_MailsOf(int64_t playerId) {
    if (auto stored = _documents.Get<SListMail>(playerId, kMails)) return *stored;
    SListMail mails;
    Mail& welcome = *mails.add_mails();
    welcome = RewardMail(kWelcomeMailId, "Welcome", 1002, kWelcomeMailCash);
    welcome.mutable_mail_info()->set_message("Welcome home! Here is some cash to start decorating.");
    return mails;
}

// Returns copies, which stay valid after the lock is released.
std::vector<Mail> MailService::Mails(int64_t playerId) {
    std::lock_guard lock(_mutex);
    const SListMail mails = _MailsOf(playerId);
    return {mails.mails().begin(), mails.mails().end()};
}

// Replaces the whole list, so the welcome mail is gone unless the caller includes it.
void MailService::SetMails(int64_t playerId, const std::vector<Mail>& mails) {
    SListMail list;
    for (const Mail& mail : mails) *list.add_mails() = mail;
    std::lock_guard lock(_mutex);
    _documents.Put(playerId, kMails, list);
}

HandlerOutcome MailService::ListMail(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    return {0, "ok", std::make_shared<SListMail>(_MailsOf(PlayerOf(call)))};
}

HandlerOutcome MailService::ClaimMail(const HandlerCall& call) {
    const std::string& id = dynamic_cast<const CClaimMail&>(call.message).mail_id();
    std::lock_guard lock(_mutex);
    SListMail mails = _MailsOf(PlayerOf(call));
    auto& list = *mails.mutable_mails();
    const auto mail =
        std::find_if(list.begin(), list.end(), [&](const Mail& m) { return m.mail_id() == id; });
    if (mail == list.end()) return {ErrorCode::PARAMETER_ERROR, "no such mail", nullptr};
    // Only a SENT mail advances. Claiming a REWARDED mail again succeeds but leaves its status,
    // since a return to CLAIMED would let the reward be credited once more.
    if (mail->mail_status() == Mail::SENT) mail->set_mail_status(Mail::CLAIMED);
    _documents.Put(PlayerOf(call), kMails, mails);
    auto reply = std::make_shared<SClaimMail>();
    reply->set_mail_id(id);
    return {0, "ok", reply};
}

HandlerOutcome MailService::EmailReward(const HandlerCall& call) {
    const std::string& id = dynamic_cast<const CEmailReward&>(call.message).mail_id();
    std::lock_guard lock(_mutex);
    SListMail mails = _MailsOf(PlayerOf(call));
    auto& list = *mails.mutable_mails();
    const auto mail =
        std::find_if(list.begin(), list.end(), [&](const Mail& m) { return m.mail_id() == id; });
    // An unknown id and a mail not yet claimed get the same error, and the bag stays untouched.
    if (mail == list.end() || mail->mail_status() == Mail::SENT)
        return {ErrorCode::PARAMETER_ERROR, "the mail is not claimed", nullptr};
    auto reply = std::make_shared<SEmailReward>();
    // A mail already REWARDED skips this block: the reply then has no rewards, just the current
    // bag.
    if (mail->mail_status() == Mail::CLAIMED) {
        google::protobuf::RepeatedPtrField<Reward> rewards;
        // Converts the mail's reward type to the bag's. The welcome mail's "cur", 1002, 200
        // becomes CUR, 1002, 200.
        for (const Mail::Reward& reward : mail->rewards()) {
            Reward& credit = *rewards.Add();
            credit.set_reward_type(reward.reward_type() == "cur" ? CUR : ITEM);
            credit.set_reward_id(reward.reward_id());
            credit.set_reward_num(reward.reward_value());
        }
        *reply->mutable_rewards() = rewards;
        _bags.Grant(PlayerOf(call), rewards);
        // Written under the same lock as the check above, so two simultaneous requests cannot both
        // find the mail CLAIMED.
        mail->set_mail_status(Mail::REWARDED);
        _documents.Put(PlayerOf(call), kMails, mails);
    }
    *reply->mutable_bag() = _bags.BagOf(PlayerOf(call));
    return {0, "ok", reply};
}

}  // namespace localserver
