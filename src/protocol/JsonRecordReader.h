#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

// Fills a plain record from a JSON object by member name: keys without a member are ignored,
// null values leave the member as it was, a value of the wrong JSON type refuses the object.
template <class T>
class JsonRecordReader {
public:
    enum class KeyMatch { Exact, ExactThenIgnoreCase };

    JsonRecordReader& Int(std::string name, std::int32_t T::*member) {
        _members.push_back({std::move(name), member});
        return *this;
    }
    JsonRecordReader& Text(std::string name, std::string T::*member) {
        _members.push_back({std::move(name), member});
        return *this;
    }

    // Whether a JSON key names the member called name under the given rule.
    static bool KeyMatches(const std::string& name, const std::string& key, KeyMatch match) {
        if (name == key) {
            return true;
        }
        return match == KeyMatch::ExactThenIgnoreCase && name.size() == key.size() &&
               std::equal(name.begin(), name.end(), key.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }

    // False when object is not a JSON object or a member's value has the wrong type.
    bool Fill(const nlohmann::json& object, T& record, KeyMatch match) const {
        if (!object.is_object()) {
            return false;
        }
        for (const auto& [key, value] : object.items()) {
            const Member* member = Find(key, match);
            if (member == nullptr || value.is_null()) {
                continue;
            }
            if (!std::visit([&](auto target) { return Assign(value, record.*target); }, member->target)) {
                return false;
            }
        }
        return true;
    }

private:
    struct Member {
        std::string name;
        std::variant<std::int32_t T::*, std::string T::*> target;
    };

    static bool Assign(const nlohmann::json& value, std::int32_t& target) {
        if (!value.is_number_integer()) {
            return false;
        }
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return false;
            }
            target = static_cast<std::int32_t>(number);
            return true;
        }
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        target = static_cast<std::int32_t>(number);
        return true;
    }

    static bool Assign(const nlohmann::json& value, std::string& target) {
        if (!value.is_string()) {
            return false;
        }
        target = value.get<std::string>();
        return true;
    }

    const Member* Find(const std::string& key, KeyMatch match) const {
        for (const Member& member : _members) {
            if (member.name == key) {
                return &member;
            }
        }
        for (const Member& member : _members) {
            if (KeyMatches(member.name, key, match)) {
                return &member;
            }
        }
        return nullptr;
    }

    std::vector<Member> _members;
};
