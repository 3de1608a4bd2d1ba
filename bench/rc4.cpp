// The request body cipher over a 64 KiB body, beside OpenSSL's MD5 of the same bytes. Each iteration
// times both; the counter "rc4_per_md5" is RC4's time over MD5's.
#include "framework/utils/RC4.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "Timed.h"
#include "platform/crypto/Hash.h"

namespace {

constexpr size_t kBodySize = 64 * 1024;

engine::crypto::Bytes MakeBody() {
    engine::crypto::Bytes body(kBodySize);
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 131 + 7);
    return body;
}

void BM_Rc4BesideMd5(benchmark::State& state) {
    const engine::crypto::Bytes body = MakeBody();
    const engine::crypto::Bytes key{'r', 'e', 'q', 'u', 'e', 's', 't', '-', 'k', 'e', 'y'};
    std::chrono::nanoseconds rc4{0};
    std::chrono::nanoseconds md5{0};
    for (auto _ : state) {
        rc4 += Timed([&] { benchmark::DoNotOptimize(RC4::Encrypt(key, body)); });
        md5 += Timed([&] { benchmark::DoNotOptimize(engine::crypto::Hash::Md5(body)); });
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rc4_us"] = static_cast<double>(rc4.count()) / iterations / 1000;
    state.counters["md5_us"] = static_cast<double>(md5.count()) / iterations / 1000;
    state.counters["rc4_per_md5"] = static_cast<double>(rc4.count()) / static_cast<double>(md5.count());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodySize));
}
BENCHMARK(BM_Rc4BesideMd5);

}  // namespace
