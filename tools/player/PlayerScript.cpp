#include "PlayerScript.h"

#include <charconv>
#include <map>
#include <ostream>
#include <sstream>

namespace {

using testsupport::ScriptedPlayer;

// Whether each verb takes an argument, and whether it may be bounded by "@N".
struct Shape {
    bool argument;
    bool bounded;
};

const std::map<std::string, Shape, std::less<>> kVerbs{
    {"window", {true, true}}, {"gone", {true, true}},    {"text", {true, true}},     {"request", {true, true}},
    {"tap", {true, true}},    {"guide", {false, true}},  {"privacy", {true, true}}, {"frames", {true, false}},
    {"stack", {false, false}},
};

std::optional<int> PositiveNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

}  // namespace

std::optional<PlayerScript> PlayerScript::Parse(const std::string& text, std::string& error) {
    PlayerScript script;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::optional<Step> step = ParseLine(number, line, error);
        if (!step) return std::nullopt;
        script._steps.push_back(std::move(*step));
    }
    return script;
}

std::optional<PlayerScript::Step> PlayerScript::ParseLine(int line, const std::string& text, std::string& error) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    Step step{.line = line, .verb = words.front(), .argument = {}};
    const auto shape = kVerbs.find(step.verb);
    if (shape == kVerbs.end()) return fail("unknown step \"" + step.verb + "\"");
    words.erase(words.begin());
    if (shape->second.bounded && !words.empty() && words.back().starts_with("@")) {
        const auto frames = PositiveNumber(std::string_view(words.back()).substr(1));
        if (!frames) return fail("bad frame bound \"" + words.back() + "\"");
        step.maxFrames = *frames;
        words.pop_back();
    }
    if (!shape->second.argument && !words.empty()) return fail(step.verb + " takes no argument");
    if (shape->second.argument && words.empty()) return fail(step.verb + " needs an argument");
    for (const std::string& word : words) step.argument += (step.argument.empty() ? "" : " ") + word;
    if (step.verb == "privacy" && step.argument != "agree" && step.argument != "refuse" &&
        step.argument != "unseen")
        return fail("privacy takes agree, refuse or unseen");
    if (step.verb == "frames" && !PositiveNumber(step.argument)) return fail("frames takes a positive number");
    if ((step.verb == "window" || step.verb == "gone" || step.verb == "request" || step.verb == "tap") &&
        words.size() != 1)
        return fail(step.verb + " takes one word");
    return step;
}

bool PlayerScript::Run(ScriptedPlayer& player, std::ostream& out) const {
    for (const Step& step : _steps) {
        const ScriptedPlayer::Step outcome = RunStep(player, step, out);
        out << step.line << " " << step.verb << (step.argument.empty() ? "" : " " + step.argument) << ": "
            << (outcome ? "ok" : std::string("FAILED\n") + outcome.message()) << std::endl;
        if (!outcome) return false;
    }
    return true;
}

ScriptedPlayer::Step PlayerScript::RunStep(ScriptedPlayer& player, const Step& step, std::ostream& out) {
    if (step.verb == "window") return player.WaitForWindow(step.argument, step.maxFrames);
    if (step.verb == "gone") return player.WaitForWindowGone(step.argument, step.maxFrames);
    if (step.verb == "text") return player.WaitForText(step.argument, step.maxFrames);
    if (step.verb == "request") return player.WaitForRequest(step.argument, step.maxFrames);
    if (step.verb == "tap") return player.Tap(step.argument, step.maxFrames);
    if (step.verb == "guide") return player.FollowGuide(step.maxFrames);
    if (step.verb == "privacy" && step.argument == "unseen") {
        if (player.PrivacyShownCount() == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the privacy dialog showed\n" << player.Report();
    }
    if (step.verb == "privacy") return player.AnswerPrivacy(step.argument == "agree", step.maxFrames);
    if (step.verb == "frames") {
        player.PlayUntil([] { return false; }, *PositiveNumber(step.argument));
        return ::testing::AssertionSuccess();
    }
    out << "window stack:" << ScriptedPlayer::Describe(ScriptedPlayer::WindowStack()) << "\n";
    return ::testing::AssertionSuccess();
}
