#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "support/ScriptedPlayer.h"

// A script for the scripted player: one step a line, words separated by spaces; a word in double quotes
// may hold spaces ("UIRoot (Singleton)/Canvas"). Empty lines and lines starting with "#" are skipped. A
// step that waits takes an optional last word "@N", its bound in frames (default
// ScriptedPlayer::kDefaultMaxFrames).
//
//   window NAME [@N]          wait until the window NAME is open
//   gone NAME [@N]            wait until the window NAME is closed or gone
//   text WORDS... [@N]        wait until an active text shows WORDS (joined by single spaces)
//   request TYPE [@N]         wait until the server has received a request TYPE after the last tap or
//                             privacy answer that no earlier request step took (only with the in-process
//                             server)
//   tap PATH [@N]             tap the object at PATH ("UILogin/BtnPlaygame"; see ScriptedPlayer) once
//                             nothing covers it
//   tapat X Y [@N]            tap at the screen point X Y (pixels from the bottom-left corner)
//   guide [CELL] [@N]         tap the control under the centre of the open guide's hole, or the cell at
//                             the path CELL below the guide's target
//   back [@N]                 press the back key
//   scroll PATH DX DY [@N]    drag the scroll view at PATH (or the one it lies in) by DX DY pixels
//   type PATH WORDS... [@N]   type WORDS into the input field at PATH
//   expect PATH TEXT... [@N]  wait until the object at PATH shows TEXT (a text or an input field its
//                             text, a toggle "on" or "off")
//   expect topbar cash|gems|energy N [@N]
//                             wait until the lobby top bar shows N
//   privacy agree|refuse [@N] answer the native privacy dialog once it has shown
//   privacy unseen            pass when the privacy dialog has not shown so far
//   frames N                  play N frames
//   stack                     print the window stack
//   tree PATH                 print the objects below PATH
//
// Running prints each step's outcome ("3 tap UILogin/BtnPlaygame: ok"); a failed or timed-out step
// prints why, with the window stack and the last requests, and ends the run.
class PlayerScript {
public:
    struct Step {
        int line = 0;
        std::string verb;
        std::string argument;  // the words, joined by single spaces
        std::vector<std::string> words;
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
