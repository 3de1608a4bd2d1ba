/*
 * Turns a raw friends reply into a list of friend models without throwing on malformed JSON.
 * Member finds fields by name, Text and Integer replace a missing or mistyped value with "" or 0,
 * and FriendOf combines them for one entry.
 */
#include "net/account/FacebookFriendInfoModel.h"

#include <nlohmann/json.hpp>

#include "platform/text/AsciiCase.h"

namespace MirelSDK {

namespace {

using Json = nlohmann::json;

// The member `name` of an object, letter case ignored; null when missing.
const Json& Member(const Json& object, const char* name) {
    // Static, so the returned reference stays valid after the call and lookups can be chained:
    // without "picture", the search for "data" inside it simply yields null again.
    static const Json none;
    if (!object.is_object()) return none;
    for (const auto& [key, value] : object.items()) {
        if (engine::AsciiCase::Equal(key, name)) return value;
    }
    return none;
}

std::string Text(const Json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

int Integer(const Json& value) {
    return value.is_number_integer() ? value.get<int>() : 0;
}

FacebookFriendInfoModel FriendOf(const Json& facebookFriend) {
    const Json& picture = Member(Member(facebookFriend, "picture"), "data");
    FacebookFriendInfoModel model;
    model.Id = Text(Member(facebookFriend, "id"));
    model.Name = Text(Member(facebookFriend, "name"));
    model.AvatarUrl = Text(Member(picture, "url"));
    model.AvatarHeight = Integer(Member(picture, "height"));
    model.AvatarWidth = Integer(Member(picture, "width"));
    const Json& silhouette = Member(picture, "is_silhouette");
    model.Is_sihouette = silhouette.is_boolean() && silhouette.get<bool>();
    return model;
}

}  // namespace

std::vector<FacebookFriendInfoModel> FacebookFriendInfoModel::FromGraphReply(const std::string& rawResult) {
    // With exceptions off, unreadable text gives a discarded value, which is not an object, so
    // "data" comes back null and the list stays empty.
    const Json reply = Json::parse(rawResult, nullptr, false);
    std::vector<FacebookFriendInfoModel> friends;
    const Json& data = Member(reply, "data");
    if (!data.is_array()) return friends;
    for (const Json& facebookFriend : data) friends.push_back(FriendOf(facebookFriend));
    return friends;
}

}  // namespace MirelSDK
