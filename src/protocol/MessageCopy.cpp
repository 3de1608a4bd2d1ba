/*
 * Copies a message known only by its base type: New creates an empty one of the source's actual
 * type, and CopyFrom fills it.
 */
#include "protocol/MessageCopy.h"

std::unique_ptr<google::protobuf::Message> MessageCopy::Clone(const google::protobuf::Message& source) {
    std::unique_ptr<google::protobuf::Message> copy(source.New());
    copy->CopyFrom(source);
    return copy;
}
