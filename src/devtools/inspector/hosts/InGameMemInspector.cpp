/*
 * Turns the inspector on and off by creating or destroying a single instance and its scene object;
 * asking for the current state again does nothing.
 */
#include "devtools/inspector/hosts/InGameMemInspector.h"

#include "devtools/inspector/hosts/MBCodeMemInspector.h"
#include "framework/SceneObjectFactory.h"

namespace Framework {

void InGameMemInspector::SetOn(bool on) {
    if (on) {
        if (_instance) return;
        _instance = std::make_unique<InGameMemInspector>();
        _instance->_Init();
        return;
    }
    if (!_instance) return;
    _instance->_Release();
    _instance.reset();
}

void InGameMemInspector::_Init() {
    _go = SceneObjectFactory::Create(true);
    // Without a scene object the switch still counts as on, and _Release skips the destroy.
    if (!_go) return;
    _go->SetName(engine::TypeName<InGameMemInspector>());
    _go->AddComponent<MBCodeMemInspector>();
}

void InGameMemInspector::_Release() {
    if (_go) SceneObjectFactory::Destroy(engine::Ref<engine::Object>(_go));
    _go = nullptr;
}

}  // namespace Framework
