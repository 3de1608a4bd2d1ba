/*
 * Compares and hashes protobuf messages of any type through reflection, field by field, with the
 * unknown fields last. Equals and Hash share the same readers, because messages that compare equal
 * have to hash alike; a change to how one treats a field must be matched in the other.
 * Sub-messages lead back into Equals and Hash through ValuesEqual and ValueHash, so the depth of
 * recursion follows the nesting of the messages. Nothing is cached between calls.
 */
#include "protocol/MessageEquality.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/unknown_field_set.h>

#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// One element of a field: the singular value (index < 0) or element `index` of a repeated field.
struct FieldSlot {
    // Held by reference, so a slot must not outlive its message.
    const Message& message;
    const FieldDescriptor* field;
    // Also decides which reflection getters are used, since singular and repeated fields have
    // separate ones.
    int index;
};

// A scalar as its bit pattern, so that equality of patterns is the equality the game defines.
struct ScalarBits {
    std::uint64_t bits;
    // Judged by value, not by pattern: -0.0 counts as default although its bits differ from those
    // of 0.0.
    bool isDefault;
};

// Copying the bytes makes a NaN equal to a NaN with the same bits, and keeps 0.0 and -0.0 apart,
// unlike == on the numbers. A 4-byte value leaves the upper half zero.
template <class F>
std::uint64_t FloatBits(F value) {
    if constexpr (sizeof(F) == 4) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    } else {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
}

// Reflection getters must match the field's C++ type exactly, hence one case per type, each
// choosing between the repeated and the singular getter.
ScalarBits ReadScalar(const FieldSlot& s) {
    const Reflection* r = s.message.GetReflection();
    const bool rep = s.index >= 0;
    switch (s.field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32: {
            const std::int32_t v =
                rep ? r->GetRepeatedInt32(s.message, s.field, s.index) : r->GetInt32(s.message, s.field);
            // Sign extension maps each value to one pattern, so -1 becomes 64 one bits.
            return {static_cast<std::uint64_t>(static_cast<std::int64_t>(v)), v == 0};
        }
        case FieldDescriptor::CPPTYPE_INT64: {
            const std::int64_t v =
                rep ? r->GetRepeatedInt64(s.message, s.field, s.index) : r->GetInt64(s.message, s.field);
            return {static_cast<std::uint64_t>(v), v == 0};
        }
        case FieldDescriptor::CPPTYPE_UINT32: {
            const std::uint32_t v =
                rep ? r->GetRepeatedUInt32(s.message, s.field, s.index) : r->GetUInt32(s.message, s.field);
            return {v, v == 0};
        }
        case FieldDescriptor::CPPTYPE_UINT64: {
            const std::uint64_t v =
                rep ? r->GetRepeatedUInt64(s.message, s.field, s.index) : r->GetUInt64(s.message, s.field);
            return {v, v == 0};
        }
        case FieldDescriptor::CPPTYPE_BOOL: {
            const bool v =
                rep ? r->GetRepeatedBool(s.message, s.field, s.index) : r->GetBool(s.message, s.field);
            return {v ? 1u : 0u, !v};
        }
        case FieldDescriptor::CPPTYPE_ENUM: {
            // Read as a number rather than a value descriptor, so numbers the enumeration does not
            // define still compare correctly.
            const int v = rep ? r->GetRepeatedEnumValue(s.message, s.field, s.index)
                              : r->GetEnumValue(s.message, s.field);
            return {static_cast<std::uint64_t>(static_cast<std::int64_t>(v)), v == 0};
        }
        case FieldDescriptor::CPPTYPE_FLOAT: {
            const float v =
                rep ? r->GetRepeatedFloat(s.message, s.field, s.index) : r->GetFloat(s.message, s.field);
            return {FloatBits(v), v == 0.0f};
        }
        case FieldDescriptor::CPPTYPE_DOUBLE: {
            const double v =
                rep ? r->GetRepeatedDouble(s.message, s.field, s.index) : r->GetDouble(s.message, s.field);
            return {FloatBits(v), v == 0.0};
        }
        default:
            // Strings and messages are not scalars; the callers branch them off before they get
            // here.
            return {0, true};
    }
}

// Serves bytes fields too, which share the string C++ type. The result is a copy.
std::string ReadString(const FieldSlot& s) {
    const Reflection* r = s.message.GetReflection();
    return s.index >= 0 ? r->GetRepeatedString(s.message, s.field, s.index)
                        : r->GetString(s.message, s.field);
}

// An unset singular field yields the type's default instance, so the reference is usable without a
// presence test.
const Message& ReadMessage(const FieldSlot& s) {
    const Reflection* r = s.message.GetReflection();
    return s.index >= 0 ? r->GetRepeatedMessage(s.message, s.field, s.index)
                        : r->GetMessage(s.message, s.field);
}

// Folds 64 bits into 32. The first shift brings high bits down before the multiplication; without
// it the low half of the product would depend on the low half of the input alone, and values
// differing only above bit 31 would collide. Zero stays zero.
std::uint32_t Mix(std::uint64_t bits) {
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdULL;
    bits ^= bits >> 33;
    return static_cast<std::uint32_t>(bits);
}

// Both slots must name the same field, since the type is taken from the first.
bool ValuesEqual(const FieldSlot& a, const FieldSlot& b) {
    switch (a.field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_STRING:
            return ReadString(a) == ReadString(b);
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return MessageEquality::Equals(ReadMessage(a), ReadMessage(b));
        default:
            return ReadScalar(a).bits == ReadScalar(b).bits;
    }
}

std::uint32_t ValueHash(const FieldSlot& s) {
    switch (s.field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_STRING:
            // std::hash promises equal results only within one run of the program, so these hashes
            // are not fit for storing.
            return Mix(std::hash<std::string>{}(ReadString(s)));
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return MessageEquality::Hash(ReadMessage(s));
        default:
            return Mix(ReadScalar(s).bits);
    }
}

// Whether a singular field holds something other than its default (or, with presence, is set).
bool IsSet(const Message& m, const FieldDescriptor* f) {
    // With presence, a field explicitly set to its default still counts as set.
    if (f->has_presence()) {
        return m.GetReflection()->HasField(m, f);
    }
    const FieldSlot slot{m, f, -1};
    if (f->cpp_type() == FieldDescriptor::CPPTYPE_STRING) {
        return !ReadString(slot).empty();
    }
    return !ReadScalar(slot).isDefault;
}

// The key of a map entry as text, for matching entries whatever their order.
std::string MapKey(const Message& entry) {
    const FieldDescriptor* keyField = entry.GetDescriptor()->map_key();
    const FieldSlot slot{entry, keyField, -1};
    if (keyField->cpp_type() == FieldDescriptor::CPPTYPE_STRING) {
        return ReadString(slot);
    }
    // Bits written in decimal, so an int32 key of -1 becomes "18446744073709551615". Keys of one
    // map share a type, so different keys give different texts.
    return std::to_string(ReadScalar(slot).bits);
}

bool MapsEqual(const Message& a, const Message& b, const FieldDescriptor* f) {
    const Reflection* ra = a.GetReflection();
    const Reflection* rb = b.GetReflection();
    const int size = ra->FieldSize(a, f);
    // With equal sizes and unique keys, finding each of a's keys in b is enough; b needs no second
    // pass for extras.
    if (size != rb->FieldSize(b, f)) {
        return false;
    }
    std::unordered_map<std::string, int> indexOfKey;
    for (int i = 0; i < size; ++i) {
        // Indexing b by key first replaces a nested search through its entries.
        indexOfKey[MapKey(rb->GetRepeatedMessage(b, f, i))] = i;
    }
    const FieldDescriptor* valueField = f->message_type()->map_value();
    for (int i = 0; i < size; ++i) {
        const Message& entry = ra->GetRepeatedMessage(a, f, i);
        const auto found = indexOfKey.find(MapKey(entry));
        if (found == indexOfKey.end()) {
            return false;
        }
        const Message& other = rb->GetRepeatedMessage(b, f, found->second);
        // The keys already match, so only the values are left to compare.
        if (!ValuesEqual({entry, valueField, -1}, {other, valueField, -1})) {
            return false;
        }
    }
    return true;
}

bool FieldsEqual(const Message& a, const Message& b, const FieldDescriptor* f) {
    // Tested before is_repeated, because a map field is also repeated and would otherwise be
    // compared by position.
    if (f->is_map()) {
        return MapsEqual(a, b, f);
    }
    if (f->is_repeated()) {
        const int size = a.GetReflection()->FieldSize(a, f);
        if (size != b.GetReflection()->FieldSize(b, f)) {
            return false;
        }
        for (int i = 0; i < size; ++i) {
            if (!ValuesEqual({a, f, i}, {b, f, i})) {
                return false;
            }
        }
        return true;
    }
    if (f->has_presence()) {
        // An optional number set to 0 differs from an unset one, although both read as 0. Two
        // unset fields are equal without reading a value.
        const bool setA = IsSet(a, f);
        if (setA != IsSet(b, f)) {
            return false;
        }
        return !setA || ValuesEqual({a, f, -1}, {b, f, -1});
    }
    return ValuesEqual({a, f, -1}, {b, f, -1});
}

std::uint32_t RepeatedHash(const Message& m, const FieldDescriptor* f) {
    const int size = m.GetReflection()->FieldSize(m, f);
    // An empty list or map hashes to 0 and so leaves the message's hash unchanged.
    std::uint32_t hash = 0;
    if (f->is_map()) {
        // Entries combine without order, as maps compare without order.
        for (int i = 0; i < size; ++i) {
            hash += MessageEquality::Hash(m.GetReflection()->GetRepeatedMessage(m, f, i));
        }
        return hash;
    }
    for (int i = 0; i < size; ++i) {
        // Order matters here: element hashes 1 and 2 give 1 * 31 + 2 = 33, while 2 and 1 give 63.
        hash = hash * 31 + ValueHash({m, f, i});
    }
    return hash;
}

// The serialized form stands in for the unknown fields, so the same fields in another order count
// as different.
std::string UnknownBytes(const Message& m) {
    std::string bytes;
    m.GetReflection()->GetUnknownFields(m).SerializeToString(&bytes);
    return bytes;
}

}  // namespace

bool MessageEquality::Equals(const Message& a, const Message& b) {
    // Spares a full walk when a message is compared with itself.
    if (&a == &b) {
        return true;
    }
    const google::protobuf::Descriptor* type = a.GetDescriptor();
    if (type != b.GetDescriptor()) {
        return false;
    }
    for (int i = 0; i < type->field_count(); ++i) {
        if (!FieldsEqual(a, b, type->field(i))) {
            return false;
        }
    }
    return UnknownBytes(a) == UnknownBytes(b);
}

std::uint32_t MessageEquality::Hash(const Message& message) {
    const google::protobuf::Descriptor* type = message.GetDescriptor();
    // Starting from 1 lets a sub-message that is set but empty contribute 1, where an unset one
    // contributes nothing.
    std::uint32_t hash = 1;
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        if (f->is_repeated()) {
            hash ^= RepeatedHash(message, f);
        } else if (IsSet(message, f)) {
            // Only set fields take part. Within a oneof the field number is mixed in, so that the
            // same value under two alternatives, say 5 in field 2 or in field 3, does not hash
            // alike.
            hash ^= ValueHash({message, f, -1}) ^ (f->containing_oneof() ? Mix(f->number()) : 0u);
        }
    }
    const std::string unknown = UnknownBytes(message);
    if (!unknown.empty()) {
        hash ^= Mix(std::hash<std::string>{}(unknown));
    }
    return hash;
}
