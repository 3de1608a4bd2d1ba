#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/Manager.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TypeName.h"
#include "platform/http/HttpResponse.h"

// The Facebook profile pictures of players, downloaded by Facebook id from the graph host and kept for
// the run (the cache only grows). An id that is not made of decimal digits (null, "", "0", or anything
// that could change the address) is answered at once with no picture and nothing is sent. A failed
// download is logged and never calls back. Main thread only.
class FacebookPicMgr : public MirelSDK::Manager<FacebookPicMgr> {
public:
    using Callback =
        std::function<void(const std::string& fbId, const std::shared_ptr<engine::Texture2D>& picture)>;

    static constexpr const char* kPicturePath = "/{0}/picture?width=84&height=84&type=normal";
    static constexpr double kConnectTimeoutSeconds = 5;
    static constexpr double kTimeoutSeconds = 20;

    // The callback may be null.
    void GetFacebookPic(const std::string& fbId, Callback callback);

    std::unordered_map<std::string, std::shared_ptr<engine::Texture2D>> mFacebookPicCacheDict;
    // The graph host of the settings followed by kPicturePath.
    std::string fbAvatarUrl;

protected:
    void OnWake() override;

private:
    static bool IsFacebookId(const std::string& fbId);
    engine::Routine GetPicture(std::string fbId, Callback callback);
    void OnPicture(const std::string& fbId, const std::string& url, const engine::HttpResponse* response,
                   const Callback& callback);
};

ENGINE_TYPE_NAME(FacebookPicMgr, "FacebookPicMgr")
