/*
 * Turns script text into checked steps and plays them against a ScriptedPlayer. Each line is split
 * into words, its verb looked up in a table, a trailing frame bound taken off, and then the number
 * of words and the words themselves are checked. The first bad line ends the parse, so a script
 * with an error plays no step at all. Running relies on those checks: it indexes words and
 * dereferences numbers without testing them again, so a rule loosened in the parser needs a
 * matching change in the step runner.
 */
#include "PlayerScript.h"

#include <charconv>
#include <map>
#include <ostream>
#include <sstream>

namespace {

using testsupport::ScriptedPlayer;

// How many words each verb takes (kAny: no upper limit), and whether it may be bounded by "@N".
constexpr int kAny = -1;
// A row of the verb table. The count check uses minWords only to see whether an argument is
// required, and maxWords only for the values 0 and 1; the exact counts of scroll, tapat, type and
// expect are tested by verb name, so changing their rows alone does not change what is accepted.
struct Shape {
    int minWords;
    int maxWords;
    bool bounded;
};

const std::map<std::string, Shape, std::less<>> kVerbs{
    {"window", {1, 1, true}},  {"gone", {1, 1, true}},    {"text", {1, kAny, true}},  {"request", {1, 1, true}},
    {"tap", {1, 1, true}},     {"tapat", {2, 2, true}},   {"guide", {0, 1, true}},    {"back", {0, 0, true}},
    {"scroll", {3, 3, true}},  {"type", {2, kAny, true}}, {"expect", {2, kAny, true}}, {"privacy", {1, 1, true}},
    {"frames", {1, 1, false}}, {"stack", {0, 0, false}},  {"tree", {1, 1, false}},
};

// The quoted mark outlives the quotes because a quoted word is always plain text: it is refused as
// a verb and not read as a frame bound.
struct Word {
    std::string text;
    bool quoted = false;
};

// The words of a line; a word opening with a double quote runs to the next one. Empty error on success.
std::vector<Word> SplitWords(const std::string& line, std::string& error) {
    std::vector<Word> words;
    size_t at = 0;
    // After the last word `at` may be npos; searching from there finds nothing and ends the loop.
    while ((at = line.find_first_not_of(" \t\r", at)) != std::string::npos) {
        if (line[at] == '"') {
            const size_t close = line.find('"', at + 1);
            if (close == std::string::npos) {
                error = "a quote is not closed";
                return {};
            }
            // The closing quote ends the word even with no space after it, so "a"b gives the words
            // a and b. A quote inside an unquoted word is an ordinary character, and there is no
            // escape for a quote within quotes.
            words.push_back({line.substr(at + 1, close - at - 1), true});
            at = close + 1;
            continue;
        }
        const size_t end = line.find_first_of(" \t\r", at);
        words.push_back({line.substr(at, end == std::string::npos ? std::string::npos : end - at), false});
        at = end;
    }
    return words;
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "12x" stops at the x and is refused, as are an empty
    // text, a leading "+" and a value too large for int. "-5" is accepted.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> PositiveNumber(std::string_view text) {
    const std::optional<int> value = Number(text);
    return value && *value > 0 ? value : std::nullopt;
}

// Runs of blanks between unquoted words come out as one space, so a text with several spaces in a
// row has to be quoted in the script.
std::string Joined(const std::vector<std::string>& words, size_t first) {
    std::string text;
    for (size_t index = first; index < words.size(); ++index) text += (text.empty() ? "" : " ") + words[index];
    return text;
}

// Needs at least one word. Both callers test for expect first, and the count check has by then
// demanded two words of it.
bool IsTopBarCheck(const std::vector<std::string>& words) {
    return words.front() == "topbar";
}

// What is wrong with the words of a verb beyond their count; empty when nothing is.
std::string WhyWordsAreWrong(const std::string& verb, const std::vector<std::string>& words) {
    // The indexing here and below is valid only because WhyCountIsWrong has already passed the
    // words.
    if (verb == "privacy" && words[0] != "agree" && words[0] != "refuse" && words[0] != "unseen")
        return "privacy takes agree, refuse or unseen";
    if (verb == "scroll" && (!Number(words[1]) || !Number(words[2])))
        return "scroll takes a path and two whole numbers DX DY";
    if (verb == "tapat" && (!Number(words[0]) || !Number(words[1]) || *Number(words[0]) < 0 || *Number(words[1]) < 0))
        return "tapat takes two whole numbers X Y, from 0";
    // Worked out for every verb, including those with fewer than two words, hence its own size
    // test.
    const bool topBarNumber = words.size() > 1 && (words[1] == "cash" || words[1] == "gems" || words[1] == "energy");
    if (verb == "expect" && IsTopBarCheck(words) && (words.size() != 3 || !topBarNumber || !Number(words[2])))
        return "expect topbar takes cash, gems or energy and a whole number";
    return "";
}

// What is wrong with the number of words; empty when nothing is.
std::string WhyCountIsWrong(const std::string& verb, const Shape& shape, size_t count) {
    if (count == 0 && shape.minWords > 0) return verb + " needs an argument";
    if (count > 0 && shape.maxWords == 0) return verb + " takes no argument";
    // Reached only with at least one word, since a bare "frames" is caught above; ParseLine then
    // reports both a surplus word and a bad number with one message.
    if (verb == "frames") return "";
    if (shape.maxWords == 1 && count > 1) return verb + " takes one word";
    if (verb == "scroll" && count != 3) return "scroll takes a path and two whole numbers DX DY";
    if (verb == "tapat" && count != 2) return "tapat takes two whole numbers X Y, from 0";
    if (verb == "type" && count < 2) return "type takes a path and the words to type";
    if (verb == "expect" && count < 2) return "expect takes a path and the text it shows";
    return "";
}

}  // namespace

std::optional<PlayerScript> PlayerScript::Parse(const std::string& text, std::string& error) {
    PlayerScript script;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Skipped lines count too, so the number in an error or an outcome is the line's place in
        // the script text.
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        // Only a "#" that opens the line makes a comment; further on it is part of a word.
        // Skipping blank lines also guarantees that ParseLine finds at least one word, which its
        // words.front() needs.
        if (first == std::string::npos || line[first] == '#') continue;
        std::optional<Step> step = ParseLine(number, line, error);
        if (!step) return std::nullopt;
        script._steps.push_back(std::move(*step));
    }
    return script;
}

std::optional<PlayerScript::Step> PlayerScript::ParseLine(int line, const std::string& text, std::string& error) {
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    std::string why;
    std::vector<Word> words = SplitWords(text, why);
    if (!why.empty()) return fail(why);
    Step step{.line = line, .verb = words.front().text, .argument = {}, .words = {}};
    const auto shape = kVerbs.find(step.verb);
    if (words.front().quoted || shape == kVerbs.end()) return fail("unknown step \"" + step.verb + "\"");
    words.erase(words.begin());
    // The bound comes off before the words are counted, so "guide @30" has no argument and a bound
    // of 30 frames. To wait for a text that ends in "@30" the script quotes that word. For verbs
    // without a bound it stays an ordinary word, so "frames @5" fails as a number.
    if (shape->second.bounded && !words.empty() && !words.back().quoted && words.back().text.starts_with("@")) {
        const auto frames = PositiveNumber(std::string_view(words.back().text).substr(1));
        if (!frames) return fail("bad frame bound \"" + words.back().text + "\"");
        step.maxFrames = *frames;
        words.pop_back();
    }
    for (const Word& word : words) step.words.push_back(word.text);
    step.argument = Joined(step.words, 0);
    // The count has to be checked before the words, which are read by index further down.
    if (why = WhyCountIsWrong(step.verb, shape->second, step.words.size()); !why.empty()) return fail(why);
    if (step.verb == "frames" && (step.words.size() != 1 || !PositiveNumber(step.argument)))
        return fail("frames takes a positive number");
    if (why = WhyWordsAreWrong(step.verb, step.words); !why.empty()) return fail(why);
    return step;
}

bool PlayerScript::Run(ScriptedPlayer& player, std::ostream& out) const {
    for (const Step& step : _steps) {
        // tree and stack write their output during the step, so it appears before the step's own
        // "ok" line.
        const ScriptedPlayer::Step outcome = RunStep(player, step, out);
        out << step.line << " " << step.verb << (step.argument.empty() ? "" : " " + step.argument) << ": "
            << (outcome ? "ok" : std::string("FAILED\n") + outcome.message()) << std::endl;
        if (!outcome) return false;
    }
    return true;
}

ScriptedPlayer::Step PlayerScript::RunStep(ScriptedPlayer& player, const Step& step, std::ostream& out) {
    const std::vector<std::string>& words = step.words;
    // Reads two neighbouring words as x and y; the parser has made sure that both are whole
    // numbers for tapat (words 0 and 1) and scroll (words 1 and 2).
    const auto point = [&](size_t first) {
        return glm::vec2(static_cast<float>(*Number(words[first])), static_cast<float>(*Number(words[first + 1])));
    };
    if (step.verb == "window") return player.WaitForWindow(step.argument, step.maxFrames);
    if (step.verb == "gone") return player.WaitForWindowGone(step.argument, step.maxFrames);
    if (step.verb == "text") return player.WaitForText(step.argument, step.maxFrames);
    if (step.verb == "request") return player.WaitForRequest(step.argument, step.maxFrames);
    if (step.verb == "tap") return player.Tap(step.argument, step.maxFrames);
    if (step.verb == "tapat") return player.TapAt(point(0), step.maxFrames);
    if (step.verb == "guide") return player.FollowGuide(step.maxFrames, step.argument);
    if (step.verb == "back") return player.Back(step.maxFrames);
    if (step.verb == "scroll") return player.Scroll(words[0], point(1), step.maxFrames);
    if (step.verb == "type") return player.Type(words[0], Joined(words, 1), step.maxFrames);
    if (step.verb == "expect" && IsTopBarCheck(words))
        return player.ExpectTopBar(words[1], *Number(words[2]), step.maxFrames);
    if (step.verb == "expect") return player.Expect(words[0], Joined(words, 1), step.maxFrames);
    // Has to come before the general privacy branch, which would take "unseen" for a refusal
    // because it only compares with "agree". It looks at the count so far and plays no frames.
    if (step.verb == "privacy" && step.argument == "unseen") {
        if (player.PrivacyShownCount() == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the privacy dialog showed\n" << player.Report();
    }
    if (step.verb == "privacy") return player.AnswerPrivacy(step.argument == "agree", step.maxFrames);
    if (step.verb == "frames") {
        // The condition never holds, so the frame count alone ends the play, and running out of
        // frames is no failure here.
        player.PlayUntil([] { return false; }, *PositiveNumber(step.argument));
        return ::testing::AssertionSuccess();
    }
    if (step.verb == "tree") {
        const std::optional<std::string> tree = ScriptedPlayer::Tree(step.argument);
        if (!tree) return ::testing::AssertionFailure() << step.argument << " does not exist\n" << player.Report();
        out << *tree;
        return ::testing::AssertionSuccess();
    }
    // Only stack is left at this point, as the other verbs of the table have returned above. A
    // verb added to the table without a branch here would print the window stack and pass.
    out << "window stack:" << ScriptedPlayer::Describe(ScriptedPlayer::WindowStack()) << "\n";
    return ::testing::AssertionSuccess();
}
