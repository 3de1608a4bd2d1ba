#pragma once

// The twelve window layers, lowest first: a window of a higher layer stands above every window of a
// lower one. The number is also the layer's bit in layer masks.
enum class UIWindowLayer {
    None = 0,
    Normal = 1,
    Email = 2,
    MainBottomBar = 3,
    MainTopBar = 4,
    TipsHasGuide = 5,
    Guide = 6,
    Tips = 7,
    Effect = 8,
    Waiting = 9,
    Debug = 10,
    Max = 11,
};
