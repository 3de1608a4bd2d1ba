// A 64 MiB file from a loopback server: through the resumable downloader (HEAD, streamed ranged GET
// appended to the partial file, MD5 of the whole file, move into place) beside a plain libcurl GET of the
// same file into a file that checks its MD5 as the bytes arrive. Reports the downloader's time, the ratio
// to the plain GET with its check ("ratio") and, for reference, to the same GET without the check
// ("ratio_to_unchecked_get").
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "BenchTempFolder.h"
#include "assets/download/DownloadManager.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/SettingsAsset.h"
#include "assets/bundles/AssetUtils.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFileSize = 64u << 20;
const std::string kFileName = "big.ab";

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A temporary world: data and built-in folders, the served file and a loopback server for it.
class Environment {
public:
    Environment() {
        std::string content(kFileSize, '\0');
        for (std::size_t i = 0; i < content.size(); i += 8) {
            const uint64_t word = i * 0x9E3779B97F4A7C15ull;
            std::memcpy(content.data() + i, &word, sizeof word);
        }
        md5_ = engine::crypto::Hash::Md5Hex(content);
        content_ = std::move(content);

        // The file is served from memory, a HEAD by its size: a mount point would read the whole file for
        // every request and copy a requested range again, a cost of the server, not of the client. Every GET
        // has the whole file, as the downloader asks from the first byte (and libhttplib 0.11 would send a
        // range that ends past the file from past its end).
        server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            response.set_header("Content-Length", std::to_string(content_.size()));
            if (request.method == "GET") {
                response.status = 200;
                response.set_content_provider("application/octet-stream",
                                              [this](std::size_t offset, httplib::DataSink& sink) {
                                                  if (offset < content_.size())
                                                      return sink.write(content_.data() + offset,
                                                                        content_.size() - offset);
                                                  sink.done();
                                                  return true;
                                              });
            }
            return httplib::Server::HandlerResponse::Handled;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        listener_ = std::thread([this] { server_.listen_after_bind(); });

        engine::Application::SetPersistentDataPath((Root() / "data").string());
        engine::Application::SetBuiltinResourcesPath((Root() / "builtin").string());
        WriteText(Root() / "builtin/Settings/ConfigurationController.json",
                  R"({"Res_Server_URL_Beta":")" + BaseUrl() + R"("})");
        WriteText(Root() / "builtin/Settings/AssetConfigController.json", R"({"VersionCode":"1"})");
        WriteText(Root() / "builtin/versionfile/Version.txt", R"({"Version":"v1_0_0","ResGroups":{}})");
        SettingsAsset<ConfigurationController>::Reset();
    }

    ~Environment() {
        server_.stop();
        listener_.join();
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string FileUrl() const { return BaseUrl() + kFileName; }
    const std::string& Md5() const { return md5_; }
    const fs::path& Root() const { return folder_.Path(); }

private:
    BenchTempFolder folder_{"hd-bench-download"};
    std::string md5_;
    std::string content_;
    httplib::Server server_;
    int port_ = 0;
    std::thread listener_;
};

// One download through DownloadManager, stepping frames until it completes.
bool DownloadThroughManager(engine::Engine& engine, const Environment& environment) {
    bool done = false;
    bool success = false;
    auto info = DownloadManager::Instance()->DownloadInSeconds(
        kFileName, environment.Md5(), [&](const std::shared_ptr<DownloadInfo>& finished) {
            done = true;
            success = finished->result == DownloadResult::Success;
        });
    info->url = environment.FileUrl();
    engine.RunUntil([&] { return done; }, 1 << 20);
    std::error_code ignored;
    fs::remove(info->savePath, ignored);
    return success;
}

// The plain GET's file, and the MD5 of what was written to it when it is checked.
struct PlainTarget {
    std::FILE* file;
    engine::crypto::Digest* md5;
};

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* target) {
    auto* plain = static_cast<PlainTarget*>(target);
    const std::size_t written = std::fwrite(data, size, count, plain->file);
    if (plain->md5) plain->md5->Update(std::string_view(data, written * size));
    return written;
}

// With `checked`, the MD5 is computed over the bytes as they arrive and compared at the end.
bool DownloadWithCurl(const Environment& environment, bool checked) {
    const fs::path target = environment.Root() / "curl.bin";
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (file == nullptr) return false;
    engine::crypto::Digest md5(engine::crypto::DigestKind::Md5);
    PlainTarget plain{file, checked ? &md5 : nullptr};
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, environment.FileUrl().c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &plain);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    std::fclose(file);
    std::error_code ignored;
    bool complete = code == CURLE_OK && fs::file_size(target, ignored) == kFileSize;
    if (checked) complete = complete && AssetUtils::FormatMD5(md5.Finish()) == environment.Md5();
    fs::remove(target, ignored);
    return complete;
}

template <class Work>
double SecondsOf(Work&& work, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DownloaderBesidePlainGet(benchmark::State& state) {
    Environment environment;
    engine::Engine engine;
    double downloaderSeconds = 0;
    double checkedSeconds = 0;
    double uncheckedSeconds = 0;
    for (auto _ : state) {
        bool ok = false;
        const double downloader = SecondsOf([&] { return DownloadThroughManager(engine, environment); }, ok);
        if (!ok) {
            state.SkipWithError("the downloader did not succeed");
            break;
        }
        const double checked = SecondsOf([&] { return DownloadWithCurl(environment, true); }, ok);
        bool uncheckedOk = false;
        const double unchecked = SecondsOf([&] { return DownloadWithCurl(environment, false); }, uncheckedOk);
        if (!ok || !uncheckedOk) {
            state.SkipWithError("the plain GET did not succeed");
            break;
        }
        state.SetIterationTime(downloader);
        downloaderSeconds += downloader;
        checkedSeconds += checked;
        uncheckedSeconds += unchecked;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
    state.counters["plain_get_s"] = benchmark::Counter(checkedSeconds, benchmark::Counter::kAvgIterations);
    state.counters["unchecked_get_s"] =
        benchmark::Counter(uncheckedSeconds, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = checkedSeconds > 0 ? downloaderSeconds / checkedSeconds : 0;
    state.counters["ratio_to_unchecked_get"] = uncheckedSeconds > 0 ? downloaderSeconds / uncheckedSeconds : 0;
}
BENCHMARK(BM_DownloaderBesidePlainGet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
