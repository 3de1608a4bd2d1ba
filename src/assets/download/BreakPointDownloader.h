#pragma once

#include <memory>
#include <string>

#include "assets/download/DownloadInfo.h"
#include "platform/engine/Ref.h"
#include "platform/http/HttpRequest.h"

class DownloadManager;

// The ranged GET of one download: appends the streamed reply to the partial file, then checks its MD5
// and moves it into place. Every outcome goes back to the manager through its retry rule or its finish.
class BreakPointDownloader : public std::enable_shared_from_this<BreakPointDownloader> {
public:
    static constexpr std::size_t FragmentSize = 10240;

    BreakPointDownloader(engine::Ref<DownloadManager> manager, std::shared_ptr<DownloadInfo> info);

    void StartDownload();
    // Aborts the request; with `retry` the manager's retry rule runs, without it the result becomes
    // ForceAbort and the request's own end runs the rule.
    void CancelDownload(bool retry);

private:
    void OnDelivery(engine::HttpRequest& request, engine::HttpResponse* response);
    void OnFailedStatus(const engine::HttpResponse& response);
    void ReadHttpStream(const engine::HttpRequest& request, engine::HttpResponse& response);
    void AppendFragments(engine::HttpResponse& response);
    void Verify();
    // True when the partial file has the expected MD5 and is now the final file; false (the partial file
    // deleted) when it has another. Throws when the file cannot be read or moved.
    bool CheckAndPlace();
    void Fail(const std::string& stage);

    engine::Ref<DownloadManager> m_Manager;
    std::shared_ptr<DownloadInfo> m_DownloadInfo;
    std::weak_ptr<engine::HttpRequest> m_HttpRequest;
    bool m_Handled = false;  // the outcome went to the manager; later deliveries are ignored
};
