#pragma once

#include <memory>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeName.h"

namespace Framework {

// The switchable in-game memory inspector: switched on, a scene object kept across scene loads carries
// an MBCodeMemInspector that draws the inspection pass on every GUI event; switched off, it is destroyed.
// Nothing in the game switches it. Main thread only.
class InGameMemInspector {
public:
    static bool On() { return _instance != nullptr; }
    static void SetOn(bool on);

private:
    void _Init();
    void _Release();

    static inline std::unique_ptr<InGameMemInspector> _instance;
    engine::Ref<engine::SceneObject> _go;
};

ENGINE_TYPE_NAME(InGameMemInspector, "Framework.InGameMemInspector")

}  // namespace Framework
