/*
 * Keeps each player's support conversation as one stored document and the unread flag as a second
 * one, both filed under the player's id. The handlers and the public members take the mutex once
 * and then call the underscore helpers, which do no locking themselves. Storing a message reads
 * the whole conversation, appends to it and writes it back, so the lock has to span both ends or
 * one of two concurrent messages would be lost.
 */
#include "UserComplainService.h"

#include <algorithm>

#include "HandlerReplies.h"

namespace localserver {

namespace {

constexpr const char* kConversation = "user_complain";
constexpr const char* kUnread = "user_complain_unread";

// The characters of UTF-8 text: every byte that does not continue a character.
size_t CharacterCount(const std::string& text) {
    // Continuation bytes have the form 10xxxxxx, so the mask yields 0x80 for them alone: "é" is C3
    // A9, of which only C3 is counted.
    return static_cast<size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

UserComplainService::UserComplainService(PlayerDocuments& documents) : _documents(documents) {}

void UserComplainService::AddHandlers(HandlerTable& handlers) {
    AddHandler(handlers, "CSendUserComplainMessage", this, &UserComplainService::Send);
    AddHandler(handlers, "CListUserComplainMessage", this, &UserComplainService::List);
    AddHandler(handlers, "CCheckUserComplainMessage", this, &UserComplainService::Check);
}

std::vector<UserComplainMessage> UserComplainService::Messages(int64_t playerId) {
    std::lock_guard lock(_mutex);
    const SListUserComplainMessage conversation = _ConversationOf(playerId);
    return {conversation.messages().begin(), conversation.messages().end()};
}

void UserComplainService::Add(int64_t playerId, const UserComplainMessage& message) {
    std::lock_guard lock(_mutex);
    _Append(playerId, message);
    // A player's own message leaves the flag as it was, so an earlier reply that was not listed
    // stays unread.
    if (message.message_type() == UserComplainMessage::REPLY) _SetUnread(playerId, true);
}

// Call with _mutex held; it is not recursive, so locking again in here would deadlock. A player
// with nothing stored gets an empty conversation.
SListUserComplainMessage UserComplainService::_ConversationOf(int64_t playerId) {
    return _documents.Get<SListUserComplainMessage>(playerId, kConversation)
        .value_or(SListUserComplainMessage());
}

void UserComplainService::_Append(int64_t playerId, const UserComplainMessage& message) {
    SListUserComplainMessage conversation = _ConversationOf(playerId);
    *conversation.add_messages() = message;
    _documents.Put(playerId, kConversation, conversation);
}

void UserComplainService::_SetUnread(int64_t playerId, bool unread) {
    SCheckUserComplainMessage check;
    check.set_result(unread);
    _documents.Put(playerId, kUnread, check);
}

HandlerOutcome UserComplainService::Send(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CSendUserComplainMessage&>(call.message);
    if (!request.has_message() || request.message().message().empty()) return Refused("an empty message");
    // 2000 three-byte characters are about 6000 bytes and pass both bounds; the byte bound also
    // covers the message's other fields.
    if (CharacterCount(request.message().message()) > kMaxMessageChars ||
        request.message().ByteSizeLong() > kMaxMessageBytes)
        return Refused("the message is too long");
    std::lock_guard lock(_mutex);
    if (_ConversationOf(PlayerOf(call)).ByteSizeLong() + request.message().ByteSizeLong() > kMaxConversationBytes)
        return Refused("the conversation is full");
    _Append(PlayerOf(call), request.message());
    return Ok(std::make_shared<SSendUserComplainMessage>());
}

HandlerOutcome UserComplainService::List(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SListUserComplainMessage>(_ConversationOf(PlayerOf(call)));
    // Copying and clearing under one lock means a reply added meanwhile raises the flag again
    // afterwards instead of being cleared unseen.
    _SetUnread(PlayerOf(call), false);
    return Ok(reply);
}

HandlerOutcome UserComplainService::Check(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    // With no flag stored the default message answers false, the protobuf default of a bool.
    auto reply = std::make_shared<SCheckUserComplainMessage>(
        _documents.Get<SCheckUserComplainMessage>(PlayerOf(call), kUnread)
            .value_or(SCheckUserComplainMessage()));
    return Ok(reply);
}

}  // namespace localserver
