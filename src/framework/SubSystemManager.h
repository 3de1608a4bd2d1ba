#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/IInitable.h"
#include "framework/IOnAppPause.h"
#include "framework/IStart.h"
#include "framework/IUpdatable.h"
#include "framework/SubSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ExceptionText.h"

// Thrown out of registration when a subsystem cannot be constructed; start-up cannot go on without it.
class SubSystemConstructionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Registry of the game's subsystems: named groups in creation order, the update and pause lists,
// and the fan-out of every lifecycle hook in registration order (release in reverse).
class SubSystemManager : public IUpdatable, public IInitable, public IStart, public IOnAppPause {
public:
    struct Group {
        std::string name;
        std::vector<SubSystem*> subSystems;
    };

    SubSystemManager();
    ~SubSystemManager() override;
    SubSystemManager(const SubSystemManager&) = delete;
    SubSystemManager& operator=(const SubSystemManager&) = delete;

    void Update(float deltaTime) override;
    void Init() override;
    void Release() override;
    void Start() override;
    void OnAppPause(bool pauseStatus) override;
    void Login();
    void Logout();

    bool AddGroup(const std::string& name);

    // An empty groupName registers into the current group; an unknown one creates that group.
    template <class T>
    bool AddSubSystem(std::string_view groupName = {});

    const std::vector<std::shared_ptr<Group>>& Groups() const { return _groups; }
    std::shared_ptr<Group> FindGroup(const std::string& name) const;
    const std::vector<IUpdatable*>& UpdateList() const { return _updateList; }
    const std::vector<IOnAppPause*>& AppPauseList() const { return _appPauseList; }
    // The registered type name of a subsystem this manager created, "?" for any other.
    const std::string& NameOf(const SubSystem* subSystem) const;

private:
    struct Owned {
        std::unique_ptr<SubSystem> subSystem;
        std::string name;
    };

    std::shared_ptr<Group> _ChooseGroup(std::string_view groupName);
    void _Register(std::unique_ptr<SubSystem> subSystem, const std::string& name,
                   const std::shared_ptr<Group>& group);
    void _OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);
    void _ForeachSubSystem(void (*action)(SubSystem*), std::string_view hook, bool backward);
    void _StopListeningToSceneLoads();

    // Calls Method when the subsystem has the Hook interface.
    template <class Hook, void (Hook::*Method)()>
    static void _Call(SubSystem* subSystem) {
        if (auto* hook = dynamic_cast<Hook*>(subSystem)) (hook->*Method)();
    }

    // Runs one hook of owner (a subsystem seen through one of its interfaces); what it throws is
    // logged with the subsystem's name and the fan-out goes on.
    template <class Owner, class Call>
    void _Guarded(const Owner* owner, std::string_view hook, Call&& call) const;
    void _LogHookError(const SubSystem* subSystem, std::string_view hook, std::string_view what) const;

    template <class T>
    static std::unique_ptr<SubSystem> _Construct(const std::string& name);

    std::vector<std::shared_ptr<Group>> _groups;
    std::unordered_map<std::string, std::shared_ptr<Group>> _groupDict;
    std::shared_ptr<Group> _currentGroup;
    std::vector<IUpdatable*> _updateList;
    std::vector<IOnAppPause*> _appPauseList;

    std::vector<Owned> _owned;
    engine::EventToken _sceneLoadedToken;  // empty while not listening
};

template <class T>
bool SubSystemManager::AddSubSystem(std::string_view groupName) {
    static_assert(std::is_base_of_v<SubSystem, T>, "only subsystems can be registered");
    std::shared_ptr<Group> group = _ChooseGroup(groupName);
    if (!group) {
        return false;
    }
    const std::string& name = engine::TypeName<T>();
    _Register(_Construct<T>(name), name, group);
    return true;
}

template <class T>
std::unique_ptr<SubSystem> SubSystemManager::_Construct(const std::string& name) {
    try {
        return std::make_unique<T>();
    } catch (...) {
        throw SubSystemConstructionError("SubSystemManager could not create " + name + ": " +
                                         engine::ExceptionText());
    }
}

template <class Owner, class Call>
void SubSystemManager::_Guarded(const Owner* owner, std::string_view hook, Call&& call) const {
    try {
        call();
    } catch (...) {
        _LogHookError(dynamic_cast<const SubSystem*>(owner), hook, engine::ExceptionText());
    }
}
