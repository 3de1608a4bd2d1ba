#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "BagService.h"
#include "PlayerDocuments.h"
#include "ServerHandler.h"
#include "social/mail.pb.h"

namespace localserver {

// The players' mail boxes ("/api/mail"): one seeded mail to begin with, a welcome with a message and a cash
// reward and no picture; a claim marks a mail claimed, and the reward of a claimed mail is credited to the
// bag once (a second request gets the bag unchanged). The public members are thread-safe.
class MailService {
public:
    static constexpr const char* kWelcomeMailId = "welcome";
    static constexpr uint32_t kWelcomeMailCash = 200;

    MailService(PlayerDocuments& documents, BagService& bags);

    void AddHandlers(HandlerTable& handlers);

    std::vector<Mail> Mails(int64_t playerId);
    void SetMails(int64_t playerId, const std::vector<Mail>& mails);

    // A rating-result mail: its picture at `pictureUrl`, a message, 50 cash as its reward and, as rich
    // info, the design's score "3.14159" with 5 gems for four stars and one striped rug (40001) for five.
    static Mail RatingResultMail(const std::string& id, const std::string& pictureUrl);
    // A mail with its picture at `pictureUrl` and a message, nothing to claim.
    static Mail PictureMail(const std::string& id, const std::string& pictureUrl);

private:
    HandlerOutcome ListMail(const HandlerCall& call);
    HandlerOutcome ClaimMail(const HandlerCall& call);
    HandlerOutcome EmailReward(const HandlerCall& call);

    SListMail _MailsOf(int64_t playerId);

    PlayerDocuments& _documents;
    BagService& _bags;
    std::mutex _mutex;
};

}  // namespace localserver
