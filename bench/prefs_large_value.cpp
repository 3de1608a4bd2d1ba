// Writing a value of a full analytics backup's size (4,096 envelopes of about 370 bytes, enciphered, in
// base64: about 2 MB of text) to the stored settings 100 times, beside writing the same bytes to a plain
// file 100 times (written and closed, no sync: a stored-settings write is committed, not synced).
// Reports the stored-settings time and the ratio to the plain file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "BenchTempFolder.h"
#include "platform/engine/Application.h"
#include "platform/prefs/Prefs.h"

namespace {

constexpr int kWrites = 100;
constexpr std::size_t kValueSize = 2u << 20;

std::string Base64LikeText(std::size_t size) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 random(7);
    std::string text(size, 'A');
    for (char& c : text) c = kAlphabet[random() % 64];
    return text;
}

template <class Work>
double SecondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    if (stream == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    return std::fclose(stream) == 0 && written;
}

void BM_PrefsLargeValueBesidePlainFile(benchmark::State& state) {
    BenchTempFolder folder("hd-bench-prefs");
    engine::Application::SetPersistentDataPath(folder.Path().string());
    const std::string value = Base64LikeText(kValueSize);
    engine::Prefs::SetString("local_bi", value);
    double prefs = 0;
    double plain = 0;
    for (auto _ : state) {
        const double written = SecondsOf([&] {
            for (int write = 0; write < kWrites; ++write) engine::Prefs::SetString("local_bi", value);
        });
        plain += SecondsOf([&] {
            for (int write = 0; write < kWrites; ++write) WriteFile(folder.Path() / "plain.bin", value);
        });
        prefs += written;
        state.SetIterationTime(written);
    }
    engine::Prefs::Reload();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kWrites * kValueSize));
    state.counters["plain_file_s"] = benchmark::Counter(plain, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = plain > 0 ? prefs / plain : 0;
}
BENCHMARK(BM_PrefsLargeValueBesidePlainFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
