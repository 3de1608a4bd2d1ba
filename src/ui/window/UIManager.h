#pragma once

#include <list>
#include <map>
#include <string>

#include "assets/version/OrderedMap.h"
#include "framework/Manager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeName.h"
#include "ui/window/UIWindow.h"
#include "ui/window/UIWindowArgs.h"
#include "ui/window/UIWindowLayer.h"
#include "ui/window/UIWindowType.h"

// Opens and closes windows by name. Every window that exists is cached by name from its creation until
// it is closed with destroy or cleared; it keeps the type and layer of its creation. The windows of a
// layer are listed in placement order (the last is the topmost), and the windows under the UI root stand
// in child order by layer. A cached window whose object was destroyed by other means is dropped at its
// next opening and created afresh. Main thread only.
class UIManager : public MirelSDK::Manager<UIManager> {
public:
    using WindowList = std::list<engine::Ref<UIWindow>>;

    OrderedMap<engine::Ref<UIWindow>> mMemoryWindows;
    std::map<int, WindowList> _layerList;

    // The window, created when it is not cached, placed in its layer, shown and handed `objs`; null
    // (logged) when it cannot be created.
    engine::Ref<UIWindow> OpenWindow(const std::string& uipath, UIWindowType windowType,
                                     UIWindowLayer uiWindowLayer, const UIWindowArgs& objs = {});
    // False when no window of that name is cached.
    bool CloseWindow(const std::string& windowName, bool destroy);

    // The cached window named after T's class name without "Controller", shown or hidden.
    template <class T>
    engine::Ref<T> GetOpenedWindow() const {
        return GetUIWindow<T>(WindowNameOf(engine::TypeName<T>()));
    }
    template <class T>
    engine::Ref<T> GetUIWindow(const std::string& uipath) const {
        const engine::Ref<UIWindow>* window = mMemoryWindows.Find(uipath);
        return window ? window->As<T>() : engine::Ref<T>();
    }
    // The last window of the highest layer not in `banLayerMask` that holds one, passing over a layer
    // whose last window is gone; false with null and Max when there is none.
    bool GetTopWindow(engine::Ref<UIWindow>& window, UIWindowLayer& layer, int banLayerMask) const;

    static int LayerMask(UIWindowLayer layer) { return 1 << (static_cast<int>(layer) % 32); }
    // A class name with every "Controller" removed.
    static std::string WindowNameOf(std::string className);

    void ClearAllWindows();
    // Offers the back request to the first live cached window that is not Fixed.
    bool Back();
    void ShowLoading();
    void HideLoading();

    void LayerListInsertWindow(const engine::Ref<UIWindow>& window);
    void LayerListRemoveWindow(const engine::Ref<UIWindow>& window);

private:
    engine::Ref<UIWindow> CreateCached(const std::string& uipath, UIWindowType windowType,
                                       UIWindowLayer uiWindowLayer);
    // Forgets a cached window whose object is gone, in the cache and in every list.
    void DropDeadWindow(const std::string& uipath);
    // The last live window of a layer's list; null when it has none.
    engine::Ref<UIWindow> LastLiveOf(int layer) const;
    engine::Ref<UIWindow> FirstLiveOf(int layer) const;
    WindowList* ListOf(int layer);
};

ENGINE_REGISTER_COMPONENT(UIManager, "UIManager")
