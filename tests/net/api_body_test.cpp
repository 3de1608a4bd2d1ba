/*
 * Checks how APIBody turns a message into request bytes and back: serialise, compress if allowed
 * and long enough, then cipher with the key. Decode undoes the steps in reverse order and has to
 * be told whether the body was compressed. The gzip helpers of APIManager are also tested alone,
 * with damaged input.
 */
#include <gtest/gtest.h>

#include "analytics/schema/bi.pb.h"
#include "framework/utils/RC4.h"
#include "net/api/APIBody.h"
#include "net/api/APIManager.h"
#include "social/others.pb.h"

using MirelSDK::APIBody;
using MirelSDK::APIManager;

namespace {

const engine::crypto::Bytes kKey{'k', 'e', 'y'};

// A CGetConfig whose serialised form is exactly `size` bytes (tag, length varint, text).
CGetConfig RequestOfSize(size_t size) {
    CGetConfig request;
    // Two bytes cover a one-byte tag and a one-byte length, but texts of 128 bytes and more need a
    // longer length. For 1024 the first try has 1022 characters and takes 1025 bytes, so the loop
    // drops to 1021.
    size_t length = size - 2;
    request.set_route(std::string(length, 'r'));
    while (request.ByteSizeLong() > size) request.set_route(std::string(--length, 'r'));
    // Some sizes cannot be met: 127 characters give 129 bytes and 128 give 131, so a request for
    // 130 would fail here.
    EXPECT_EQ(request.ByteSizeLong(), size);
    return request;
}

}  // namespace

TEST(APIBodyTest, CompressesOnlyAllowedBodiesLongerThan1024Bytes) {
    struct Case {
        size_t size;
        bool allowed;
        bool gzipped;
    };
    // The limit itself, 1024 bytes, stays plain and 1025 is compressed; 100000 stays plain because
    // its endpoint does not allow it.
    for (const Case& c : {Case{1024, true, false}, Case{1025, true, true}, Case{100000, false, false}}) {
        const CGetConfig request = RequestOfSize(c.size);
        const auto body = APIBody::Encode(request, c.allowed, kKey);
        EXPECT_EQ(body.gzipped, c.gzipped) << c.size;
        const std::string expected =
            c.gzipped ? APIManager::gzip(request.SerializeAsString()) : request.SerializeAsString();
        EXPECT_EQ(body.bytes, APIBody::Cipher(expected, kKey)) << c.size;
        CGetConfig back;
        ASSERT_TRUE(back.ParseFromString(APIBody::Decode(body.bytes, body.gzipped, kKey)));
        EXPECT_EQ(back.route(), request.route());
    }
}

TEST(APIBodyTest, AnEmptyMessageIsAnEmptyBody) {
    const auto body = APIBody::Encode(CHeartBeat(), true, kKey);
    EXPECT_TRUE(body.bytes.empty());
    EXPECT_FALSE(body.gzipped);
    // Empty bytes are no gzip stream, yet decoding them with the gzip flag set must give an empty
    // text and not throw.
    EXPECT_EQ(APIBody::Decode("", true, kKey), "");
}

TEST(APIBodyTest, NegativeZeroIsNotWritten) {
    BiEventCommon event;
    event.mutable_ad_event()->set_predicted_ecpm(-0.0f);
    BiEventCommon positive;
    // Touching the sub-message makes it present but empty, which is what the event with -0.0 must
    // also look like once encoded.
    positive.mutable_ad_event();
    const auto body = APIBody::Encode(event, false, kKey);
    EXPECT_EQ(APIBody::Decode(body.bytes, false, kKey), positive.SerializeAsString());
}

TEST(APIBodyTest, GzipIsStandardAndBadDataIsRefused) {
    const std::string text(5000, 'x');
    const std::string packed = APIManager::gzip(text);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
    EXPECT_EQ(APIManager::gunzip(packed), text);
    EXPECT_THROW(APIManager::gunzip("not gzip at all"), std::runtime_error);
    // Half a stream starts with a correct header, so this covers data that ends too early, not
    // data of the wrong kind.
    EXPECT_THROW(APIManager::gunzip(packed.substr(0, packed.size() / 2)), std::runtime_error);
}
