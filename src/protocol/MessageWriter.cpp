/*
 * Finds negative zeros in a message by reflection and serializes the message with them replaced.
 * WalkFloats is the shared traversal: the search stops it at the first hit, the replacement lets
 * it run to the end. Serialize copies the message just when the search finds something, so the
 * caller's message stays unchanged. Both walks consult CanHoldFloat, whose cache is shared by the
 * whole process behind a mutex.
 */
#include "protocol/MessageWriter.h"

#include <google/protobuf/descriptor.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "protocol/MessageCopy.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

bool IsFloating(const FieldDescriptor* f) {
    return f->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT ||
           f->cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE;
}

bool IsMessage(const FieldDescriptor* f) {
    return f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
}

// Searches the type graph depth first. A type already in seen answers false, which ends recursion
// in types that contain themselves: if A holds B and B holds A, the second visit to A adds nothing
// and A's remaining fields decide.
bool ReachesFloat(const Descriptor* type, std::unordered_set<const Descriptor*>& seen) {
    if (!seen.insert(type).second) {
        return false;
    }
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        if (IsFloating(f) || (IsMessage(f) && ReachesFloat(f->message_type(), seen))) {
            return true;
        }
    }
    return false;
}

// Whether a message of this type can hold a float anywhere below it; cached per type, so the
// walk skips sub-trees such as maps of counts and lists of rooms without floats.
bool CanHoldFloat(const Descriptor* type) {
    static std::mutex lock;
    static std::unordered_map<const Descriptor*, bool> cache;
    // The lock is held during the search as well. ReachesFloat must therefore not call
    // CanHoldFloat, since a std::mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> guard(lock);
    const auto found = cache.find(type);
    if (found != cache.end()) {
        return found->second;
    }
    std::unordered_set<const Descriptor*> seen;
    const bool result = ReachesFloat(type, seen);
    // Only the starting type's answer is stored. A false for a type further down may just mean
    // that the search was cut at a type it had already seen.
    cache.emplace(type, result);
    return result;
}

template <class F>
bool IsNegativeZero(F value) {
    // -0.0 == 0 is true, so the sign bit tells the two zeros apart; the comparison rules out
    // values such as -0.5 and NaN.
    return value == 0 && std::signbit(value);
}

// Reflection getters must match the field's C++ type and its repeated or singular kind, hence the
// four-way choice. A negative index selects the singular getter.
bool FloatIsNegativeZero(const Message& m, const FieldDescriptor* f, int index) {
    const Reflection* r = m.GetReflection();
    if (f->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT) {
        return IsNegativeZero(index < 0 ? r->GetFloat(m, f) : r->GetRepeatedFloat(m, f, index));
    }
    return IsNegativeZero(index < 0 ? r->GetDouble(m, f) : r->GetRepeatedDouble(m, f, index));
}

void ClearFloat(Message& m, const FieldDescriptor* f, int index) {
    const Reflection* r = m.GetReflection();
    if (f->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT) {
        index < 0 ? r->SetFloat(&m, f, 0.0f) : r->SetRepeatedFloat(&m, f, index, 0.0f);
    } else {
        index < 0 ? r->SetDouble(&m, f, 0.0) : r->SetRepeatedDouble(&m, f, index, 0.0);
    }
}

// Calls visit(message, field, index) for every floating value below message, index -1 for a
// singular field; descends only into present sub-messages that can hold a float. visit returns
// true to stop the walk, and the walk returns whether it was stopped.
template <class M, class Visit>
bool WalkFloats(M& message, Visit&& visit) {
    const Descriptor* type = message.GetDescriptor();
    if (!CanHoldFloat(type)) {
        return false;
    }
    const Reflection* r = message.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        if (IsMessage(f) && !CanHoldFloat(f->message_type())) {
            continue;
        }
        if (!IsFloating(f) && !IsMessage(f)) {
            continue;
        }
        // Reflection presents a map as a repeated field of entry messages, so a float map value is
        // reached as a singular field of its entry.
        const int count = f->is_repeated() ? r->FieldSize(message, f) : 1;
        for (int k = 0; k < count; ++k) {
            const int index = f->is_repeated() ? k : -1;
            if (IsFloating(f)) {
                if (visit(message, f, index)) {
                    return true;
                }
                continue;
            }
            // MutableMessage would create an absent sub-message, and the walk itself would then
            // change what is written.
            if (!f->is_repeated() && !r->HasField(message, f)) {
                continue;
            }
            bool stopped;
            // Decided at compile time, because the Mutable calls do not compile for a const
            // message.
            if constexpr (std::is_const_v<M>) {
                stopped = WalkFloats(
                    f->is_repeated() ? r->GetRepeatedMessage(message, f, k) : r->GetMessage(message, f),
                    visit);
            } else {
                stopped = WalkFloats(f->is_repeated() ? *r->MutableRepeatedMessage(&message, f, k)
                                                      : *r->MutableMessage(&message, f),
                                     visit);
            }
            if (stopped) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool MessageWriter::HoldsNegativeZero(const Message& message) {
    return WalkFloats(message, [](const Message& m, const FieldDescriptor* f, int index) {
        return FloatIsNegativeZero(m, f, index);
    });
}

void MessageWriter::NormaliseNegativeZero(Message& message) {
    WalkFloats(message, [](Message& m, const FieldDescriptor* f, int index) {
        if (FloatIsNegativeZero(m, f, index)) {
            ClearFloat(m, f, index);
        }
        // Returning false keeps the walk going, so later negative zeros are replaced too.
        return false;
    });
}

std::string MessageWriter::Serialize(const Message& message) {
    std::string bytes;
    if (!HoldsNegativeZero(message)) {
        message.SerializeToString(&bytes);
        return bytes;
    }
    std::unique_ptr<Message> copy = MessageCopy::Clone(message);
    NormaliseNegativeZero(*copy);
    copy->SerializeToString(&bytes);
    return bytes;
}
