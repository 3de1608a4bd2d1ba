#pragma once

#include <google/protobuf/message.h>

#include <string>

// Writes protocol messages as the game's wire format wants them. The generated writer puts a
// float of -0.0 on the wire; the game writes a float only when it compares unequal to 0, so
// -0.0 is turned into 0.0 before writing.
class MessageWriter {
public:
    static std::string Serialize(const google::protobuf::Message& message);

    // Replaces every -0.0 float or double in the message and its sub-messages by 0.0.
    static void NormaliseNegativeZero(google::protobuf::Message& message);

    static bool HoldsNegativeZero(const google::protobuf::Message& message);
};
