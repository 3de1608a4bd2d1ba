/*
 * Checks a set of independent helpers: RC4 in byte and text form, lists used as stacks and queues,
 * dictionary and array lookups, shuffles and weighted choice, MD5 digests, and text cleaning. Much
 * of it pins edge behaviour that callers can trip over, such as which of several matches wins and
 * what comes back when nothing matches. Random helpers are tested through properties that must
 * hold for each draw, not through fixed results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <optional>
#include <regex>
#include <stdexcept>

#include "framework/utils/Algorithm.h"
#include "framework/utils/DictionaryExtensions.h"
#include "framework/utils/LinkedListExtensions.h"
#include "framework/utils/ListExtension.h"
#include "framework/utils/RC4.h"
#include "framework/utils/StringExtension.h"
#include "framework/utils/Utils.h"
#include "framework/scene/myHelp.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Hex.h"
#include "support/EngineFixture.h"

using engine::crypto::AsBytes;
using engine::crypto::Bytes;
using MirelSDK::Utils;

namespace {

class UtilsGeneralTest : public EngineFixture {};

TEST_F(UtilsGeneralTest, Rc4MatchesThePublishedVectors) {
    const struct {
        const char* key;
        const char* plain;
        const char* cipherHex;
    } vectors[] = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
    };
    for (const auto& v : vectors) {
        // RC4 combines the data with a key stream by XOR, so decrypting with the same key restores
        // the input and the lengths stay equal.
        const Bytes cipher = RC4::Encrypt(AsBytes(v.key), AsBytes(v.plain));
        EXPECT_EQ(engine::crypto::Hex::Encode(cipher), v.cipherHex) << v.key;
        EXPECT_EQ(RC4::Decrypt(AsBytes(v.key), cipher),
                  Bytes(AsBytes(v.plain).begin(), AsBytes(v.plain).end()));
    }
    EXPECT_TRUE(RC4::Encrypt(AsBytes("k"), Bytes{}).empty());
    // Empty data is fine, but an empty key throws: RC4 repeats the key to fill its state and would
    // have nothing to repeat.
    EXPECT_THROW(RC4::Encrypt(Bytes{}, AsBytes("data")), std::invalid_argument);
}

TEST_F(UtilsGeneralTest, Rc4TextFormIsUtf16LittleEndianAndBase64) {
    // A key of n characters is 2n key bytes, low byte first: "Key" is K 0 e 0 y 0.
    const Bytes key{'K', 0, 'e', 0, 'y', 0};
    const Bytes data{'h', 0, 'i', 0, 0x2d, 0x4e};  // "hi中"
    // The text form must equal Base64 over the byte form fed with UTF-16 bytes. This fixes the
    // layout that other readers of the cipher text depend on.
    EXPECT_EQ(RC4::Encrypt("Key", "hi\u4e2d"), engine::crypto::Base64::Encode(RC4::Encrypt(key, data)));
    for (const char* text : {"Attack at dawn", "\u4e2d\u6587 \U0001F600", "a"}) {
        const std::string cipher = RC4::Encrypt("Secret", text);
        // The Base64 output stays on one line, without the breaks that some encoders insert.
        EXPECT_EQ(cipher.find('\n'), std::string::npos);
        EXPECT_EQ(RC4::Decrypt("Secret", cipher), text);
    }
    // Empty text maps to empty text in both directions, while malformed Base64 and an empty key
    // throw.
    EXPECT_EQ(RC4::Encrypt("Secret", ""), "");
    EXPECT_EQ(RC4::Decrypt("Secret", ""), "");
    EXPECT_THROW(RC4::Decrypt("Secret", "not base64!"), std::invalid_argument);
    EXPECT_THROW(RC4::Encrypt("", "data"), std::invalid_argument);
}

TEST_F(UtilsGeneralTest, ListsAsStacksAndQueues) {
    std::vector<int> stack{1, 2, 3};
    // The stack's top is the back of the vector, and the queue's head is the front.
    EXPECT_EQ(ListExtension::StackPeek(stack), 3);
    EXPECT_EQ(ListExtension::Pop(stack), 3);
    EXPECT_EQ(stack, (std::vector<int>{1, 2}));
    std::vector<int> queue{1, 2, 3};
    EXPECT_EQ(ListExtension::QueuePeek(queue), 1);
    EXPECT_EQ(ListExtension::Dequeue(queue), 1);
    EXPECT_EQ(queue, (std::vector<int>{2, 3}));
    // Push and Enqueue both append, so the two styles differ only in the end they remove from.
    ListExtension::Push(queue, 4);
    ListExtension::Enqueue(queue, 5);
    EXPECT_EQ(queue, (std::vector<int>{2, 3, 4, 5}));

    std::vector<int> empty;
    // Checks the message as well as the type, which EXPECT_THROW cannot do. Another exception type
    // is not caught here and fails the test.
    const auto expectEmptyError = [&](auto operation, const char* message) {
        try {
            operation();
            ADD_FAILURE() << "no error for " << message;
        } catch (const InvalidOperationError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    };
    expectEmptyError([&] { ListExtension::Pop(empty); }, "The Stack is empty.");
    expectEmptyError([&] { ListExtension::StackPeek(empty); }, "The Stack is empty.");
    expectEmptyError([&] { ListExtension::Dequeue(empty); }, "The Queue is empty.");
    expectEmptyError([&] { ListExtension::QueuePeek(empty); }, "The Queue is empty.");
}

TEST_F(UtilsGeneralTest, DictionaryAndLinkedListRemoval) {
    std::map<std::string, int> dictionary{{"a", 1}, {"b", 2}, {"c", 1}};
    // Two keys hold the value 1 and the later one, "c", wins. Removal takes that same entry alone,
    // so "a" stays.
    EXPECT_EQ(DictionaryExtensions::FindKeyByValue(dictionary, 1), "c");
    EXPECT_EQ(DictionaryExtensions::FindKeyByValue(dictionary, 9), "");
    EXPECT_TRUE(DictionaryExtensions::RemoveByValue(dictionary, 1));
    EXPECT_EQ(dictionary, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    EXPECT_FALSE(DictionaryExtensions::RemoveByValue(dictionary, 9));
    // Without a match the result is a default key, here 0, which looks the same as a real key of
    // 0.
    EXPECT_EQ(DictionaryExtensions::FindKeyByValue(std::map<int, int>{}, 1), 0);

    // The matches stand at the front, at the back and next to each other, the places where erasing
    // during a walk easily skips one.
    std::list<int> linked{2, 1, 2, 2, 3, 2};
    LinkedListExtensions::RemoveAll(linked, [](int v) { return v == 2; });
    EXPECT_EQ(linked, (std::list<int>{1, 3}));
}

TEST_F(UtilsGeneralTest, SmallTextAndListHelpers) {
    // The word "none" counts as empty, but only in lower case, and a single space does not.
    for (const auto& [text, empty] : {std::pair{"", true}, {"none", true}, {"None", false}, {" ", false}})
        EXPECT_EQ(StringExtension::IsEmptyString(text), empty) << text;
    // The first occurrence of each value is kept, in the original order.
    EXPECT_EQ(myHelp::ClearRepetition(std::vector<int>{3, 1, 3, 2, 1}), (std::vector<int>{3, 1, 2}));

    const std::vector<int> numbers{4, 7, 9};
    EXPECT_EQ(Utils::ArrayFind(numbers, [](int v) { return v > 5; }), 7);
    // No match gives 0, which a stored 0 would also give. The index search returns -1 instead, so
    // it can tell the difference.
    EXPECT_EQ(Utils::ArrayFind(numbers, [](int v) { return v > 50; }), 0);
    EXPECT_EQ(Utils::ArrayFindIndex(numbers, [](int v) { return v == 9; }), 2);
    EXPECT_EQ(Utils::ArrayFindIndex(std::vector<int>{}, [](int) { return true; }), -1);
    // The input is const, so the result is a new vector with the value added at its end.
    EXPECT_EQ(Utils::ArrayAdd(numbers, 1), (std::vector<int>{4, 7, 9, 1}));
    EXPECT_EQ(Utils::ArrayAdd(std::vector<std::string>{}, "x"), (std::vector<std::string>{"x"}));
    const std::vector<std::optional<std::string>> withAbsent{"a", std::nullopt, "b"};
    // An absent element adds no text but keeps its separator, so positions can still be counted.
    EXPECT_EQ(Utils::ArrayToString(withAbsent), "a,,b");
    EXPECT_EQ(Utils::ArrayToString(std::vector<const char*>{"x", nullptr}), "x,");
    EXPECT_EQ(Utils::ArrayToString(std::vector<int>{1, 1000, -2}), "1,1000,-2");
    EXPECT_EQ(Utils::ArrayToString(std::vector<std::string>{}), "");
}

TEST_F(UtilsGeneralTest, ShufflesAndRandomChoices) {
    std::vector<int> first{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> second = first;
    // The two shuffles run in the same frame and so give the same order. Code that needs different
    // orders cannot rely on repeated calls within a frame.
    Algorithm::ShuffleInPlace(first);
    Algorithm::ShuffleInPlace(second);
    EXPECT_EQ(first, second);  // one frame, one seed
    EXPECT_TRUE(
        std::is_permutation(first.begin(), first.end(), std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}.begin()));
    std::vector<int> single{1};
    Algorithm::ShuffleInPlace(single);
    EXPECT_EQ(single, std::vector<int>{1});

    // Both bounds are included: 4 to 4 gives one number, and a lower bound above the upper gives
    // none.
    EXPECT_TRUE(Utils::GetRandomList(5, 3).empty());
    EXPECT_EQ(Utils::GetRandomList(4, 4), std::vector<int>{4});
    bool lastMoved = false;
    for (int run = 0; run < 200; ++run) {
        std::vector<int> list = Utils::GetRandomList(3, 5);
        EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), std::vector<int>{3, 4, 5}.begin()));
        // In a fair shuffle of three numbers the last stays put about one time in three, so 200
        // runs without a move would show that the position is left out.
        lastMoved = lastMoved || list.back() != 5;
    }
    EXPECT_TRUE(lastMoved) << "every position takes part in the shuffle";

    // Only index 2 has weight, so each draw must land there; an entry of weight 0 is not to be
    // chosen.
    const std::vector<int> onlyLast{0, 0, 5};
    for (int run = 0; run < 50; ++run) EXPECT_EQ(Utils::RandomByWeight(onlyLast), 2);
    EXPECT_EQ(Utils::RandomByWeight(std::vector<int>{0, 0}), 0);
    EXPECT_EQ(Utils::RandomByWeight(std::vector<int>{}), 0);
    // The map form returns the key, not the position, so the answer is 9 rather than 1.
    const std::map<int, int> weights{{7, 0}, {9, 3}, {11, 0}};
    for (int run = 0; run < 50; ++run) EXPECT_EQ(Utils::RandomByWeight(weights), 9);
    // When all weights are 0 the map gives its last key, 6, while the vector above gives its first
    // index, 0.
    EXPECT_EQ(Utils::RandomByWeight(std::map<int, int>{{4, 0}, {6, 0}}), 6);
    EXPECT_EQ(Utils::RandomByWeight(std::map<int, int>{}), 0);
}

TEST_F(UtilsGeneralTest, Md5TextDigest) {
    EXPECT_EQ(Utils::GetMD5Hash(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Utils::GetMD5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // Characters outside ASCII are hashed as "?", one for each UTF-16 unit, so the emoji counts as
    // two. Different texts can therefore share a digest.
    EXPECT_EQ(Utils::GetMD5Hash("\u00e9"), Utils::GetMD5Hash("?"));
    EXPECT_EQ(Utils::GetMD5Hash("\U0001F600"), Utils::GetMD5Hash("??"));
}

TEST_F(UtilsGeneralTest, TextCleaning) {
    // Removes whatever matches the caller's pattern, not emoji as such; a malformed pattern
    // throws.
    EXPECT_EQ(Utils::RemoveEmoji("a1b22c", L"[0-9]+"), "abc");
    EXPECT_THROW(Utils::RemoveEmoji("a", L"[unclosed"), std::regex_error);
    // The NUL is appended as a character because a plain literal would end there. The remaining
    // pieces mix control, invisible, direction and private-use characters between the letters that
    // must survive.
    const std::string controls = std::string("a") + '\0' +
                                 "\x01"
                                 "b\t\u00adc\u200bd\u202ee\ue000f\ufeffg";
    EXPECT_EQ(Utils::Validate(controls), "abcdefg");
    // Characters beyond U+FFFF are dropped, both the emoji and the ideograph U+20000, while
    // accented and common Chinese characters stay.
    EXPECT_EQ(Utils::Validate("caf\u00e9 \u4e2d\u6587 \U0001F600\U00020000!"), "caf\u00e9 \u4e2d\u6587 !");
    // This variant removes less: U+1F600 stays here, though Validate drops it.
    EXPECT_EQ(Utils::ValidateEx("a\U0001F300b\U0001F5FFc\U0001F910d\U0001F980e\U0001F9C0f\U0001F600\u263a"),
              "abcdef\U0001F600\u263a");
}

}  // namespace
