// Writing the local save of a player with 2,000 read mails: LocalSave::Write (member tables, the compact
// document, AES-256-CBC, base64 and the stored-settings write) beside the same document built as plain
// nlohmann JSON, dumped and enciphered with AES directly, and beside the document writer alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchTempFolder.h"
#include "net/save/LocalSave.h"
#include "net/save/SaveDocument.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/json/Json.h"

namespace {

constexpr int kMails = 2000;
const std::string kKey = "YmVuY2gtc3RvcmFnZS1jaXBoZXIta2V5LTMyLWJ5dGU=";  // 32 bytes
const std::string kIv = "YmVuY2gtc3RvcmFnZS1pdg==";                       // 16 bytes

// A fresh engine over a temporary data folder whose built-in settings hold only the cipher's key and IV.
class BenchEnvironment {
public:
    BenchEnvironment() {
        const std::filesystem::path& folder = folder_.Path();
        std::filesystem::create_directories(folder / "builtin/Settings");
        std::ofstream(folder / "builtin/Settings/ConfigurationController.json")
            << R"({"StorageCipherKey":")" << kKey << R"(","StorageCipherIV":")" << kIv << R"("})";
        engine::Application::SetPersistentDataPath(folder.string());
        engine::Application::SetBuiltinResourcesPath((folder / "builtin").string());
        engine_ = std::make_unique<engine::Engine>();
    }

private:
    BenchTempFolder folder_{"hd-bench-save"};
    std::unique_ptr<engine::Engine> engine_;
};

struct BenchSave {
    BenchSave() {
        common.PlayerId(123456789);
        common.DeviceId("bench-device");
        common.Country("CN");
        for (int i = 0; i < kMails; ++i) domora.MailData().MailState().Set(std::to_string(100000 + i), 1);
        domora.Guide().GuideStepListNew().AddRange(std::vector<int>{1, 2, 3, 4, 5});
    }

    MirelSDK::StorageCommon common;
    StorageDomora domora;
    MirelSDK::StorageBase* records[2] = {&common, &domora};
};

void BM_LocalSaveWrite(benchmark::State& state) {
    BenchEnvironment environment;
    BenchSave save;
    for (auto _ : state) MirelSDK::LocalSave::Write(save.records, {7, 5, 5});
}
BENCHMARK(BM_LocalSaveWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveDocumentWrite(benchmark::State& state) {
    BenchSave save;
    for (auto _ : state)
        benchmark::DoNotOptimize(MirelSDK::SaveDocument::Write(save.records, MirelSDK::SaveForm::Local));
}
BENCHMARK(BM_SaveDocumentWrite)->Unit(benchmark::kMicrosecond);

void BM_PlainDumpAndAes(benchmark::State& state) {
    BenchSave save;
    const engine::json::Json document =
        engine::json::Parse(MirelSDK::SaveDocument::Write(save.records, MirelSDK::SaveForm::Local));
    const auto key = *engine::crypto::Base64::Decode(kKey);
    const auto iv = *engine::crypto::Base64::Decode(kIv);
    for (auto _ : state) {
        const std::string text = document.dump();
        benchmark::DoNotOptimize(engine::crypto::Aes::Encrypt(engine::crypto::AesMode::CBC, key, iv,
                                                              engine::crypto::AsBytes(text)));
    }
}
BENCHMARK(BM_PlainDumpAndAes)->Unit(benchmark::kMicrosecond);

}  // namespace
