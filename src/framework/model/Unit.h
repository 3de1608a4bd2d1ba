#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/model/ModelLoaderHook.h"
#include "framework/model/ModelResHandle.h"
#include "framework/model/Node.h"
#include "framework/model/Skeleton.h"
#include "framework/scene/RendererWrapper.h"
#include "framework/scene/SceneObjectWrapper.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeName.h"

// One loadable 3D model. It owns a holder node; Load asks the model loader (ModelLoaderHook) for a copy of
// the model, up to three attempts, and attaches the copy below the holder, registered for picking with the
// unit's id. Dispose releases the copy, the request and the holder. Main thread only.
//
// Every Load ends in exactly one onLoad call unless the unit is disposed (or loads again) first: with the
// copy, or with null and the status NotLoad once the third attempt failed. A copy that arrives after
// Dispose, or for a Load that a later Load replaced, is destroyed on arrival; an attempt's request that
// comes back after Dispose is disposed at once. Destroying the unit disposes it.
class Unit {
public:
    enum class LoadStatus : int32_t { NotLoad = 0, Loading = 1, Loaded = 2 };
    using OnLoad = std::function<void(engine::Ref<engine::SceneObject> model)>;

    static constexpr int kMaxAttempts = 3;

    // The next unit id; ids are never reused in the process.
    static inline int currentGUID = 1;

    // Set when a model has loaded; they refer to destroyed objects after Dispose.
    std::optional<::Skeleton> Skeleton;
    std::optional<::RendererWrapper> RendererWrapper;
    std::vector<engine::Ref<engine::BoxCollider>> BoxColliders;

    Unit();
    virtual ~Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // The holder node; null after Dispose.
    ::Node* Node() const { return _node.get(); }
    const std::string& Path() const { return _path; }
    int GetID() const { return _id; }
    LoadStatus Status() const { return _loadStatus; }

    // Returns at once. `onProgressChange` goes to the download unchanged.
    void Load(const std::string& path, bool needDownFromPoint, const std::string& md5, OnLoad onLoad,
              ModelLoaderHook::ProgressFunction onProgressChange);
    bool IsLoaded() const { return _loadStatus == LoadStatus::Loaded; }

    virtual void Dispose();
    bool IsDispose() const { return _node == nullptr; }

private:
    struct LoadRun;

    static engine::Routine _LoadRoutine(std::shared_ptr<LoadRun> run);
    static void _Request(const std::shared_ptr<LoadRun>& run, int attempt);
    static void _OnReport(const std::shared_ptr<LoadRun>& run, int attempt,
                          engine::Ref<engine::SceneObject> model);
    static void _DestroyCopy(const engine::Ref<engine::SceneObject>& model);

    void _onLoaded(engine::Ref<engine::SceneObject> model);
    void _TakeModel(const engine::Ref<engine::SceneObject>& model);
    void _RegisterForPicking(const engine::Ref<engine::SceneObject>& model) const;
    void _DisposeResObject();

    int _id = 0;
    std::unique_ptr<::Node> _node;
    std::unique_ptr<SceneObjectWrapper> _goWrpper;
    LoadStatus _loadStatus = LoadStatus::NotLoad;
    std::string _path;
    OnLoad _onLoadCallback;
    std::unique_ptr<ModelResHandle> _resObject;

    // Counts Load calls: only the routine of the latest one acts.
    int _loadGeneration = 0;
    // Shared with the load routines; points at the unit while it exists.
    std::shared_ptr<Unit*> _self;
};

ENGINE_TYPE_NAME(Unit, "Unit")
