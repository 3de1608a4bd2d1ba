/*
 * Finds links and inline pictures by matching patterns against the current text on each call, so
 * results follow the text without a stored list to keep in step.
 */
#include "ui/widgets/LinkImageText.h"

#include <regex>

namespace {

std::string Unquoted(std::string text) {
    // The size check keeps a lone quote character from counting as its own closing quote.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

std::vector<LinkImageText::HrefInfo> LinkImageText::Hrefs() const {
    // The label match is lazy, so it ends at the first closing tag, and [\s\S] lets it span line
    // breaks.
    static const std::regex link(R"(<a href=([^>\n\s]+)>([\s\S]*?)</a>)");
    std::vector<HrefInfo> hrefs;
    const std::string& text = GetText();
    for (auto match = std::sregex_iterator(text.begin(), text.end(), link); match != std::sregex_iterator(); ++match)
        hrefs.push_back({Unquoted((*match)[1].str()), (*match)[2].str()});
    return hrefs;
}

std::vector<std::string> LinkImageText::Pictures() const {
    // The name must be the first attribute; <quad name=coin/> gives "coin", as the match gives the
    // slash back to the closing "/>".
    static const std::regex quad(R"(<quad name=([^>\s]+)[^>]*/>)");
    std::vector<std::string> names;
    const std::string& text = GetText();
    for (auto match = std::sregex_iterator(text.begin(), text.end(), quad); match != std::sregex_iterator(); ++match)
        names.push_back(Unquoted((*match)[1].str()));
    return names;
}

bool LinkImageText::ClickHref(std::size_t index) {
    const std::vector<HrefInfo> hrefs = Hrefs();
    if (index >= hrefs.size()) return false;
    onHrefClick.Raise(hrefs[index].href);
    return true;
}
