// Writing the local save of a player with 2,000 read mails: the document writer beside nlohmann's dump of
// the same document, and LocalSave::Write (member tables, the compact document, AES-256-CBC, base64 and the
// stored-settings writes) beside a dump, AES, base64 and one stored-settings write of the same document.
// Each reports its ratio to its baseline, measured in the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "platform/prefs/Prefs.h"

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

template <class Work>
double SecondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same document as a plain nlohmann tree, and the cipher's key and IV.
struct PlainSave {
    explicit PlainSave(const BenchSave& save)
        : document(
              engine::json::Parse(MirelSDK::SaveDocument::Write(save.records, MirelSDK::SaveForm::Local))),
          key(*engine::crypto::Base64::Decode(kKey)),
          iv(*engine::crypto::Base64::Decode(kIv)) {}

    engine::crypto::Bytes DumpAndAes() const {
        const std::string text = document.dump();
        return *engine::crypto::Aes::Encrypt(engine::crypto::AesMode::CBC, key, iv,
                                             engine::crypto::AsBytes(text));
    }

    engine::json::Json document;
    engine::crypto::Bytes key;
    engine::crypto::Bytes iv;
};

void ReportRatio(benchmark::State& state, double measured, double baseline, const char* baselineName) {
    state.counters[baselineName] = benchmark::Counter(baseline * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = baseline > 0 ? measured / baseline : 0;
}

// SaveDocument::Write beside nlohmann's dump of the same document; baseline in microseconds.
void BM_SaveDocumentWriteBesideDump(benchmark::State& state) {
    BenchSave save;
    const PlainSave plain(save);
    double written = 0;
    double dumped = 0;
    for (auto _ : state) {
        const double seconds = SecondsOf([&] {
            benchmark::DoNotOptimize(MirelSDK::SaveDocument::Write(save.records, MirelSDK::SaveForm::Local));
        });
        dumped += SecondsOf([&] { benchmark::DoNotOptimize(plain.document.dump()); });
        written += seconds;
        state.SetIterationTime(seconds);
    }
    ReportRatio(state, written, dumped, "dump_us");
}
BENCHMARK(BM_SaveDocumentWriteBesideDump)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// LocalSave::Write (document, cipher, base64 and the four stored values) beside a dump, AES, base64 and
// one stored-settings write of the same document; baseline in microseconds.
void BM_LocalSaveWriteBesideDumpAesAndStore(benchmark::State& state) {
    BenchEnvironment environment;
    BenchSave save;
    const PlainSave plain(save);
    double written = 0;
    double baseline = 0;
    for (auto _ : state) {
        const double seconds = SecondsOf([&] { MirelSDK::LocalSave::Write(save.records, {7, 5, 5}); });
        baseline += SecondsOf([&] {
            engine::Prefs::SetString("plain_save", engine::crypto::Base64::Encode(plain.DumpAndAes()));
        });
        written += seconds;
        state.SetIterationTime(seconds);
    }
    ReportRatio(state, written, baseline, "dump_aes_store_us");
}
BENCHMARK(BM_LocalSaveWriteBesideDumpAesAndStore)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

}  // namespace
