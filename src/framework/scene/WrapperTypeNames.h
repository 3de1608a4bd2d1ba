#pragma once

#include <string>
#include <typeinfo>

// The log names of wrapper classes by their run-time type: registered names first, else the C++ name
// with "." between scopes and no anonymous namespace ("UIShopController.ShopItem"). Thread-safe; names
// live as long as the program.
class WrapperTypeNames {
public:
    // Keeps the first name registered for a type.
    static void Register(const std::type_info& type, const std::string& name);
    static const std::string& Of(const std::type_info& type);

    // "a::(anonymous namespace)::B::C<d::E>" -> "a.B.C<d.E>".
    static std::string Readable(const std::string& cppName);
};
