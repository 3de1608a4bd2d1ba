#pragma once

#include <google/protobuf/message.h>

#include <cstddef>
#include <cstdint>

// Value equality and hash of protocol messages: fields in number order, floats by bit pattern
// (0.0 and -0.0 differ, a NaN equals the same NaN), maps whatever their order, and last the
// unknown fields. Equal messages hash equally; a message with every field at its default hashes to 1.
class MessageEquality {
public:
    static bool Equals(const google::protobuf::Message& a, const google::protobuf::Message& b);
    static std::uint32_t Hash(const google::protobuf::Message& message);

    struct Equal {
        bool operator()(const google::protobuf::Message& a, const google::protobuf::Message& b) const {
            return Equals(a, b);
        }
    };
    struct Hasher {
        std::size_t operator()(const google::protobuf::Message& message) const { return Hash(message); }
    };
};
