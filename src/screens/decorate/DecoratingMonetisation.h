#pragma once

#include <cstdint>
#include <vector>

class UIInHomeBottomController;

// What the decorating screen asks of monetisation above this layer: the not-enough-energy dialog, and
// being told while the screen is open (its dialogs resume the commit or give the room up through it).
// Monetisation fills the seam at start-up; until then the calls are recorded. Main thread only.
class DecoratingMonetisation {
public:
    virtual ~DecoratingMonetisation() = default;

    // UINoEnoughEnergyController.Popup: offers the missing energy for `gem` gems.
    virtual void PopupNoEnoughEnergy(uint64_t gem) = 0;
    // The screen has woken; null when it is destroyed.
    virtual void SetOpenedScreen(UIInHomeBottomController* screen) = 0;

    // The filled implementation, or the recorder.
    static DecoratingMonetisation& Get();
    // Monetisation's implementation, which must outlive its filling; nullptr empties the seam.
    static void Fill(DecoratingMonetisation* monetisation) { s_filled = monetisation; }

    // The calls while the seam is empty.
    class Recording;
    static Recording& Recorder();

private:
    static inline DecoratingMonetisation* s_filled = nullptr;
};

class DecoratingMonetisation::Recording : public DecoratingMonetisation {
public:
    void PopupNoEnoughEnergy(uint64_t gem) override { noEnergyGems.push_back(gem); }
    void SetOpenedScreen(UIInHomeBottomController* screen) override { openedScreen = screen; }
    void Clear() { *this = Recording(); }

    std::vector<uint64_t> noEnergyGems;
    UIInHomeBottomController* openedScreen = nullptr;
};
