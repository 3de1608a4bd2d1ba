/*
 * Ties one caller to a shared AssetData record: Load adds the handle to the record's count, and
 * Dispose takes it off again. The count and release time live in the record, so all handles on the
 * same asset see them.
 */
#include "assets/deco/ResObject.h"

#include <utility>

#include "framework/DebugUtil.h"
#include "framework/utils/LoggedCall.h"
#include "platform/assets/Template.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Time.h"

ResObject::ResObject(ReadyCallback onReady) : _onReady(std::move(onReady)) {}

ResObject::~ResObject() {
    // An exception leaving a destructor would end the program, so it is caught and logged here.
    LoggedCall("ResObject: dispose failed", [this] { Dispose(); });
}

void ResObject::Load(const std::shared_ptr<AssetData>& assetData) {
    if (!assetData || _disposed) return;
    if (_assetData) {
        MirelSDK::DebugUtil::LogError("A " + engine::TypeName<ResObject>() + " load asset twice.");
        return;
    }
    if (const auto* model = dynamic_cast<const engine::Template*>(assetData->asset.get())) {
        // Instantiated before the record is counted, so a throw here leaves the count untouched.
        _instance = model->Instantiate();
    }
    _assetData = assetData;
    _assetData->refCount += 1;
    // Called through a copy: the callback may dispose this handle, which clears _onReady.
    const ReadyCallback onReady = _onReady;
    if (onReady) LoggedCall("ResObject: onReady failed", [&] { onReady(GetInstance()); });
}

std::shared_ptr<engine::Object> ResObject::GetInstance() const {
    if (engine::SceneObject* instance = _instance.Get()) return instance->shared_from_this();
    return _assetData ? _assetData->asset : nullptr;
}

void ResObject::Dispose() {
    if (!_disposed) {
        if (_instance) engine::Destroy(_instance);
        if (_assetData) {
            _assetData->refCount -= 1;
            // With two handles, the first Dispose takes the count from 2 to 1 and stamps nothing;
            // the second reaches 0 and records the time.
            if (_assetData->refCount < 1) {
                _assetData->lastUsingTime = static_cast<float>(engine::Time::time());
                _assetData->refCount = 0;
            }
        }
    }
    _onReady = nullptr;
    _instance = nullptr;
    _assetData = nullptr;
    _disposed = true;
}
