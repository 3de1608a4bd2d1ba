/*
 * Loads a model copy for a unit through a retrying routine and releases it again. Load records the
 * request in a shared LoadRun and starts _LoadRoutine, which calls _Request per attempt; the
 * loader's answer comes back through _OnReport, and _onLoaded finishes the load. The routine and
 * the loader callback hold the LoadRun and ask Current() afresh after each step that can run
 * foreign code, since an onLoad callback may dispose, reload or destroy the unit.
 */
#include "framework/model/Unit.h"

#include <utility>

#include "framework/GameplayInfoManager.h"
#include "framework/RoutineManager.h"
#include "framework/SceneObjectFactory.h"
#include "framework/model/ModelLightmapData.h"  // models bring their lightmaps: keep the component known
#include "framework/scene/ComponentCollector.h"
#include "framework/utils/LoggedCall.h"
#include "platform/engine/Log.h"

// The attempts of one Load call.
struct Unit::LoadRun {
    // A shared cell that holds the unit's address: it does not keep the unit alive, and it reads
    // null once the destructor has cleared it.
    std::shared_ptr<Unit*> unit;
    int generation = 0;
    std::string path;
    bool needDownFromPoint = false;
    std::string md5;
    ModelLoaderHook::ProgressFunction onProgressChange;

    // Cleared before each request and set by _OnReport; the routine's wait between attempts ends
    // on it.
    bool reported = true;
    bool success = false;

    // The unit while it exists, is not disposed and has not loaded again since; else null.
    Unit* Current() const {
        // The null test has to come first, because the other two read the unit itself.
        Unit* owner = *unit;
        return owner && !owner->IsDispose() && owner->_loadGeneration == generation ? owner : nullptr;
    }
};

Unit::Unit() : _node(std::make_unique<::Node>()), _self(std::make_shared<Unit*>(this)) {
    _id = currentGUID++;
}

// A virtual call in a destructor stays in this class, so a derived class's override of Dispose
// does not run from here.
Unit::~Unit() {
    Dispose();
    *_self = nullptr;
}

void Unit::Load(const std::string& path, bool needDownFromPoint, const std::string& md5, OnLoad onLoad,
                ModelLoaderHook::ProgressFunction onProgressChange) {
    if (IsDispose()) {
        engine::Log::Error(engine::TypeName<Unit>() + ": Load of a disposed unit, path = " + path);
        if (onLoad) LoggedCall(engine::TypeName<Unit>(), [&] { onLoad({}); });
        return;
    }
    _path = path;
    _loadStatus = LoadStatus::Loading;
    _onLoadCallback = std::move(onLoad);
    _node->SetName("unit(" + std::to_string(_id) + "):" + path);

    auto run = std::make_shared<LoadRun>();
    run->unit = _self;
    // Raising the count makes Current() null for earlier runs: after a second Load the count is 2,
    // so the run that holds 1 stops and its late copy is destroyed.
    run->generation = ++_loadGeneration;
    run->path = path;
    run->needDownFromPoint = needDownFromPoint;
    run->md5 = md5;
    run->onProgressChange = std::move(onProgressChange);
    const bool started =
        RoutineManager::Instance != nullptr && RoutineManager::Instance->StartRoutine(_LoadRoutine(run));
    if (!started) {
        engine::Log::Error(engine::TypeName<Unit>() + ": no routine service to load " + path);
        // Without a routine no report would come, so the load is ended here with null and the
        // status NotLoad.
        _onLoaded({});
    }
}

engine::Routine Unit::_LoadRoutine(std::shared_ptr<LoadRun> run) {
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        if (attempt > 0) {
            // Retries wait at least one frame. The awaitable is named: a temporary one inside this loop
            // would be destroyed twice by the compiler.
            const engine::Until reportedOrGone{[run] { return run->reported || run->Current() == nullptr; }};
            co_await reportedOrGone;
        }
        if (run->Current() == nullptr) co_return;
        // Cleared before the request because GetRes may report before it returns; clearing it
        // afterwards would lose that report and leave the next wait hanging.
        run->reported = false;
        if (run->success) co_return;
        _Request(run, attempt);
    }
}

void Unit::_Request(const std::shared_ptr<LoadRun>& run, int attempt) {
    run->Current()->_DisposeResObject();
    std::unique_ptr<ModelResHandle> handle = ModelLoaderHook::GetRes(
        run->path, [run, attempt](engine::Ref<engine::SceneObject> model) { _OnReport(run, attempt, model); },
        run->onProgressChange, run->needDownFromPoint, run->md5);
    // The report may already have run, and its callback may have disposed or reloaded the unit.
    Unit* unit = run->Current();
    // The handle has no owner in this case, so it must be disposed here.
    if (!unit) {
        if (handle) handle->Dispose();
        return;
    }
    unit->_DisposeResObject();
    unit->_resObject = std::move(handle);
}

void Unit::_OnReport(const std::shared_ptr<LoadRun>& run, int attempt,
                     engine::Ref<engine::SceneObject> model) {
    // Set even when the unit is gone or the model is null, so that a waiting routine wakes up.
    run->reported = true;
    Unit* unit = run->Current();
    if (!unit) {
        _DestroyCopy(model);
        return;
    }
    run->success = static_cast<bool>(model);
    // Null reports of attempts 0 and 1 stay silent and lead to a retry; only attempt 2, the last
    // of three, passes null on.
    if (model || attempt == kMaxAttempts - 1) unit->_onLoaded(model);
}

void Unit::_DestroyCopy(const engine::Ref<engine::SceneObject>& model) {
    if (!model) return;
    LoggedCall(engine::TypeName<Unit>(), [&] { model->SetActive(false); });
    SceneObjectFactory::Destroy(model);
}

void Unit::_onLoaded(engine::Ref<engine::SceneObject> model) {
    if (model) {
        LoggedCall(engine::TypeName<Unit>(), [&] { _TakeModel(model); });
    } else {
        _loadStatus = LoadStatus::NotLoad;
    }
    // The callback may destroy the unit, so the log line below uses copies of id and path. The
    // callback is copied too, because a Load from inside it replaces _onLoadCallback while it
    // runs.
    const int id = _id;
    const std::string path = _path;
    if (OnLoad callback = _onLoadCallback) LoggedCall(engine::TypeName<Unit>(), [&] { callback(model); });
    engine::Log::Info("------------unit(" + std::to_string(id) + ") loaded, path = " + path);
}

void Unit::_TakeModel(const engine::Ref<engine::SceneObject>& model) {
    _goWrpper = std::make_unique<SceneObjectWrapper>(model);
    ComponentCollector components(model);
    Skeleton.emplace(components.Transforms);
    RendererWrapper.emplace(components.FirstRenderer);
    BoxColliders = components.BoxColliders;
    _RegisterForPicking(model);
    _node->AttachChild(_goWrpper.get());
    // Set last, so IsLoaded() turns true only after bones, renderer, colliders and node are in
    // place.
    _loadStatus = LoadStatus::Loaded;
}

void Unit::_RegisterForPicking(const engine::Ref<engine::SceneObject>& model) const {
    // A missing manager costs only the picking: the model is still attached and counts as loaded.
    if (GameplayInfoManager::Instance == nullptr) {
        engine::Log::Error(engine::TypeName<Unit>() + ": no GameplayInfoManager to register unit(" +
                           std::to_string(_id) + ") for picking");
        return;
    }
    GameplayInfoManager::Instance->Register(model->InstanceId(), GameplayInfoManager::GameplayInfo{_id, 0});
}

void Unit::_DisposeResObject() {
    // The member is emptied before Dispose runs, so a nested call finds nothing left to dispose.
    if (_resObject) std::exchange(_resObject, nullptr)->Dispose();
}

void Unit::Dispose() {
    if (_goWrpper && _goWrpper->GetSceneObject()) _DestroyCopy(_goWrpper->GetSceneObject());
    _DisposeResObject();
    if (_node) _node->Dispose();
    _loadStatus = LoadStatus::NotLoad;
    // IsDispose() tests this pointer, so the reset also makes Current() null for pending runs. The
    // test above lets Dispose run again, as the destructor does.
    _node.reset();
}
