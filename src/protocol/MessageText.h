#pragma once

#include <google/protobuf/message.h>

#include <string>

// The text form of every protocol message: one fixed diagnostic text, whatever the content.
class MessageText {
public:
    static constexpr const char* kDiagnosticText =
        "pb::JsonFormatter.ToDiagnosticString not supported on Native Platform";

    static std::string ToString(const google::protobuf::Message& message);
};
