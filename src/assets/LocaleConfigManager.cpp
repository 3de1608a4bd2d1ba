/*
 * Turns "&key.NAME" strings into text from an in-memory map of locale to key/text table, and fills
 * printf-style placeholders through the .NET-style formatter. The tables arrive through one loader
 * that stages what it reads and commits at the end, so a failed load leaves the texts in use
 * untouched. The built-in load is meant to come first and the bundle load after it; once the
 * bundle load succeeds, m_Inited blocks further loads. Lookups read current_locale at call time,
 * so a locale switch affects later calls and not strings already returned.
 */
#include "assets/LocaleConfigManager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableLocaleEN.h"
#include "framework/DebugUtil.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "platform/assets/AssetCast.h"
#include "platform/assets/BuiltinResources.h"
#include "platform/engine/Log.h"

namespace {

constexpr std::string_view kKeyPrefix = "&key";

// The key name of "&key.NAME": the prefix and the one character after it cut off.
std::string_view KeyName(std::string_view key) {
    // Counts bytes, so "&key.TITLE" starts at 4, steps over the dot to 5 and gives "TITLE"; a bare
    // "&key" gives an empty name.
    size_t at = kKeyPrefix.size();
    if (at < key.size()) ++at;
    while (at < key.size() && (static_cast<unsigned char>(key[at]) & 0xC0) == 0x80) ++at;
    return key.substr(at);
}

// Fills every format item that can take `values` and leaves the others as they stand.
std::string FormatWhatFits(std::string_view text, std::span<const FormatArg> values) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        // A doubled brace is an escape in composite formats and comes out as one brace, as the
        // full formatter would write it.
        if ((c == '{' || c == '}') && at + 1 < text.size() && text[at + 1] == c) {
            out += c;
            at += 2;
            continue;
        }
        if (c == '{') {
            // Stops at the next brace of either kind: in "{ {0}" the first "{" meets another "{"
            // before a "}", so it is copied as text and "{0}" is still tried on its own turn.
            const size_t close = text.find_first_of("{}", at + 1);
            if (close != std::string_view::npos && text[close] == '}') {
                try {
                    // Formats one item at a time against the whole value list, so its index keeps
                    // its meaning: with a single value, "{0} of {1}" has its first item filled and
                    // keeps "{1}".
                    out += DotNetFormat::FormatListOrThrow(Culture::Current(),
                                                           text.substr(at, close - at + 1), values);
                    at = close + 1;
                    continue;
                } catch (const FormatError&) {
                    // Not an item these values fill: kept as text.
                }
            }
        }
        out += c;
        ++at;
    }
    return out;
}

}  // namespace

std::string LocaleConfigManager::GetLocalizedString(std::string_view key) const {
    if (key.empty()) return {};
    if (!key.starts_with(kKeyPrefix)) return std::string(key);
    const std::string name(KeyName(key));
    const auto locale = localeConfigs.find(current_locale);
    if (locale != localeConfigs.end()) {
        const auto text = locale->second.find(name);
        // An entry with empty text shows its key name, without the warning given for a key that is
        // absent.
        if (text != locale->second.end()) return text->second.empty() ? name : text->second;
    }
    MirelSDK::DebugUtil::LogWarning("GetLocalizedString, key({0}) has no value", name);
    return name;
}

std::string LocaleConfigManager::GetLocalizedStringWithFormats(std::string_view key,
                                                               std::span<const FormatArg> values) const {
    const std::string origin = GetLocalizedString(key);
    // An origin equal to the key means plain text, which is returned without formatting, so braces
    // or "%s" in it stay literal.
    if (origin.empty() || origin == key) return origin;
    const std::string composite = _StringFormatTransformer(origin);
    try {
        return DotNetFormat::FormatListOrThrow(Culture::Current(), composite, values);
    } catch (const FormatError& error) {
        engine::Log::Error("GetLocalizedStringWithFormats, key(" + std::string(key) + "): " + error.what());
        return FormatWhatFits(composite, values);
    }
}

std::string LocaleConfigManager::GetLocalizedStringWithFormat(std::string_view key,
                                                              const FormatArg& content) const {
    return GetLocalizedStringWithFormats(key, std::span<const FormatArg>(&content, 1));
}

void LocaleConfigManager::initBackUpConfig() {
    // The result is dropped because failure here leaves the maps as they were; after a successful
    // bundle load this call does nothing.
    _LoadCopy(Copy::Builtin);
}

bool LocaleConfigManager::InitLocaleConfig() {
    if (m_Inited) return true;
    if (!_LoadCopy(Copy::Bundle)) return false;
    // Set after the load has succeeded, so a failed attempt can be repeated by calling again.
    m_Inited = true;
    return true;
}

bool LocaleConfigManager::SetCurrentLocale(const std::string& locale) {
    // False means "nothing changed", which covers the locale already in use as well as an empty or
    // unsupported name.
    if (locale.empty() || locale == current_locale) return false;
    if (std::find(supportedLocale.begin(), supportedLocale.end(), locale) == supportedLocale.end())
        return false;
    current_locale = locale;
    return true;
}

std::string LocaleConfigManager::_StringFormatTransformer(std::string_view origin) {
    std::string text(origin);
    // Upper-case markers are lowered first so that one left-to-right pass numbers both kinds: "%S
    // has %s" becomes "{0} has {1}".
    for (size_t at = text.find("%S"); at != std::string::npos; at = text.find("%S", at + 2))
        text[at + 1] = 's';
    // Each round replaces the leftmost "%s" with text that holds no "%", so the loop ends once the
    // markers run out.
    for (int n = 0; text.find("%s") != std::string::npos; ++n) {
        text = _ReplaceFirst(text, "%s", "{" + std::to_string(n) + "}");
    }
    return text;
}

std::string LocaleConfigManager::_ReplaceFirst(std::string_view text, std::string_view search,
                                               std::string_view replace) {
    std::string result(text);
    const size_t at = result.find(search);
    if (at != std::string::npos) result.replace(at, search.size(), replace);
    return result;
}

bool LocaleConfigManager::_LoadCopy(Copy copy) {
    // Keeps a late built-in load from overwriting the bundle's texts.
    if (m_Inited) return false;
    // Tables are gathered here first; an error on a later locale returns before localeConfigs is
    // touched.
    std::vector<std::pair<std::string, TextMap>> loaded;
    for (const std::string& locale : supportedLocale) {
        const std::string path =
            copy == Copy::Builtin ? kBuiltinTablePath : std::string(kBundleFolder) + "/" + locale;
        TextMap texts;
        try {
            const std::optional<std::string> text = _ReadCopyText(copy, path);
            // A missing built-in table is skipped quietly, while a missing bundle table is thrown
            // so that it takes the same logged exit as a parse error.
            if (!text && copy == Copy::Builtin) continue;
            if (!text) throw std::runtime_error("no text asset");
            if (locale == Locale::ENGLISH) texts = _ParseTable(*text);
        } catch (const std::exception& error) {
            engine::Log::Error("LocaleConfigManager: locale table " + path + " not read: " + error.what());
            return false;
        }
        loaded.emplace_back(locale, std::move(texts));
    }
    // Replaces a locale's whole map instead of merging, so keys found only in the earlier copy are
    // gone afterwards.
    for (auto& [locale, texts] : loaded) localeConfigs[locale] = std::move(texts);
    return true;
}

std::optional<std::string> LocaleConfigManager::_ReadCopyText(Copy copy, const std::string& path) {
    const std::shared_ptr<engine::TextAsset> asset =
        copy == Copy::Builtin
            ? engine::AsUsable<engine::TextAsset>(engine::BuiltinResources::Load<engine::TextAsset>(path))
            : MirelSDK::TableManager::LoadTextAsset(path);
    if (!asset) return std::nullopt;
    return asset->Text();
}

LocaleConfigManager::TextMap LocaleConfigManager::_ParseTable(const std::string& text) {
    const std::vector<TableLocaleEN> rows = MirelSDK::TableManager::DeSerialize<TableLocaleEN>(text);
    // An empty table counts as a failure; otherwise it would wipe the texts already loaded.
    if (rows.empty()) throw std::runtime_error("the table has no rows");
    TextMap texts;
    // When a key occurs twice, the later row wins.
    for (const TableLocaleEN& row : rows) texts[row.key] = row.value;
    return texts;
}
