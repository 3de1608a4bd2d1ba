#pragma once

#include <string>
#include <vector>

namespace MirelSDK {

// One Facebook friend with its picture.
struct FacebookFriendInfoModel {
    std::string Id;
    std::string Name;
    std::string AvatarUrl;
    int AvatarHeight = 0;
    int AvatarWidth = 0;
    bool Is_sihouette = false;

    // The friends of a graph reply {"data":[{"id","name","picture":{"data":{"height","width","url",
    // "is_silhouette"}}}]}, members matched ignoring letter case; empty when the reply is not readable or
    // has no data.
    static std::vector<FacebookFriendInfoModel> FromGraphReply(const std::string& rawResult);
};

}  // namespace MirelSDK
