#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/generated_enum_reflection.h>

#include <string>
#include <string_view>

// Member names of protocol enumerations as the game writes them: the value name without the
// enumeration's own UPPER_SNAKE prefix, in PascalCase (PLATFORM_GOOGLE -> "Google",
// HTTP_TIMEOUT_ERROR -> "HttpTimeoutError"); a number without a value is written as its digits.
class EnumNames {
public:
    static std::string MemberName(const google::protobuf::EnumDescriptor* enumeration, int number);

    template <class E>
    static std::string Of(E value) {
        return MemberName(google::protobuf::GetEnumDescriptor<E>(), static_cast<int>(value));
    }

private:
    static std::string MemberNameOf(std::string_view enumName, std::string_view valueName);
    static std::string UpperSnake(std::string_view pascalName);
    static std::string PascalWords(std::string_view upperSnakeName);
};
