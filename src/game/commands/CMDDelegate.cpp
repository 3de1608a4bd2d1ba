/*
 * Keeps a list of listeners with tokens for each request descriptor, in one instance built on
 * first use. Registering appends, unregistering searches by token, and Invoke calls a type's
 * listeners with the same data.
 */
#include "game/commands/CMDDelegate.h"

#include <algorithm>

CMDDelegate& CMDDelegate::Instance() {
    static CMDDelegate s_instance;
    return s_instance;
}

engine::EventToken CMDDelegate::_Register(const google::protobuf::Descriptor* requestType,
                                          DeleGateProte listener) {
    const engine::EventToken token = engine::EventToken::Next();
    if (listener) _dicDeleGate[requestType].push_back({token, std::move(listener)});
    return token;
}

void CMDDelegate::_UnRegister(const google::protobuf::Descriptor* requestType, engine::EventToken token) {
    // Uses find rather than operator[], so an unknown type gets no entry.
    const auto entry = _dicDeleGate.find(requestType);
    if (entry == _dicDeleGate.end()) return;
    std::vector<Registration>& registrations = entry->second;
    const auto found =
        std::find_if(registrations.begin(), registrations.end(),
                     [&](const Registration& registration) { return registration.token == token; });
    if (found != registrations.end()) registrations.erase(found);
}

void CMDDelegate::Invoke(const google::protobuf::Descriptor* requestType, const std::any& serverData,
                         const Args& args) {
    const auto entry = _dicDeleGate.find(requestType);
    if (entry == _dicDeleGate.end()) return;
    // Runs over a copy because a listener may change the vector. One added during the call first
    // runs at the next Invoke; one removed during it still runs this time.
    const std::vector<Registration> snapshot = entry->second;
    for (const Registration& registration : snapshot) registration.listener(serverData, args);
}
