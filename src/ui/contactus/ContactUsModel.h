#pragma once

#include <functional>
#include <memory>
#include <string>

#include "social/user_complain.pb.h"

namespace Gameplay {

// The player's support conversation on the game server: lists it and sends new messages. Each request
// calls back its own requester exactly once, whatever else is in flight. Keeps the last list received and
// the last message sent. One lazily made instance; main thread only.
class ContactUsModel {
public:
    using Action = std::function<void()>;

    static ContactUsModel& Instance();

    std::shared_ptr<SListUserComplainMessage> MessageList;
    std::shared_ptr<UserComplainMessage> TempSendMessage;

    void GetMessageList(Action resultCB, Action errorCB);
    // Sends `message` with the player's and the device's facts.
    void SenMyMessage(const std::string& message, Action resultCB, Action errorCB);

    // The message as it is sent: the text, the player, the time and the device.
    static UserComplainMessage BuildMessage(const std::string& message);
};

}  // namespace Gameplay
