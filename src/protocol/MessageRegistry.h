#pragma once

#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <string_view>

// Finds the class of a protocol message by its full type name ("SLogin", "Room.Cost") among the
// generated messages, and pairs a request "C<Name>" with its reply "S<Name>".
class MessageRegistry {
public:
    // The shared, empty prototype of the named message; null when no message class has the name
    // (map entries have no class).
    static const google::protobuf::Message* FindPrototype(std::string_view typeName);

    // A new, empty message of the named type; null when the name is unknown.
    static std::unique_ptr<google::protobuf::Message> Create(std::string_view typeName);

    // "S<Name>" for a request name "C<Name>"; empty for any other name.
    static std::string ReplyTypeName(std::string_view requestTypeName);

    static const google::protobuf::Message* FindReplyPrototype(std::string_view requestTypeName);
};
