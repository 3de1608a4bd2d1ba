#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/ui/GameUI.h"
#include "social/mail.pb.h"

// The mail box by mail id, in reply order, the replies' own messages; every change refreshes the mail
// badge. Lives for the whole run. Main thread only.
class CachedEmail {
public:
    using MailMap = GameUI::MailMap;

    static CachedEmail& Instance();

    MailMap& DicMail() { return _dicMail; }
    // Empties the map, then adds the mails in order, keeping the first of equal ids.
    void RefreshData(const std::vector<std::shared_ptr<Mail>>& listMail);
    // Marks a cached mail claimed; the badge is refreshed either way.
    void SetMailReaded(const std::string& mailId);

private:
    MailMap _dicMail;
};
