#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Mirelkit {

// A multicast event whose subscribing and unsubscribing are safe from any thread: each swaps in a new
// subscriber list atomically (compare and swap). Raise calls the subscribers of the list it loaded, in
// order, on the caller's thread; nothing when nobody subscribed. A subscriber's exception goes to the
// caller of Raise.
template <class... Args>
class AtomicEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        const Token token = nextToken.fetch_add(1);
        // Built once: the change below runs again after a failed swap, so it copies the entry.
        const Entry entry{token, std::move(handler)};
        Swap([&](List& list) { list.push_back(entry); });
        return token;
    }

    void Remove(Token token) {
        Swap([&](List& list) {
            std::erase_if(list, [&](const Entry& entry) { return entry.token == token; });
        });
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = _list.load();
        if (!list) return;
        for (const Entry& entry : *list) entry.handler(args...);
    }

    std::size_t Count() const {
        const std::shared_ptr<const List> list = _list.load();
        return list ? list->size() : 0;
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    template <class Change>
    void Swap(Change&& change) {
        std::shared_ptr<const List> seen = _list.load();
        std::shared_ptr<const List> updated;
        do {
            auto copy = seen ? std::make_shared<List>(*seen) : std::make_shared<List>();
            change(*copy);
            updated = std::move(copy);
        } while (!_list.compare_exchange_weak(seen, updated));
    }

    std::atomic<std::shared_ptr<const List>> _list;
    static inline std::atomic<Token> nextToken{1};
};

}  // namespace Mirelkit
