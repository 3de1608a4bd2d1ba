#pragma once

// What the shop's dialogs ask of the decorating screen's bottom bar (UIInHomeBottomController). The
// screen fills it while its bar is open and empties it when the bar closes. Main thread only.
class InHomeBottomBar {
public:
    virtual ~InHomeBottomBar() = default;

    // Resumes the commit with buying, which checks the balances again.
    virtual void TryBuyItemOneByOne() = 0;
    // Reports the room exit, saves the room to the server and leaves the decorating screen.
    virtual void GiveUp() = 0;

    // The open bar, or null.
    static InHomeBottomBar* Opened() { return s_opened; }
    static void Fill(InHomeBottomBar* bar) { s_opened = bar; }

private:
    static inline InHomeBottomBar* s_opened = nullptr;
};
