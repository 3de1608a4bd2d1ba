#pragma once

#include <google/protobuf/map.h>
#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The order in which the entries of a message's maps came on the wire, which the generated maps do not
// keep. The request pipeline records every reply it parses; game code then reads a map of the reply, or
// of any of its sub-messages, in wire order for as long as the reply lives. Main thread only.
class MapWireOrder {
public:
    using Message = google::protobuf::Message;

    // Notes the wire order of the string-keyed maps in `message` and in its sub-messages, as parsed from
    // `bytes`. Nothing is kept for a message without such maps.
    static void Record(const std::shared_ptr<const Message>& message, std::string_view bytes);

    // The keys of the map field `fieldNumber` of `holder` that are in `map` now: first those recorded,
    // in their wire order, then any others in ascending order (all of them when nothing was recorded).
    template <class V>
    static std::vector<std::string> Keys(const Message& holder, int fieldNumber,
                                         const google::protobuf::Map<std::string, V>& map);

    // The entries of `map` (the map field `fieldNumber` of `holder`) in the order of Keys.
    template <class V>
    static std::vector<std::pair<std::string, V>> Entries(const Message& holder, int fieldNumber,
                                                          const google::protobuf::Map<std::string, V>& map);

private:
    // The recorded keys of one map, or null.
    static const std::vector<std::string>* Recorded(const Message& holder, int fieldNumber);
    static void AppendUnrecorded(std::vector<std::string>& keys, std::vector<std::string> others);
};

template <class V>
std::vector<std::string> MapWireOrder::Keys(const Message& holder, int fieldNumber,
                                            const google::protobuf::Map<std::string, V>& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    if (const std::vector<std::string>* recorded = Recorded(holder, fieldNumber)) {
        for (const std::string& key : *recorded) {
            if (map.contains(key)) keys.push_back(key);
        }
    }
    if (keys.size() == map.size()) return keys;
    std::vector<std::string> others;
    for (const auto& [key, value] : map) others.push_back(key);
    AppendUnrecorded(keys, std::move(others));
    return keys;
}

template <class V>
std::vector<std::pair<std::string, V>> MapWireOrder::Entries(
    const Message& holder, int fieldNumber, const google::protobuf::Map<std::string, V>& map) {
    std::vector<std::pair<std::string, V>> entries;
    entries.reserve(map.size());
    for (std::string& key : Keys(holder, fieldNumber, map)) {
        const V value = map.at(key);
        entries.emplace_back(std::move(key), value);
    }
    return entries;
}
