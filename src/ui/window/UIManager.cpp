/*
 * Keeps two records of the windows in step: the cache by name and a list per layer whose order
 * mirrors the child order on screen. OpenWindow takes a window from the cache or creates it,
 * places it in its layer and then hands over to the window's own OpenWindow. CloseWindow lets the
 * window close itself first and drops it from both records when it is destroyed. Dead references
 * may linger in either record, so lookups test for them.
 */
#include "ui/window/UIManager.h"

#include <algorithm>

#include "framework/DebugUtil.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "ui/UIRoot.h"
#include "ui/dialogs/DamagedBundleNotice.h"

namespace {

constexpr int kMaxLayer = static_cast<int>(UIWindowLayer::Max);

// The first window in [begin, end) that still exists.
template <class Iterator>
engine::Ref<UIWindow> FirstLive(Iterator begin, Iterator end) {
    const Iterator found = std::find_if(begin, end, [](const engine::Ref<UIWindow>& window) { return static_cast<bool>(window); });
    return found == end ? engine::Ref<UIWindow>() : *found;
}

// Taking the window out from below the other shifts the other down by one. With the other at 4, a
// window from 1 goes to 4 and one from 6 goes to 5; both end directly above it.
void PlaceAfter(engine::Transform& window, const engine::Transform& other) {
    const int target = other.GetSiblingIndex();
    window.SetSiblingIndex(window.GetSiblingIndex() < target ? target : target + 1);
}

// The mirror case: with the other at 4, a window from 1 goes to 3 and one from 6 goes to 4,
// directly below it.
void PlaceBefore(engine::Transform& window, const engine::Transform& other) {
    const int target = other.GetSiblingIndex();
    window.SetSiblingIndex(window.GetSiblingIndex() < target ? target - 1 : target);
}

}  // namespace

engine::Ref<UIWindow> UIManager::OpenWindow(const std::string& uipath, UIWindowType windowType,
                                            UIWindowLayer uiWindowLayer, const UIWindowArgs& objs) {
    const engine::Ref<UIWindow>* cached = mMemoryWindows.Find(uipath);
    if (cached && !*cached) {
        DropDeadWindow(uipath);
        // The entry was just removed, so the pointer into the cache must not be used again.
        cached = nullptr;
    }
    // For a cached window the type and layer arguments are ignored.
    engine::Ref<UIWindow> window = cached ? *cached : CreateCached(uipath, windowType, uiWindowLayer);
    if (!window) {
        engine::Log::Error("Create ui fail: " + uipath);
        DamagedBundleNotice::ShowFor(uipath);
        return {};
    }
    // Placing comes before opening, so a window of the same layer opened from within OnOpenWindow
    // lands above this one.
    LayerListInsertWindow(window);
    window->OpenWindow(objs);
    return window;
}

engine::Ref<UIWindow> UIManager::CreateCached(const std::string& uipath, UIWindowType windowType,
                                              UIWindowLayer uiWindowLayer) {
    engine::Ref<UIWindow> window = UIRoot::Instance()->CreateWindow(uipath, windowType, uiWindowLayer);
    if (!window) return {};
    mMemoryWindows.Set(uipath, window);
    // The name doubles as the cache key: the window passes it back to CloseWindow when it closes
    // itself.
    window->mWindowName = uipath;
    window->m_WindowType = windowType;
    window->uiWindowLayer = uiWindowLayer;
    return window;
}

void UIManager::DropDeadWindow(const std::string& uipath) {
    mMemoryWindows.Remove(uipath);
    // A dead reference can no longer be asked for its layer, so the lists of all layers are swept.
    for (auto& [layer, windows] : _layerList) {
        windows.remove_if([](const engine::Ref<UIWindow>& window) { return !window; });
    }
}

bool UIManager::CloseWindow(const std::string& windowName, bool destroy) {
    const engine::Ref<UIWindow>* cached = mMemoryWindows.Find(windowName);
    if (!cached) return false;
    // A copy, because the entry behind the pointer may go while the window runs its closing code.
    const engine::Ref<UIWindow> window = *cached;
    if (!window) {
        // Gone already: nothing to close, and no entry of it may stay in its layer's list.
        DropDeadWindow(windowName);
        return true;
    }
    window->CloseWindow(destroy);
    // A window closed without destroy stays in the cache and in its layer's list, ready to be
    // shown again.
    if (destroy) {
        LayerListRemoveWindow(window);
        mMemoryWindows.Remove(windowName);
    }
    return true;
}

bool UIManager::GetTopWindow(engine::Ref<UIWindow>& window, UIWindowLayer& layer, int banLayerMask) const {
    for (int index = kMaxLayer; index >= 0; --index) {
        // Bit n of the mask bans layer n, so a mask of 8 skips layer 3.
        if ((banLayerMask & (1 << index)) != 0) continue;
        const auto list = _layerList.find(index);
        if (list == _layerList.end() || list->second.empty()) continue;
        if (const engine::Ref<UIWindow> last = list->second.back()) {
            window = last;
            layer = static_cast<UIWindowLayer>(index);
            return true;
        }
    }
    window = {};
    layer = UIWindowLayer::Max;
    return false;
}

std::string UIManager::WindowNameOf(std::string className) {
    static const std::string kController = "Controller";
    // Turns "UIGameSettingController" into "UIGameSetting"; the search goes on from the place of
    // the cut.
    for (auto at = className.find(kController); at != std::string::npos; at = className.find(kController, at))
        className.erase(at, kController.size());
    return className;
}

void UIManager::ClearAllWindows() {
    // Closing with destroy removes the entry, so each name is looked up afresh and may be gone by
    // its turn.
    for (const std::string& name : mMemoryWindows.Keys()) {
        const engine::Ref<UIWindow>* cached = mMemoryWindows.Find(name);
        if (cached && *cached) (*cached)->CloseWindowWithinUIMgr(true);
    }
    mMemoryWindows.Clear();
    _layerList.clear();
}

bool UIManager::Back() {
    engine::Ref<UIWindow> chosen;
    for (const auto& [name, window] : mMemoryWindows) {
        // Cache order decides here, not layer order.
        if (window && window->m_WindowType != UIWindowType::Fixed) {
            chosen = window;
            break;
        }
    }
    // Called after the loop because the base OnBack destroys the window and so changes the cache
    // being walked.
    return chosen ? chosen->OnBack() : false;
}

void UIManager::ShowLoading() {
    if (const auto& cover = UIRoot::Instance()->mUILoading) cover->SetActive(true);
}

void UIManager::HideLoading() {
    if (const auto& cover = UIRoot::Instance()->mUILoading) cover->SetActive(false);
}

void UIManager::LayerListInsertWindow(const engine::Ref<UIWindow>& window) {
    if (!window) return;
    const int layer = static_cast<int>(window->uiWindowLayer);
    engine::Transform& transform = *window->GetTransform();
    // Creates the layer's list on first use.
    WindowList& windows = _layerList[layer];
    if (!windows.empty() && windows.back() == window) {
        // Already the topmost of its layer: it keeps its place.
    } else if (const engine::Ref<UIWindow> last = LastLiveOf(layer); last && last != window) {
        // The last window is read before this one is appended, otherwise it would be placed
        // relative to itself. Opening A in a list A, B, C gives B, C, A.
        PlaceAfter(transform, *last->GetTransform());
        windows.remove(window);
        windows.push_back(window);
    } else {
        windows.remove(window);
        windows.push_back(window);
        bool placed = false;
        // With no other live window to follow in its own layer, it goes right above the nearest
        // occupied lower layer, or failing that right below the nearest occupied higher one. If
        // both searches fail, its child index stays as it is.
        for (int lower = layer - 1; lower >= 0 && !placed; --lower) {
            if (const engine::Ref<UIWindow> below = LastLiveOf(lower)) {
                PlaceAfter(transform, *below->GetTransform());
                placed = true;
            }
        }
        for (int upper = layer + 1; upper <= kMaxLayer && !placed; ++upper) {
            if (const engine::Ref<UIWindow> above = FirstLiveOf(upper)) {
                PlaceBefore(transform, *above->GetTransform());
                placed = true;
            }
        }
    }
    MirelSDK::DebugUtil::Log("{0} sibling index is {1}", window->WindowName(), transform.GetSiblingIndex());
}

void UIManager::LayerListRemoveWindow(const engine::Ref<UIWindow>& window) {
    if (!window) return;
    // ListOf looks up without inserting, so removal never creates an empty list.
    if (WindowList* windows = ListOf(static_cast<int>(window->uiWindowLayer))) windows->remove(window);
}

engine::Ref<UIWindow> UIManager::LastLiveOf(int layer) const {
    const auto list = _layerList.find(layer);
    return list == _layerList.end() ? engine::Ref<UIWindow>() : FirstLive(list->second.rbegin(), list->second.rend());
}

engine::Ref<UIWindow> UIManager::FirstLiveOf(int layer) const {
    const auto list = _layerList.find(layer);
    return list == _layerList.end() ? engine::Ref<UIWindow>() : FirstLive(list->second.begin(), list->second.end());
}

UIManager::WindowList* UIManager::ListOf(int layer) {
    const auto list = _layerList.find(layer);
    return list == _layerList.end() ? nullptr : &list->second;
}
