#pragma once

#include <google/protobuf/message.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/DebugUtil.h"
#include "framework/utils/GameErrorLog.h"
#include "framework/utils/LoggedCall.h"
#include "game/player/UserData.h"
#include "home/home_common.pb.h"
#include "net/api/APIManager.h"
#include "platform/error_code.pb.h"
#include "protocol/EnumNames.h"
#include "protocol/MessageText.h"

// What the command facade's operations share: sending, the three failure-log forms and applying a
// reply's bag. Used by ServerCMD's sources only.
namespace servercmd {

template <class Request, class Reply>
void Send(const Request& request, std::function<void(const std::shared_ptr<Reply>&)> onReply,
          std::function<void(ErrorCode, const std::string&, const std::shared_ptr<Reply>&)> onError) {
    MirelSDK::APIManager::Instance()->Send<Request, Reply>(request, std::move(onReply), std::move(onError));
}

inline std::string TextOf(const google::protobuf::Message* message) {
    return message ? MessageText::ToString(*message) : std::string();
}

// The command's own format with the error code's name, the error text and the reply.
inline void LogFormat(const char* format, ErrorCode code, const std::string& errmsg,
                      const google::protobuf::Message* reply) {
    MirelSDK::DebugUtil::LogError(format, EnumNames::Of(code), errmsg, TextOf(reply));
}

// Global.LogError's line: the command's text, the error code's name and the error text.
inline void LogGlobal(const char* text, ErrorCode code, const std::string& errmsg) {
    GameErrorLog::Write(text, {EnumNames::Of(code), errmsg});
}

// The line begun by `beginning` (ending in "error no = "), then the code, the text and the reply.
inline void LogErrorNo(const std::string& beginning, ErrorCode code, const std::string& errmsg,
                       const google::protobuf::Message* reply) {
    MirelSDK::DebugUtil::LogError(beginning + EnumNames::Of(code) + ", errmsg = " + errmsg +
                                  ", resp = " + TextOf(reply));
}

// The reply's bag, shared with the reply; null when the reply has none.
template <class Reply>
std::shared_ptr<Bag> BagOf(const std::shared_ptr<Reply>& reply) {
    return reply && reply->has_bag() ? std::shared_ptr<Bag>(reply, reply->mutable_bag()) : nullptr;
}

inline void ApplyBag(const std::shared_ptr<Bag>& bag) {
    if (bag) UserData::Registered().OnBagReceived(bag);
}

// An analytics step of a reply's handling: what it throws is logged and the handling goes on.
template <class Step>
void Analytics(const char* command, Step&& step) {
    LoggedCall(command, std::forward<Step>(step));
}

template <class Callback, class... A>
void Answer(const Callback& callback, A&&... args) {
    if (callback) callback(std::forward<A>(args)...);
}

}  // namespace servercmd
