/*
 * Checks LocaleConfigManager: looking up "&key" texts, filling their placeholders and loading its
 * tables from two places. The built-in table comes from a file written by WriteBuiltin and serves
 * as a fallback until InitLocaleConfig succeeds with the bundle table, which then replaces it for
 * the rest of the run. The bundle table comes from a loader that reads the fixture's `bundle`
 * member, so a test can change what the next load sees. Several tests also count the logged
 * errors, since a bad text or table is expected to be logged once and not to stop the caller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/LocaleConfigManager.h"
#include "assets/tables/TableManager.h"
#include "platform/engine/Application.h"
#include "support/EngineFixture.h"

using MirelSDK::TableManager;

namespace {

// The built-in table is a file under a temporary built-in resources folder; the bundle table is served
// from memory (nullopt: no asset; a bytes asset when `bundleIsBytes`).
class LocaleTest : public EngineFixture {
protected:
    // The loader looks at `bundle` and `bundleIsBytes` when it is called, not when it is
    // installed, so tests may set them at any time before a load.
    LocaleTest() : previousBuiltinPath_(engine::Application::BuiltinResourcesPath()) {
        engine::Application::SetBuiltinResourcesPath((DataFolder() / "builtin").string());
        TableManager::SetTextAssetLoader(
            [this](const std::string& path) -> std::shared_ptr<engine::TextAsset> {
                // Only the English table's path is answered; any other path looks like a missing
                // asset.
                if (path != "configs/localeen" || !bundle) return nullptr;
                return std::make_shared<engine::TextAsset>(
                    path, engine::crypto::Bytes(bundle->begin(), bundle->end()), !bundleIsBytes);
            });
    }
    // The loader captures `this` and is held by TableManager, so it has to be removed before the
    // fixture is gone.
    ~LocaleTest() override {
        TableManager::SetTextAssetLoader(nullptr);
        engine::Application::SetBuiltinResourcesPath(previousBuiltinPath_);
    }

    // Each call overwrites the file, so a test can swap a good table for a broken one.
    void WriteBuiltin(const std::string& text) {
        const std::filesystem::path folder = DataFolder() / "builtin" / "Export" / "Configs";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "localeen.json") << text;
    }

    LocaleConfigManager locale;
    std::optional<std::string> bundle;
    bool bundleIsBytes = false;

private:
    std::string previousBuiltinPath_;
};

TEST_F(LocaleTest, GetLocalizedStringLooksUpKeysAndPassesPlainTextThrough) {
    // Before any table is loaded, a key falls back to its own name without the prefix.
    EXPECT_EQ(locale.GetLocalizedString("&key.UI_ROOM_STATUS_Downloading"), "UI_ROOM_STATUS_Downloading");

    bundle = R"([{"key":"UI_ROOM_STATUS_Downloading","value":"Downloading"},{"key":"EMPTY","value":""},
                 {"key":"TWICE","value":"first"},{"key":"TWICE","value":"later"}])";
    ASSERT_TRUE(locale.InitLocaleConfig());
    // The prefix is "&key" plus one character of any kind: a dot, an underscore or the two-byte é.
    // It must stand at the very start and in lower case, otherwise the text passes through
    // unchanged. An empty value counts as missing and gives the key's name, the later of two equal
    // keys wins, and "&key" with nothing behind it gives an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Hello", "Hello"},
        {"&key.UI_ROOM_STATUS_Downloading", "Downloading"},
        {"&key.UI_NOT_THERE", "UI_NOT_THERE"},
        {"&key.EMPTY", "EMPTY"},
        {"&key.TWICE", "later"},
        {"&key_UI_ROOM_STATUS_Downloading", "Downloading"},
        {"&key\xC3\xA9UI_ROOM_STATUS_Downloading", "Downloading"},
        {"&key", ""},
        {"&KEY.UI_ROOM_STATUS_Downloading", "&KEY.UI_ROOM_STATUS_Downloading"},
        {" &key.UI_ROOM_STATUS_Downloading", " &key.UI_ROOM_STATUS_Downloading"},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(locale.GetLocalizedString(key), expected) << key;
}

TEST_F(LocaleTest, PlaceholdersBecomeNumberedItemsInOrder) {
    // Both %s and %S share one counter that starts at 0. A doubled percent sign is no escape: in
    // "%%s" the first sign stays and the rest becomes {0}.
    const std::pair<const char*, const char*> cases[] = {
        {"%s of %S", "{0} of {1}"}, {"%S%S%s", "{0}{1}{2}"}, {"no placeholder", "no placeholder"},
        {"100%", "100%"},           {"%%s", "%{0}"},
    };
    for (const auto& [origin, expected] : cases) {
        EXPECT_EQ(LocaleConfigManager::_StringFormatTransformer(origin), expected) << origin;
    }
    EXPECT_EQ(LocaleConfigManager::_ReplaceFirst("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(LocaleConfigManager::_ReplaceFirst("abc", "-", "+"), "abc");
}

TEST_F(LocaleTest, FormatsLocalisedTextsWithTheValues) {
    bundle = R"([{"key":"GEMS","value":"%S gems for %s"},{"key":"LEVEL","value":"Level %s"},
                 {"key":"NONE","value":"Nothing to fill"},{"key":"EMPTY","value":""}])";
    ASSERT_TRUE(locale.InitLocaleConfig());
    struct Case {
        const char* key;
        std::vector<FormatArg> values;
        const char* expected;
    };
    // "%S gems for %s" becomes "{0} gems for {1}" and then "5 gems for 10". A text without the
    // prefix is returned unfilled even if it contains %s, and a missing or empty entry gives the
    // key's name.
    const Case cases[] = {
        {"&key.GEMS", {5, 10}, "5 gems for 10"},
        {"&key.LEVEL", {3}, "Level 3"},
        {"&key.LEVEL", {"three"}, "Level three"},
        {"&key.NONE", {1}, "Nothing to fill"},
        {"Level %s", {3}, "Level %s"},
        {"", {3}, ""},
        {"&key.MISSING", {3}, "MISSING"},
        {"&key.EMPTY", {3}, "EMPTY"},
        {"&key.LEVEL", {3, 4}, "Level 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(locale.GetLocalizedStringWithFormats(c.key, c.values), c.expected) << c.key;
    }
    EXPECT_EQ(locale.GetLocalizedStringWithFormat("&key.LEVEL", 7), "Level 7");
    // A surplus value, as in the last case, and a missing key are both accepted without an error.
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST_F(LocaleTest, ATextThatDoesNotFitItsValuesIsLoggedOnceAndFilledWhereItCan) {
    bundle = R"([{"key":"TOO_MANY","value":"%s of %s"},{"key":"BRACES","value":"{x} costs %s"},
                 {"key":"STRAY","value":"50% off} now %s {"},{"key":"ESCAPED","value":"{{%s}} and %s"}])";
    ASSERT_TRUE(locale.InitLocaleConfig());
    struct Case {
        const char* key;
        std::vector<FormatArg> values;
        const char* expected;
    };
    // An item without a value stays visible: "{0} of {1}" with only 1 gives "1 of {1}". In
    // ESCAPED, "{{%s}} and %s" becomes "{{{0}}} and {1}"; the doubled braces shrink to single ones
    // around the 1, while the second item has no value left, so both halves read {1}.
    const Case cases[] = {
        {"&key.TOO_MANY", {1}, "1 of {1}"},   {"&key.TOO_MANY", {}, "{0} of {1}"},
        {"&key.BRACES", {5}, "{x} costs 5"},  {"&key.STRAY", {7}, "50% off} now 7 {"},
        {"&key.ESCAPED", {1}, "{1} and {1}"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one belongs to this text alone.
        CapturedLog().Clear();
        EXPECT_EQ(locale.GetLocalizedStringWithFormats(c.key, c.values), c.expected) << c.key;
        EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1) << c.key;
        EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, c.key)) << c.key;
    }
}

TEST_F(LocaleTest, TheBundleTableReplacesTheBuiltInOneForGood) {
    WriteBuiltin(
        R"j([{"key":"UI_BUTTON_OK","value":"OK (built-in)"},{"key":"ONLY_BUILTIN","value":"kept?"}])j");
    locale.initBackUpConfig();
    EXPECT_EQ(locale.GetLocalizedString("&key.UI_BUTTON_OK"), "OK (built-in)");
    // The fallback table fills the texts but does not count as initialised, so the bundle table
    // can still load.
    EXPECT_FALSE(locale.m_Inited);

    // The rows may also come wrapped in an object under "v", not just as a bare array.
    bundle = R"({"v":[{"key":"UI_BUTTON_OK","value":"OK"}]})";
    ASSERT_TRUE(locale.InitLocaleConfig());
    EXPECT_TRUE(locale.m_Inited);
    EXPECT_EQ(locale.GetLocalizedString("&key.UI_BUTTON_OK"), "OK");
    // The tables are not merged: a key found only in the built-in one is gone after the switch.
    EXPECT_EQ(locale.GetLocalizedString("&key.ONLY_BUILTIN"), "ONLY_BUILTIN");

    // Neither copy loads again in this run.
    bundle = R"([{"key":"UI_BUTTON_OK","value":"changed"}])";
    locale.initBackUpConfig();
    // Returns true because a table is already in place, not because the changed one was read.
    EXPECT_TRUE(locale.InitLocaleConfig());
    EXPECT_EQ(locale.GetLocalizedString("&key.UI_BUTTON_OK"), "OK");
}

TEST_F(LocaleTest, AMissingEmptyOrUnreadableBundleTableFailsAndKeepsTheBuiltInTexts) {
    WriteBuiltin(R"([{"key":"UI_BUTTON_OK","value":"OK"}])");
    locale.initBackUpConfig();
    struct Case {
        const char* what;
        std::optional<std::string> text;
        bool bytes;
    };
    // A lone row is an object without "v", so it does not count as a table, and a value that is a
    // number is refused as well. The last case holds valid rows, but its asset is bytes and not
    // text.
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"empty", "", false},
        {"blank", "  \n", false},
        {"not json", "<html>", false},
        {"no rows", "[]", false},
        {"no rows in v", R"({"v":[]})", false},
        {"lone row", R"({"key":"UI_BUTTON_OK","value":"lost"})", false},
        {"wrong type", R"([{"key":"UI_BUTTON_OK","value":5}])", false},
        {"bytes asset", R"([{"key":"UI_BUTTON_OK","value":"lost"}])", true},
    };
    // One manager goes through all the cases. That works because a failed load leaves `m_Inited`
    // false, so the next call really tries again.
    for (const Case& c : cases) {
        bundle = c.text;
        bundleIsBytes = c.bytes;
        CapturedLog().Clear();
        EXPECT_FALSE(locale.InitLocaleConfig()) << c.what;
        EXPECT_FALSE(locale.m_Inited) << c.what;
        // The built-in text must survive each failure; "lost" here would mean that a rejected
        // table had been taken over.
        EXPECT_EQ(locale.GetLocalizedString("&key.UI_BUTTON_OK"), "OK") << c.what;
        EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "configs/localeen")) << c.what;
    }

    // A later good table still loads.
    bundle = R"([{"key":"UI_BUTTON_OK","value":"Okay"}])";
    bundleIsBytes = false;
    EXPECT_TRUE(locale.InitLocaleConfig());
    EXPECT_EQ(locale.GetLocalizedString("&key.UI_BUTTON_OK"), "Okay");
}

TEST_F(LocaleTest, AMissingOrBrokenBuiltInTableChangesNothing) {
    // No file has been written yet, so the table stays empty, and a later call can still load one.
    locale.initBackUpConfig();
    EXPECT_TRUE(locale.localeConfigs.empty());

    WriteBuiltin(R"([{"key":"UI_BUTTON_OK","value":"OK"}])");
    locale.initBackUpConfig();
    // Cut-off JSON must not wipe the texts that the good file supplied.
    WriteBuiltin("[{");
    locale.initBackUpConfig();
    EXPECT_EQ(locale.GetLocalizedString("&key.UI_BUTTON_OK"), "OK");
    EXPECT_FALSE(locale.m_Inited);
}

TEST_F(LocaleTest, SetCurrentLocaleTakesOnlyAnotherSupportedLocale) {
    EXPECT_EQ(locale.current_locale, "localeen");
    EXPECT_FALSE(locale.SetCurrentLocale(""));
    // English is supported but refused here; the manager starts out with "localeen".
    EXPECT_FALSE(locale.SetCurrentLocale(Locale::ENGLISH));
    EXPECT_FALSE(locale.SetCurrentLocale("localefr"));
    // The same call that was just refused succeeds once the name is in the list, so the list alone
    // decides what is supported.
    locale.supportedLocale.push_back("localefr");
    EXPECT_TRUE(locale.SetCurrentLocale("localefr"));
    EXPECT_EQ(locale.current_locale, "localefr");
}

}  // namespace
