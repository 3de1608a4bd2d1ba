/*
 * Owns the subsystems in _owned and indexes them by raw pointer in groups, an update list and a
 * pause list. AddSubSystem picks a group, constructs the object and passes it to _Register, which
 * runs its Init at once. Start, Login, Logout, Release and the scene-loaded event later walk the
 * groups through _ForeachSubSystem, while Update and OnAppPause walk their flat lists. The
 * manager's own Init must run before the main scene loads, since it subscribes to that event and
 * OnGameResReady depends on it.
 */
#include "framework/SubSystemManager.h"

#include "framework/IGlobal.h"
#include "framework/IOnGameResReady.h"
#include "framework/IOnLoginLogout.h"

namespace {
constexpr std::size_t kInitialCapacity = 4;
constexpr std::size_t kInitialGroupCapacity = 16;
const std::string kMainSceneName = "DecorationStart";
// A named constant because NameOf returns a reference, which must outlive the call.
const std::string kUnknownName = "?";
}  // namespace

SubSystemManager::SubSystemManager() {
    _groups.reserve(kInitialCapacity);
    _groupDict.reserve(kInitialCapacity);
    _updateList.reserve(kInitialCapacity);
    _appPauseList.reserve(kInitialCapacity);
}

SubSystemManager::~SubSystemManager() {
    // The listener captures this, so it has to go before the object does.
    _StopListeningToSceneLoads();
    // Later subsystems may use earlier ones until they are gone.
    while (!_owned.empty()) {
        _owned.pop_back();
    }
}

void SubSystemManager::Init() {
    // Drops an earlier subscription, so a repeated Init does not deliver a scene load twice.
    _StopListeningToSceneLoads();
    _sceneLoadedToken = engine::SceneManager::SceneLoaded().Add(
        [this](const engine::Scene& scene, engine::LoadSceneMode mode) { _OnSceneLoaded(scene, mode); });
}

void SubSystemManager::Release() {
    // Runs while the groups are still filled, as the walk needs them. The subsystems are only told
    // to release; the objects stay in _owned until the destructor.
    _ForeachSubSystem(&_Call<IInitable, &IInitable::Release>, "Release", true);
    _updateList.clear();
    _groups.clear();
    _groupDict.clear();
    _StopListeningToSceneLoads();
}

void SubSystemManager::Start() {
    _ForeachSubSystem(&_Call<IStart, &IStart::Start>, "Start", false);
}

void SubSystemManager::Login() {
    _ForeachSubSystem(&_Call<IOnLoginLogout, &IOnLoginLogout::OnLogin>, "OnLogin", false);
}

void SubSystemManager::Logout() {
    _ForeachSubSystem(&_Call<IOnLoginLogout, &IOnLoginLogout::OnLogout>, "OnLogout", false);
}

void SubSystemManager::Update(float deltaTime) {
    // The size is read anew on each step, so a subsystem registered during an update joins the
    // same pass, and a Release from inside an update ends it.
    for (std::size_t i = 0; i < _updateList.size(); ++i) {
        IUpdatable* updatable = _updateList[i];
        _Guarded(updatable, "Update", [&] { updatable->Update(deltaTime); });
    }
}

void SubSystemManager::OnAppPause(bool pauseStatus) {
    for (std::size_t i = 0; i < _appPauseList.size(); ++i) {
        IOnAppPause* pausable = _appPauseList[i];
        _Guarded(pausable, "OnAppPause", [&] { pausable->OnAppPause(pauseStatus); });
    }
}

bool SubSystemManager::AddGroup(const std::string& name) {
    if (_groupDict.contains(name)) {
        engine::Log::Error("SubSystemManager AddGroup failed, manager has already contains group of name: " +
                           name);
        return false;
    }
    auto group = std::make_shared<Group>();
    group->name = name;
    group->subSystems.reserve(kInitialGroupCapacity);
    _groupDict.emplace(name, group);
    _groups.push_back(group);
    // The new group becomes current, which _ChooseGroup relies on; a duplicate name leaves the
    // current group unchanged.
    _currentGroup = group;
    return true;
}

std::shared_ptr<SubSystemManager::Group> SubSystemManager::FindGroup(const std::string& name) const {
    auto found = _groupDict.find(name);
    return found == _groupDict.end() ? nullptr : found->second;
}

// The reference points into _owned, so it may not survive the next registration.
const std::string& SubSystemManager::NameOf(const SubSystem* subSystem) const {
    for (const Owned& owned : _owned) {
        if (owned.subSystem.get() == subSystem) {
            return owned.name;
        }
    }
    return kUnknownName;
}

std::shared_ptr<SubSystemManager::Group> SubSystemManager::_ChooseGroup(std::string_view groupName) {
    if (groupName.empty()) {
        // Null until a first group exists; AddSubSystem then returns false without constructing
        // anything.
        return _currentGroup;
    }
    const std::string name(groupName);
    if (auto group = FindGroup(name)) {
        return group;
    }
    return AddGroup(name) ? _currentGroup : nullptr;
}

void SubSystemManager::_Register(std::unique_ptr<SubSystem> owned, const std::string& name,
                                 const std::shared_ptr<Group>& group) {
    SubSystem* subSystem = owned.get();
    // Stored before Init so that NameOf can name the subsystem if Init throws. Growth of the
    // vector moves the owning pointer and not the object, so the raw pointer stays valid.
    _owned.push_back({std::move(owned), name});
    if (auto* initable = dynamic_cast<IInitable*>(subSystem)) {
        // A failed Init leaves a usable object: it stays registered so the rest of the game still starts.
        _Guarded(subSystem, "Init", [initable] { initable->Init(); });
    }
    if (auto* global = dynamic_cast<IGlobal*>(subSystem)) {
        global->ToGlobal();
    }
    group->subSystems.push_back(subSystem);
    // SubSystem and IUpdatable are unrelated bases, so only a dynamic_cast can get from one to the
    // other; it gives null for a subsystem without the interface.
    if (auto* updatable = dynamic_cast<IUpdatable*>(subSystem)) {
        _updateList.push_back(updatable);
    }
    if (auto* pausable = dynamic_cast<IOnAppPause*>(subSystem)) {
        _appPauseList.push_back(pausable);
    }
    // A named registration also switches the current group: after one into "net", a registration
    // without a name joins "net" as well.
    _currentGroup = group;
}

void SubSystemManager::_OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode) {
    if (scene.name == kMainSceneName) {
        _ForeachSubSystem(&_Call<IOnGameResReady, &IOnGameResReady::OnGameResReady>, "OnGameResReady", false);
    }
}

void SubSystemManager::_ForeachSubSystem(void (*action)(SubSystem*), std::string_view hook, bool backward) {
    // Indices are re-checked on every step so a hook that changes the lists cannot crash the walk.
    auto visitGroup = [&](const std::shared_ptr<Group>& group) {
        if (!group) {
            return;
        }
        const std::size_t count = group->subSystems.size();
        // The count is fixed at the start, so additions cannot prolong the walk; the second bound
        // stops it when a hook shrinks the list.
        for (std::size_t n = 0; n < count && n < group->subSystems.size(); ++n) {
            // Backward over three entries takes indices 2, 1, 0.
            SubSystem* subSystem = group->subSystems[backward ? group->subSystems.size() - 1 - n : n];
            if (subSystem) {
                _Guarded(subSystem, hook, [&] { action(subSystem); });
            }
        }
    };
    const std::size_t groupCount = _groups.size();
    for (std::size_t n = 0; n < groupCount && n < _groups.size(); ++n) {
        // The copied shared pointer keeps the group alive even if a hook clears _groups.
        std::shared_ptr<Group> group = _groups[backward ? _groups.size() - 1 - n : n];
        visitGroup(group);
    }
}

void SubSystemManager::_StopListeningToSceneLoads() {
    if (!_sceneLoadedToken) {
        return;
    }
    const engine::EventToken token = _sceneLoadedToken;
    // Cleared before the removal, so a later call returns early even if Remove throws.
    _sceneLoadedToken = {};
    // Tokens are unique in the process, so a removal that reaches a later engine removes nothing;
    // with no engine left the listener went with it.
    try {
        if (engine::Engine::HasCurrent()) {
            engine::SceneManager::SceneLoaded().Remove(token);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SubSystemManager could not stop listening to scene loads: ") +
                           e.what());
    }
}

// A null subSystem, which _Guarded passes when its cast fails, is logged as "?".
void SubSystemManager::_LogHookError(const SubSystem* subSystem, std::string_view hook,
                                     std::string_view what) const {
    engine::Log::Error("SubSystemManager " + std::string(hook) + " failed in " + NameOf(subSystem) + ": " +
                       std::string(what));
}
