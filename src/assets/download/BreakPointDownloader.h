#pragma once

#include <memory>
#include <string>

#include "assets/download/DownloadInfo.h"
#include "assets/download/PartialFileWriter.h"
#include "platform/engine/Ref.h"
#include "platform/http/HttpRequest.h"

class DownloadManager;

// The ranged GET of one download: appends the streamed reply to the partial file through a writer of its
// own that hashes the bytes as they arrive, then checks the whole file's MD5 and moves it into place. Every
// outcome goes back to the manager through its retry rule or its finish.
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
    // Waits for the partial file to be written and closed; its MD5. Throws the writer's failure.
    std::string FinishWriting();
    void Verify(const std::string& md5);
    // True when the partial file has the expected MD5 `md5` and is now the final file; false (the partial
    // file deleted) when it has another. Throws when the file cannot be moved.
    bool CheckAndPlace(const std::string& md5);
    void Fail(const std::string& stage);

    engine::Ref<DownloadManager> m_Manager;
    std::shared_ptr<DownloadInfo> m_DownloadInfo;
    std::weak_ptr<engine::HttpRequest> m_HttpRequest;
    bool m_Handled = false;  // the outcome went to the manager; later deliveries are ignored
    // From the start until the reply ends: the partial file is then closed before anything else touches it.
    std::unique_ptr<PartialFileWriter> m_Writer;
};
