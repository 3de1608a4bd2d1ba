#pragma once

#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "helpers_WireHex.h"
#include "protocol/MessageWriter.h"

// The bytes the game writes for a message, as hex.
inline std::string HexOf(const google::protobuf::Message& message) {
    return ToHex(MessageWriter::Serialize(message));
}

template <class M>
M Parsed(const std::string& bytes) {
    M message;
    if (!message.ParseFromString(bytes)) ADD_FAILURE() << "parse failed: " << ToHex(bytes);
    return message;
}

// One row of a golden-bytes table: a message built by `build` writes exactly `hex`.
struct GoldenCase {
    const char* what;
    std::function<std::unique_ptr<google::protobuf::Message>()> build;
    const char* hex;
};

template <class M, class Fill>
std::function<std::unique_ptr<google::protobuf::Message>()> Make(Fill fill) {
    return [fill] {
        auto message = std::make_unique<M>();
        fill(*message);
        return message;
    };
}

template <class M>
std::function<std::unique_ptr<google::protobuf::Message>()> Empty() {
    return Make<M>([](M&) {});
}

// The bytes written, their size as computed, and the same bytes again after a parse.
inline void ExpectGolden(const GoldenCase& c) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<google::protobuf::Message> message = c.build();
    const std::string bytes = MessageWriter::Serialize(*message);
    EXPECT_EQ(ToHex(bytes), c.hex);
    std::unique_ptr<google::protobuf::Message> back(message->New());
    ASSERT_TRUE(back->ParseFromString(bytes));
    EXPECT_EQ(back->ByteSizeLong(), bytes.size());
    EXPECT_EQ(HexOf(*back), c.hex);
}
