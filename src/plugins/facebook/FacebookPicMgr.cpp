/*
 * Answers picture requests from a cache or by a download. GetFacebookPic checks the id, then the
 * cache, and otherwise starts the GetPicture routine, which sends the request, waits without
 * blocking the main thread and passes the outcome to OnPicture. OnWake must have run before a
 * download, since it fills the address the routine formats.
 */
#include "plugins/facebook/FacebookPicMgr.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "assets/settings/ConfigurationController.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpRequest.h"

namespace {

// What a download ended with, handed from the request's callback to the waiting routine.
struct Download {
    bool done = false;
    std::optional<engine::HttpResponse> response;
};

}  // namespace

void FacebookPicMgr::OnWake() {
    fbAvatarUrl = ConfigurationController::Instance().FacebookGraphHost + kPicturePath;
}

bool FacebookPicMgr::IsFacebookId(const std::string& fbId) {
    // "0" is refused as a whole text, so "00" passes while "12a" does not.
    return !fbId.empty() && fbId != "0" &&
           std::ranges::all_of(fbId, [](char c) { return c >= '0' && c <= '9'; });
}

void FacebookPicMgr::GetFacebookPic(const std::string& fbId, Callback callback) {
    if (!IsFacebookId(fbId)) {
        if (callback) callback(fbId, nullptr);
        return;
    }
    // The cache holds finished pictures alone, so a second call for an id still downloading sends
    // its own request.
    if (const auto cached = mFacebookPicCacheDict.find(fbId); cached != mFacebookPicCacheDict.end()) {
        if (callback) callback(fbId, cached->second);
        return;
    }
    StartRoutine(GetPicture(fbId, std::move(callback)));
}

// The parameters are taken by value because the routine outlives the call that started it, and
// references would dangle across the wait.
engine::Routine FacebookPicMgr::GetPicture(std::string fbId, Callback callback) {
    // For id "123" the {0} gives "/123/picture?width=84&height=84&type=normal" after the host.
    const std::string url = DotNetFormat::Format(Culture::Invariant(), fbAvatarUrl, fbId);
    auto download = std::make_shared<Download>();
    auto request = engine::HttpRequest::Create(
        engine::HttpMethod::Get, url, [download](engine::HttpRequest&, engine::HttpResponse* response) {
            if (response != nullptr) download->response = *response;
            // Set for a null response too, so a failed request also ends the wait.
            download->done = true;
        });
    request->SetConnectTimeout(engine::HttpRequest::Seconds(kConnectTimeoutSeconds));
    request->SetTimeout(engine::HttpRequest::Seconds(kTimeoutSeconds));
    request->Send();
    // Named: a temporary awaitable in the co_await is destroyed twice by GCC 12.
    const engine::Until downloaded{[download] { return download->done; }};
    co_await downloaded;
    request.reset();
    OnPicture(fbId, url, download->response ? &*download->response : nullptr, callback);
}

void FacebookPicMgr::OnPicture(const std::string& fbId, const std::string& url,
                               const engine::HttpResponse* response, const Callback& callback) {
    if (response == nullptr) {
        engine::Log::Error("GetPicture() Response null " + url);
        return;
    }
    if (!response->IsSuccess()) {
        engine::Log::Error("GetPicture() Unexpected response from server, status = " +
                           std::to_string(response->StatusCode()));
        return;
    }
    auto picture = std::make_shared<engine::Texture2D>(0, 0);
    const std::string& body = response->Body();
    // A body that does not decode is not cached, so a later call for the id downloads again.
    if (!picture->LoadImage(std::vector<std::uint8_t>(body.begin(), body.end()))) return;
    mFacebookPicCacheDict[fbId] = picture;
    if (callback) callback(fbId, picture);
}
