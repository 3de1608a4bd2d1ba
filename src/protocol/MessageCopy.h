#pragma once

#include <google/protobuf/message.h>

#include <memory>

// Deep copies of protocol messages: every field, present message fields, list and map elements
// and the unknown fields; the copy shares nothing with its source.
class MessageCopy {
public:
    static std::unique_ptr<google::protobuf::Message> Clone(const google::protobuf::Message& source);

    template <class M>
    static std::unique_ptr<M> Clone(const M& source) {
        return std::make_unique<M>(source);
    }
};
