#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "PlayerDocuments.h"
#include "ServerHandler.h"
#include "social/user_complain.pb.h"

namespace localserver {

// The players' conversations with support ("/api/user_complain"): a send stores the player's message as
// it came (at most kMaxMessageChars characters, kMaxMessageBytes in all, while the conversation stays
// within kMaxConversationBytes; past a bound it is refused and nothing stored), the list gives the conversation in the order written, and the check answers true while a
// support reply has not been listed since it was added. Support replies come from tests. The public
// members are thread-safe.
class UserComplainService {
public:
    // The client's input bound.
    static constexpr size_t kMaxMessageChars = 2000;
    static constexpr size_t kMaxMessageBytes = 16 * 1024;
    // Far under the client's 16 MiB reply bound.
    static constexpr size_t kMaxConversationBytes = 4 * 1024 * 1024;

    explicit UserComplainService(PlayerDocuments& documents);

    void AddHandlers(HandlerTable& handlers);

    std::vector<UserComplainMessage> Messages(int64_t playerId);
    // Appends a message as it stands (a player's or a reply); a reply leaves the check true until the
    // next list.
    void Add(int64_t playerId, const UserComplainMessage& message);

private:
    HandlerOutcome Send(const HandlerCall& call);
    HandlerOutcome List(const HandlerCall& call);
    HandlerOutcome Check(const HandlerCall& call);

    SListUserComplainMessage _ConversationOf(int64_t playerId);
    void _Append(int64_t playerId, const UserComplainMessage& message);
    void _SetUnread(int64_t playerId, bool unread);

    PlayerDocuments& _documents;
    std::mutex _mutex;
};

}  // namespace localserver
