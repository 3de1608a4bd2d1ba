#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/Manager.h"
#include "platform/engine/ComponentRegistry.h"

// The message boxes asked for through Global: the one on screen and those it displaced, newest last.
// A displaced box comes back, texts and callbacks included, when the box over it is closed by its own
// buttons or the back request. Main thread only.
class UIMsgBoxStack : public MirelSDK::Manager<UIMsgBoxStack> {
public:
    using Callback = std::function<void()>;

    // One box, its texts already localised.
    struct Box {
        std::string title;
        std::string content;
        std::string sureBtnTxt;
        bool showBtnClose = false;
        bool canBackClose = true;
        Callback clickSure;
        Callback clickClose;

        // Equal texts and flags: one box, whoever asked for it.
        bool SameAs(const Box& other) const {
            return title == other.title && content == other.content && sureBtnTxt == other.sureBtnTxt &&
                   showBtnClose == other.showBtnClose && canBackClose == other.canBackClose;
        }
    };

    std::optional<Box> current;
    std::vector<Box> displaced;

    // `box` goes on screen; the one shown (when `shown`) is kept to come back unless it is the same box.
    void Push(Box box, bool shown) {
        if (shown && current && !current->SameAs(box)) displaced.push_back(std::move(*current));
        current = std::move(box);
    }
    // The box on screen was answered: the last displaced one, if any, to show again.
    std::optional<Box> Pop() {
        current.reset();
        if (displaced.empty()) return std::nullopt;
        Box back = std::move(displaced.back());
        displaced.pop_back();
        return back;
    }
    void Clear() {
        current.reset();
        displaced.clear();
    }
};

ENGINE_REGISTER_COMPONENT(UIMsgBoxStack, "UIMsgBoxStack")
