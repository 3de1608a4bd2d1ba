#pragma once

#include "net/ui/GameUI.h"
#include "net/ui/GameUIRecorder.h"

// The one way from game and net code up to the window framework. The UI layer fills it at start-up
// with its GameUI; from then on every call is only forwarded. Unfilled, calls go to the recorder.
// Main thread only.
class UISeam {
public:
    // The filled GameUI, or the recorder while none is.
    static GameUI& Get() { return s_filled ? *s_filled : s_recorder; }

    // The UI layer's implementation; it must outlive its filling. nullptr empties the seam again.
    static void Fill(GameUI* ui) { s_filled = ui; }
    static bool IsFilled() { return s_filled != nullptr; }

    // What was asked while unfilled.
    static GameUIRecorder& Recorder() { return s_recorder; }

private:
    static inline GameUI* s_filled = nullptr;
    static inline GameUIRecorder s_recorder;
};
