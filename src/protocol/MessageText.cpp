/*
 * Returns the fixed diagnostic text without reading the message.
 */
#include "protocol/MessageText.h"

std::string MessageText::ToString(const google::protobuf::Message&) {
    return kDiagnosticText;
}
