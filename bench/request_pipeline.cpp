// The client side of one request with a 64 KiB CSendEvents through the pipeline's body encoding (serialise,
// gzip, RC4 for the request; RC4, gunzip, parse for a reply of the same size), beside protobuf, zlib and RC4
// called directly for the same work. The counter "pipeline_per_direct" is the pipeline's time over the
// direct calls': its overhead.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "Timed.h"
#include "analytics/schema/bi.pb.h"
#include "framework/utils/RC4.h"
#include "net/api/APIBody.h"

namespace {

// One batch goes through APIBody's Encode and Decode and then, in the same iteration, through
// direct calls for the same steps, so both totals are gathered under like conditions. Both sides
// share kKey and read one reply encoded before the loop, so Rc4 and Inflate have to undo what
// Encode produced. The summed times become averages and a ratio after the loop.
constexpr size_t kBodySize = 64 * 1024;
const engine::crypto::Bytes kKey{'b', 'e', 'n', 'c', 'h', '-', 'k', 'e', 'y'};

CSendEvents MakeBatch() {
    CSendEvents batch;
    batch.set_sent_at(1709294400000);
    // The size is tested before each event is added, so the batch stops at the first total of
    // 65536 bytes or more and overshoots by less than one event.
    for (int i = 0; batch.ByteSizeLong() < kBodySize; ++i) {
        auto* common = batch.add_bi_events()->mutable_common();
        common->set_player_id(100000 + i);
        common->set_player_name("player-" + std::to_string(i));
        // Device ids repeat every 7 events and versions every 13, which gives gzip repetition to
        // work on: event 8 has "device-1" and "1.4.8".
        common->set_device_id("device-" + std::to_string(i % 7));
        common->set_client_version("1.4." + std::to_string(i % 13));
    }
    return batch;
}

std::string Deflate(const std::string& bytes) {
    // compressBound allows for the zlib wrapper; the extra 32 bytes leave room for the longer gzip
    // header and trailer, so one deflate call can finish.
    uLongf size = compressBound(static_cast<uLong>(bytes.size())) + 32;
    std::string out(size, '\0');
    z_stream stream{};
    // 15 selects the largest window, 32 KiB, and adding 16 selects gzip framing instead of zlib's.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the worst-case buffer down to the bytes written, so the cipher does not also process
    // the unused tail.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Needs the exact uncompressed size: with less room inflate cannot reach the stream's end and this
// throws, and with more the result keeps trailing zero bytes.
std::string Inflate(const std::string& bytes, size_t expected) {
    std::string out(expected, '\0');
    z_stream stream{};
    inflateInit2(&stream, 15 + 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("inflate");
    inflateEnd(&stream);
    return out;
}

// RC4 XORs the data with a keystream, so this one function both encrypts the request and decrypts
// the reply.
std::string Rc4(const std::string& bytes) {
    return engine::crypto::ToText(RC4::Encrypt(kKey, engine::crypto::AsBytes(bytes)));
}

void BM_RequestPipelineBesideDirectCalls(benchmark::State& state) {
    const CSendEvents batch = MakeBatch();
    // The reply is the request batch itself, encoded with the same flag and key, so both
    // directions carry the same content.
    const std::string replyWire = MirelSDK::APIBody::Encode(batch, true, kKey).bytes;
    // Inflate takes this as its output size, since the reply unpacks to the serialised batch.
    const size_t serialisedSize = batch.ByteSizeLong();
    std::chrono::nanoseconds pipeline{0};
    std::chrono::nanoseconds direct{0};
    for (auto _ : state) {
        pipeline += Timed([&] {
            const auto request = MirelSDK::APIBody::Encode(batch, true, kKey);
            benchmark::DoNotOptimize(request.bytes.data());
            CSendEvents reply;
            reply.ParseFromString(MirelSDK::APIBody::Decode(replyWire, true, kKey));
            benchmark::DoNotOptimize(reply.bi_events_size());
        });
        direct += Timed([&] {
            const std::string request = Rc4(Deflate(batch.SerializeAsString()));
            benchmark::DoNotOptimize(request.data());
            CSendEvents reply;
            reply.ParseFromString(Inflate(Rc4(replyWire), serialisedSize));
            benchmark::DoNotOptimize(reply.bi_events_size());
        });
    }
    const double iterations = static_cast<double>(state.iterations());
    // Nanoseconds per iteration divided by 1000 give microseconds: 3,000,000 ns over 10 iterations
    // is 300.
    state.counters["pipeline_us"] = static_cast<double>(pipeline.count()) / iterations / 1000;
    state.counters["direct_us"] = static_cast<double>(direct.count()) / iterations / 1000;
    // Reports 0 when no direct time was recorded, instead of dividing by zero.
    state.counters["pipeline_per_direct"] =
        direct.count() > 0 ? static_cast<double>(pipeline.count()) / static_cast<double>(direct.count()) : 0;
    state.counters["body_bytes"] = static_cast<double>(serialisedSize);
}
BENCHMARK(BM_RequestPipelineBesideDirectCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
