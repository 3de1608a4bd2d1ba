#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/EventToken.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine {

// Multicast event. Adding a listener twice makes it run twice; Remove takes away one registration.
// Raise iterates a snapshot taken when it starts: listeners added during a raise run from the next
// raise, listeners removed during a raise still run in it. A listener given an owner is dropped once
// the owner is destroyed. An exception from a listener is logged as an error and the rest still run.
// Each listener carries the text of its method (for tools that list them). Main thread only.
template <class... Args>
class Event {
public:
    using Token = EventToken;
    using Listener = std::function<void(Args...)>;

    static constexpr const char* kAnonymousMethod = "<lambda>";

    // One live registration as tools show it.
    struct ListenerView {
        std::string method;
        Ref<Object> owner;
    };

    Token Add(Listener listener, Ref<Object> owner = {}, std::string method = kAnonymousMethod) {
        auto entry = std::make_shared<Entry>();
        entry->method = std::move(method);
        entry->token = EventToken::Next();
        entry->listener = std::move(listener);
        entry->hasOwner = static_cast<bool>(owner);
        entry->owner = owner;
        entries_.push_back(std::move(entry));
        return entries_.back()->token;
    }

    void Remove(Token token) {
        auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const auto& entry) { return entry->token == token; });
        if (found != entries_.end()) entries_.erase(found);
    }

    void RemoveAll() { entries_.clear(); }

    void Raise(Args... args) {
        DropDeadOwners();
        const auto snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->hasOwner && !entry->owner) continue;
            try {
                entry->listener(args...);
            } catch (...) {
                Log::Error("Exception in an event listener: " + ExceptionText());
            }
        }
    }

    // Live registrations (listeners whose owner died are not counted).
    size_t Count() const {
        return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) {
            return !entry->hasOwner || static_cast<bool>(entry->owner);
        }));
    }

    // Live registrations in the order added.
    std::vector<ListenerView> Listeners() const {
        std::vector<ListenerView> views;
        for (const auto& entry : entries_) {
            if (!entry->hasOwner || entry->owner) views.push_back({entry->method, entry->owner});
        }
        return views;
    }

private:
    struct Entry {
        Token token;
        Listener listener;
        std::string method;
        Ref<Object> owner;
        bool hasOwner = false;
    };

    void DropDeadOwners() {
        std::erase_if(entries_, [](const auto& entry) { return entry->hasOwner && !entry->owner; });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
