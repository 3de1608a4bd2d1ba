#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/GlobalSystem.h"
#include "framework/text/FormatArg.h"
#include "platform/engine/TypeName.h"

// The locale names.
struct Locale {
    static constexpr const char* ENGLISH = "localeen";
};

// The localised texts: "&key.NAME" becomes the text of NAME in the current locale. Filled first from
// the built-in table, then from the table in the "configs" bundle, which replaces it for good.
class LocaleConfigManager : public GlobalSystem<LocaleConfigManager> {
public:
    static constexpr const char* kBuiltinTablePath = "Export/Configs/localeen";
    static constexpr const char* kBundleFolder = "configs";

    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> localeConfigs;
    std::string current_locale = Locale::ENGLISH;
    std::vector<std::string> supportedLocale{Locale::ENGLISH};
    bool m_Inited = false;

    // Plain text comes back unchanged; a key gives its text, or the key name when it has none.
    std::string GetLocalizedString(std::string_view key) const;
    // The localised text with "%s"/"%S" filled by `values` in order. A text that cannot take the values
    // is logged once and filled where it can, its other placeholders left as they are.
    std::string GetLocalizedStringWithFormats(std::string_view key, std::span<const FormatArg> values) const;
    std::string GetLocalizedStringWithFormats(std::string_view key,
                                              const std::vector<FormatArg>& values) const {
        return GetLocalizedStringWithFormats(key, std::span<const FormatArg>(values));
    }
    std::string GetLocalizedStringWithFormat(std::string_view key, const FormatArg& content) const;

    // The built-in texts; a built-in table that is missing or unreadable changes nothing.
    void initBackUpConfig();
    // The bundle's texts, replacing the built-in ones; false (logged) when the bundle table is missing,
    // empty or unreadable, and then the texts in use stay and m_Inited stays false.
    bool InitLocaleConfig();
    bool SetCurrentLocale(const std::string& locale);

    // "%S" and "%s" become "{0}", "{1}", ... in order.
    static std::string _StringFormatTransformer(std::string_view origin);
    static std::string _ReplaceFirst(std::string_view text, std::string_view search,
                                     std::string_view replace);

private:
    enum class Copy { Builtin, Bundle };
    using TextMap = std::unordered_map<std::string, std::string>;

    bool _LoadCopy(Copy copy);
    static std::optional<std::string> _ReadCopyText(Copy copy, const std::string& path);
    static TextMap _ParseTable(const std::string& text);
};

ENGINE_TYPE_NAME(LocaleConfigManager, "LocaleConfigManager")
