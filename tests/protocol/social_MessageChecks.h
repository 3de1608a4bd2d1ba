#pragma once

#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <memory>

// Enumeration checks on generated messages shared by the schema tests.
namespace wire {

// An enumeration field of a message, and how many values its enumeration has.
struct EnumField {
    google::protobuf::Message* message;
    const char* field;
    int count;
};

// Every value numbered 0..count-1 exists, is found by its name, and survives a write and a
// parse of the message that carries it.
inline void ExpectEnumRoundTrip(const EnumField& c) {
    const auto* field = c.message->GetDescriptor()->FindFieldByName(c.field);
    ASSERT_NE(field, nullptr) << c.field;
    const auto* type = field->enum_type();
    SCOPED_TRACE(type->full_name());
    ASSERT_EQ(type->value_count(), c.count);
    const auto* reflection = c.message->GetReflection();
    for (int number = 0; number < c.count; ++number) {
        const auto* value = type->FindValueByNumber(number);
        ASSERT_NE(value, nullptr) << number;
        EXPECT_EQ(value->index(), number);
        EXPECT_EQ(type->FindValueByName(value->name()), value);

        reflection->SetEnumValue(c.message, field, number);
        std::unique_ptr<google::protobuf::Message> back(c.message->New());
        ASSERT_TRUE(back->ParseFromString(c.message->SerializeAsString()));
        EXPECT_EQ(back->GetReflection()->GetEnum(*back, field)->name(), value->name());
    }
    reflection->ClearField(c.message, field);
}

}  // namespace wire
