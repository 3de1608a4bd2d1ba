/*
 * Caches the mails by id and hands the whole map to the badge after each change.
 */
#include "game/cache/CachedEmail.h"

#include "net/ui/UISeam.h"

CachedEmail& CachedEmail::Instance() {
    static CachedEmail s_instance;
    return s_instance;
}

void CachedEmail::RefreshData(const std::vector<std::shared_ptr<Mail>>& listMail) {
    _dicMail.Clear();
    for (const std::shared_ptr<Mail>& mail : listMail) {
        if (mail) _dicMail.TryAdd(mail->mail_id(), mail);
    }
    UISeam::Get().SetEmailRedSpot(_dicMail);
}

void CachedEmail::SetMailReaded(const std::string& mailId) {
    // Changes the shared message itself, so other holders of this mail see it as claimed.
    if (std::shared_ptr<Mail>* mail = _dicMail.Find(mailId)) (*mail)->set_mail_status(Mail::CLAIMED);
    UISeam::Get().SetEmailRedSpot(_dicMail);
}
