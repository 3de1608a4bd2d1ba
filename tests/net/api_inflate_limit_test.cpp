/*
 * Checks that inflated data stays within a fixed bound on both sides of the pipeline, client and
 * local server. A small gzip stream that would unpack to 96 MiB is sent through each, and the
 * growth of the process's peak memory shows whether unpacking stopped early. Other tests check the
 * bound itself, to the byte, and a plain reply that is too long without compression.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <stdexcept>
#include <string>

#include "PipelineTestSupport.h"
#include "net/api/APIBody.h"
#include "social/others.pb.h"

using MirelSDK::APIBody;
using MirelSDK::APIManager;

namespace {

// The two constants belong together: unpacking everything would add at least 96 MiB, well above
// the 64 MiB of growth allowed, so stopping late cannot pass unnoticed.
constexpr size_t kBombSize = 96u * 1024 * 1024;
constexpr long kMaxGrowthKiB = 64 * 1024;

// A gzip stream of `size` zero bytes, made a chunk at a time (about a thousandth of its inflated size).
std::string GzipBomb(size_t size) {
    z_stream stream{};
    // Adding 16 to the window size of 15 bits makes zlib write a gzip header and trailer instead
    // of its own.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflate did not start");
    const std::string zeros(1024 * 1024, '\0');
    std::string out;
    char buffer[64 * 1024];
    // Feeding 1 MiB at a time keeps the builder's own memory small, so that it does not raise the
    // peak being measured. The size is rounded up to whole chunks.
    for (size_t fed = 0; fed < size; fed += zeros.size()) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = static_cast<uInt>(zeros.size());
        // The last chunk must carry Z_FINISH or the stream has no end: with 96 MiB that is the
        // round where 95 MiB have been fed.
        const int flush = fed + zeros.size() >= size ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means that more may be waiting, so the same input step goes on
        // until some room is left.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

// The highest resident size so far, in KiB on Linux. It never falls, so a difference between two
// readings is growth of the peak.
long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class InflateLimitTest : public PipelineTest {};

TEST_F(InflateLimitTest, GunzipStopsPastItsBound) {
    const std::string text(APIManager::kMaxInflatedSize, 'x');
    EXPECT_EQ(APIManager::gunzip(APIManager::gzip(text)).size(), text.size()) << "the bound itself passes";
    EXPECT_THROW(APIManager::gunzip(APIManager::gzip(text + "x")), APIManager::InflatedTooLarge);
}

TEST_F(InflateLimitTest, AGzipBombReplyFailsWithReplyTooLarge) {
    // Ciphered with the pipeline's own key, so that decoding gets as far as the unpacking step.
    const std::string bomb = APIBody::Cipher(GzipBomb(kBombSize), engine::crypto::AsBytes(Secret()));
    Transport().OnPost(localserver::LocalGameServer::PathOf("CGetConfig"), [bomb](const auto&) {
        return testsupport::LoopbackReply{200, {{"x-errno", "0"}, {"x-errmsg", "ok"}, {"x-gzip", "1"}}, bomb};
    });
    // Read after the stream has been built, so that building it is not counted as growth.
    const long before = PeakResidentKiB();
    auto outcome = Send<CGetConfig, SGetConfig>(CGetConfig());
    Await(*outcome);
    EXPECT_EQ(outcome->code, ErrorCode::UNKNOWN_ERROR);
    EXPECT_EQ(outcome->text, "reply too large");
    EXPECT_LT(PeakResidentKiB() - before, kMaxGrowthKiB);
}

TEST_F(InflateLimitTest, AGzipBombRequestIsRefusedWithAParameterError) {
    const std::string bomb = APIBody::Cipher(GzipBomb(kBombSize), engine::crypto::AsBytes(Secret()));
    const long before = PeakResidentKiB();
    const auto reply = Server().Handle({"/bi", {{"x-method", "POST"}, {"x-gzip", "1"}}, bomb});
    EXPECT_EQ(reply.status, 200);
    // Wraps the reply's headers in a request just to use its lookup by name. The refusal travels
    // in x-errno, while the HTTP status stays 200.
    const localserver::ServerRequest asRead{"", reply.headers, ""};
    EXPECT_EQ(asRead.Header("x-errno"), "2");
    EXPECT_LT(PeakResidentKiB() - before, kMaxGrowthKiB);
}

// A reply announcing more than the bound is refused at once, before its body is read (a body without a
// length is stopped at the bound by the HTTP client, tested there).
TEST_F(InflateLimitTest, AReplyLongerThanTheBoundFailsWithReplyTooLarge) {
    // One byte over the bound and not compressed, so the limit must hold without the gzip step and
    // give the same error text.
    const std::string body(APIManager::kMaxInflatedSize + 1, 'x');
    Transport().OnPost(localserver::LocalGameServer::PathOf("CGetConfig"), [&body](const auto&) {
        return testsupport::LoopbackReply{200, {{"x-errno", "0"}, {"x-errmsg", "ok"}}, body};
    });
    auto outcome = Send<CGetConfig, SGetConfig>(CGetConfig());
    Await(*outcome);
    EXPECT_EQ(outcome->code, ErrorCode::UNKNOWN_ERROR);
    EXPECT_EQ(outcome->text, "reply too large");
}

}  // namespace
