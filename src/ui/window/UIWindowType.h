#pragma once

// How a window was opened; only UIManager::Back reads it (it passes over Fixed windows).
enum class UIWindowType { Normal = 0, PopupTip = 1, Fixed = 2 };
