#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "support/ScriptedPlayer.h"

// A script for the scripted player: one step a line, words separated by spaces; empty lines and lines
// starting with "#" are skipped. A step that waits takes an optional last word "@N", its bound in frames
// (default ScriptedPlayer::kDefaultMaxFrames).
//
//   window NAME [@N]          wait until the window NAME is open
//   gone NAME [@N]            wait until the window NAME is closed or gone
//   text WORDS... [@N]        wait until an active text shows WORDS (joined by single spaces)
//   request TYPE [@N]         wait until the server has received a request TYPE after the last tap or
//                             privacy answer that no earlier request step took (only with the in-process
//                             server)
//   tap PATH [@N]             tap the object at PATH ("UILogin/BtnPlaygame"; see ScriptedPlayer) once
//                             nothing covers it
//   guide [@N]                tap the target of the open guide through its hole
//   privacy agree|refuse [@N] answer the native privacy dialog once it has shown
//   privacy unseen            pass when the privacy dialog has not shown so far
//   frames N                  play N frames
//   stack                     print the window stack
//
// Running prints each step's outcome ("3 tap UILogin/BtnPlaygame: ok"); a failed or timed-out step
// prints why, with the window stack and the last requests, and ends the run.
class PlayerScript {
public:
    struct Step {
        int line = 0;
        std::string verb;
        std::string argument;
        int maxFrames = testsupport::ScriptedPlayer::kDefaultMaxFrames;
    };

    // The steps of `text`; nothing, with the line and reason in `error`, when a line is no step.
    static std::optional<PlayerScript> Parse(const std::string& text, std::string& error);

    // Runs every step in order; false at the first that fails.
    bool Run(testsupport::ScriptedPlayer& player, std::ostream& out) const;

    const std::vector<Step>& Steps() const { return _steps; }

private:
    static std::optional<Step> ParseLine(int line, const std::string& text, std::string& error);
    static testsupport::ScriptedPlayer::Step RunStep(testsupport::ScriptedPlayer& player, const Step& step,
                                                     std::ostream& out);

    std::vector<Step> _steps;
};
