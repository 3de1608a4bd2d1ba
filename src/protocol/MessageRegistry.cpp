/*
 * Looks up generated message classes by name at run time. Create and FindReplyPrototype both go
 * through FindPrototype, so the three share one rule for unknown names: a null result.
 */
#include "protocol/MessageRegistry.h"

#include <google/protobuf/descriptor.h>

const google::protobuf::Message* MessageRegistry::FindPrototype(std::string_view typeName) {
    const google::protobuf::Descriptor* type =
        google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(std::string(typeName));
    // map_key() is non-null just for the entry type of a map field.
    if (type == nullptr || type->map_key() != nullptr) {
        return nullptr;
    }
    return google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
}

std::unique_ptr<google::protobuf::Message> MessageRegistry::Create(std::string_view typeName) {
    const google::protobuf::Message* prototype = FindPrototype(typeName);
    return prototype ? std::unique_ptr<google::protobuf::Message>(prototype->New()) : nullptr;
}

std::string MessageRegistry::ReplyTypeName(std::string_view requestTypeName) {
    if (requestTypeName.size() < 2 || requestTypeName.front() != 'C') {
        return {};
    }
    // "CLogin" becomes "SLogin"; a lone "C" was refused above because no name would remain.
    return "S" + std::string(requestTypeName.substr(1));
}

const google::protobuf::Message* MessageRegistry::FindReplyPrototype(std::string_view requestTypeName) {
    const std::string reply = ReplyTypeName(requestTypeName);
    return reply.empty() ? nullptr : FindPrototype(reply);
}
