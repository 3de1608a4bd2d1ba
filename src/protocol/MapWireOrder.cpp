/*
 * Reads a message's wire bytes a second time, side by side with the parsed message, so that map
 * keys can be filed under the address of the message object that holds the map. Record starts a
 * Walker, which fills s_holders; Recorded looks keys up there, and AppendUnrecorded completes a
 * list with keys the table lacks. Because addresses can be reused after a message dies, each
 * record carries a weak pointer to its root message and counts only while that lives. The table is
 * shared without a lock.
 */
#include "protocol/MapWireOrder.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::io::CodedInputStream;

// Protobuf wire types, the low three bits of a tag; the remaining bits are the field number.
constexpr int kVarint = 0, kFixed64 = 1, kLengthDelimited = 2, kStartGroup = 3, kEndGroup = 4, kFixed32 = 5;

// The recorded keys of one message object, by field number. The root is the whole message given to
// Record, which for a sub-message is the owner that decides its lifetime.
struct Holder {
    // Weak, so that recording does not keep the message alive.
    std::weak_ptr<const Message> root;
    std::unordered_map<int, std::vector<std::string>> maps;
};

std::unordered_map<const Message*, Holder> s_holders;
// The table size at which the next Record first clears out expired entries.
size_t s_sweepAt = 64;

// The is_map test comes first, because only a map field's entry type has a key to ask about.
bool IsStringMap(const FieldDescriptor* field) {
    return field->is_map() && field->message_type()->map_key()->type() == FieldDescriptor::TYPE_STRING;
}

// Whether messages of `type` hold a string-keyed map, directly or through their message fields.
bool HoldsStringMap(const Descriptor* type) {
    // The answer depends on the type alone, so it is remembered by descriptor.
    static std::unordered_map<const Descriptor*, bool> s_holds;
    if (const auto known = s_holds.find(type); known != s_holds.end()) return known->second;
    s_holds[type] = false;  // a type that contains itself adds nothing through itself
    bool holds = false;
    for (int i = 0; i < type->field_count() && !holds; ++i) {
        const FieldDescriptor* field = type->field(i);
        if (field->type() != FieldDescriptor::TYPE_MESSAGE) continue;
        // A map counts by its own key type; maps inside its values are not looked into.
        holds = IsStringMap(field) || (!field->is_map() && HoldsStringMap(field->message_type()));
    }
    return s_holds[type] = holds;
}

// Steps over the payload of a field whose tag is already read; false when the bytes end early or
// are malformed. The values read are discarded.
bool SkipField(CodedInputStream& in, uint32_t tag) {
    uint64_t varint = 0;
    uint32_t length = 0;
    switch (tag & 7) {
        case kVarint:
            return in.ReadVarint64(&varint);
        case kFixed64:
            return in.ReadLittleEndian64(&varint);
        case kLengthDelimited:
            return in.ReadVarint32(&length) && in.Skip(static_cast<int>(length));
        case kFixed32:
            return in.ReadLittleEndian32(&length);
        case kStartGroup:
            // Groups have no length, so their fields are skipped one by one until an end tag with
            // the same field number. Field 5 opens with tag 43 (5 * 8 + 3) and closes with 44.
            // Running out of input first is a failure.
            while (const uint32_t inner = in.ReadTag()) {
                if ((inner & 7) == kEndGroup) return (inner >> 3) == (tag >> 3);
                if (!SkipField(in, inner)) return false;
            }
            return false;
        default:
            return false;
    }
}

// The key of one map entry; the stream stands after the entry.
bool ReadEntryKey(CodedInputStream& in, std::string& key) {
    uint32_t length = 0;
    if (!in.ReadVarint32(&length)) return false;
    // The limit makes ReadTag return 0 at the end of the entry instead of running into the next
    // field.
    const CodedInputStream::Limit limit = in.PushLimit(static_cast<int>(length));
    // An entry may omit its key, which then means the empty string, so no earlier content may
    // remain.
    key.clear();
    bool ok = true;
    while (ok) {
        const uint32_t tag = in.ReadTag();
        if (tag == 0) break;
        uint32_t keyLength = 0;
        // The key is field 1 of an entry, tag 10 as a length-delimited field; the value and
        // anything else is skipped.
        ok = tag == ((1u << 3) | kLengthDelimited)
                 ? in.ReadVarint32(&keyLength) && in.ReadString(&key, static_cast<int>(keyLength))
                 : SkipField(in, tag);
    }
    in.PopLimit(limit);
    return ok;
}

// Walks the fields of `holder` on the wire up to the current limit, noting map keys in `holder`'s record
// and descending into sub-messages that hold maps.
class Walker {
public:
    explicit Walker(const std::shared_ptr<const Message>& root) : _root(root) {}

    // Ends with true when ReadTag returns 0, and with false at the first field that cannot be
    // read; keys noted before that stay recorded.
    bool Walk(const Message& holder, CodedInputStream& in) {
        const Descriptor* type = holder.GetDescriptor();
        while (const uint32_t tag = in.ReadTag()) {
            const FieldDescriptor* field = type->FindFieldByNumber(static_cast<int>(tag >> 3));
            // Unknown fields, and known ones sent with another wire type, are not treated as
            // messages and get skipped.
            const bool message =
                field && (tag & 7) == kLengthDelimited && field->type() == FieldDescriptor::TYPE_MESSAGE;
            bool ok = true;
            if (message && IsStringMap(field)) {
                std::string key;
                ok = ReadEntryKey(in, key);
                // A key sent twice keeps its first position: b, a, b is recorded as b, a.
                if (ok && _seen[&holder][field->number()].insert(key).second) {
                    KeysOf(holder, field->number()).push_back(key);
                }
            } else if (message && !field->is_map() && HoldsStringMap(field->message_type())) {
                // The nth occurrence of a repeated field on the wire is its nth element in memory.
                // The count belongs to the holder, so it carries on when the holder itself arrives
                // in several pieces.
                ok = WalkSubMessage(holder, field, _nextElement[&holder][field->number()]++, in);
            } else {
                ok = SkipField(in, tag);
            }
            if (!ok) return false;
        }
        return true;
    }

private:
    bool WalkSubMessage(const Message& holder, const FieldDescriptor* field, int element,
                        CodedInputStream& in) {
        const google::protobuf::Reflection* reflection = holder.GetReflection();
        // Stays null when the parsed message has no such element; the bytes are then skipped, so
        // the stream keeps its place for the fields that follow.
        const Message* sub = nullptr;
        if (field->is_repeated()) {
            if (element < reflection->FieldSize(holder, field))
                sub = &reflection->GetRepeatedMessage(holder, field, element);
        } else if (reflection->HasField(holder, field)) {
            sub = &reflection->GetMessage(holder, field);
        }
        uint32_t length = 0;
        if (!in.ReadVarint32(&length)) return false;
        const CodedInputStream::Limit limit = in.PushLimit(static_cast<int>(length));
        const bool ok = sub ? Walk(*sub, in) : in.Skip(in.BytesUntilLimit());
        // The outer limit is restored on failure too.
        in.PopLimit(limit);
        return ok;
    }

    // The first touch in a walk replaces what the table held for this address, whether from an
    // earlier Record or from a dead message whose memory was reused. Later touches in the same
    // walk add to the record.
    std::vector<std::string>& KeysOf(const Message& holder, int fieldNumber) {
        Holder& record = s_holders[&holder];
        if (_touched.insert(&holder).second) record = Holder{_root, {}};  // a new record, or recorded anew
        return record.maps[fieldNumber];
    }

    std::shared_ptr<const Message> _root;
    // Holders whose record this walk has already started.
    std::unordered_set<const Message*> _touched;
    // Per holder and field, across the holder's merged occurrences on the wire.
    std::unordered_map<const Message*, std::unordered_map<int, std::unordered_set<std::string>>> _seen;
    std::unordered_map<const Message*, std::unordered_map<int, int>> _nextElement;
};

// The threshold doubles with what survives, which keeps full passes rare: 100 live records put the
// next sweep at 200, and it never drops below 64.
void SweepExpired() {
    if (s_holders.size() < s_sweepAt) return;
    std::erase_if(s_holders, [](const auto& entry) { return entry.second.root.expired(); });
    s_sweepAt = std::max<size_t>(64, 2 * s_holders.size());
}

}  // namespace

void MapWireOrder::Record(const std::shared_ptr<const Message>& message, std::string_view bytes) {
    if (!message || !HoldsStringMap(message->GetDescriptor())) return;
    SweepExpired();
    CodedInputStream in(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
    // The outcome of the walk is not passed on: on malformed bytes the keys read so far remain,
    // and Keys adds the others in ascending order.
    Walker(message).Walk(*message, in);
}

// The pointer leads into the table, so it should be used before the next Record, which may replace
// or sweep the entry.
const std::vector<std::string>* MapWireOrder::Recorded(const Message& holder, int fieldNumber) {
    const auto found = s_holders.find(&holder);
    if (found == s_holders.end()) return nullptr;
    // An expired root means the holder now at this address is a different message, so the old keys
    // must not be applied to it.
    if (found->second.root.expired()) {
        s_holders.erase(found);
        return nullptr;
    }
    const auto keys = found->second.maps.find(fieldNumber);
    return keys == found->second.maps.end() ? nullptr : &keys->second;
}

// The others may include keys already listed; those are removed first. Sorting makes the result
// independent of the map's unspecified iteration order: b with others c, b, a gives b, a, c.
void MapWireOrder::AppendUnrecorded(std::vector<std::string>& keys, std::vector<std::string> others) {
    const std::unordered_set<std::string> listed(keys.begin(), keys.end());
    std::erase_if(others, [&](const std::string& key) { return listed.contains(key); });
    std::sort(others.begin(), others.end());
    keys.insert(keys.end(), others.begin(), others.end());
}
