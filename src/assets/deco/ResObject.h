#pragma once

#include <functional>
#include <memory>

#include "assets/deco/AssetData.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeName.h"

// The handle a caller gets for one decoration asset. Loading a record counts the handle in it; a template
// is instantiated for the handle, any other asset is shared. The owner disposes the handle when it no
// longer shows the asset; a handle that is destroyed undisposed disposes itself. Main thread only.
class ResObject {
public:
    // Receives the instantiated copy, or the asset itself when there is none; null for "nothing loaded".
    using ReadyCallback = std::function<void(const std::shared_ptr<engine::Object>& asset)>;

    explicit ResObject(ReadyCallback onReady = nullptr);
    ~ResObject();
    ResObject(const ResObject&) = delete;
    ResObject& operator=(const ResObject&) = delete;

    // Takes the record once: counts this handle in it and calls onReady. Nothing when the record is null
    // or the handle is disposed; a second record is refused (logged).
    void Load(const std::shared_ptr<AssetData>& assetData);
    // The instantiated copy while it lives, else the record's asset, else null.
    std::shared_ptr<engine::Object> GetInstance() const;
    bool Disposed() const { return _disposed; }
    // Destroys the copy, releases the record (stamping the release time when it was the last handle) and
    // forgets the callback. Safe to call again.
    void Dispose();

private:
    std::shared_ptr<AssetData> _assetData;
    ReadyCallback _onReady;
    bool _disposed = false;
    engine::Ref<engine::SceneObject> _instance;
};

ENGINE_TYPE_NAME(ResObject, "ResObject")
