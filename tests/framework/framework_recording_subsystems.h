/*
 * Gives the manager tests their fake subsystems and the shared journal they are judged by. A
 * fake's hook goes through Note, which appends a line to one process-wide vector, and a test wraps
 * an action in CallsOf to get the lines that action added, in call order. The vector lives as long
 * as the process, so a test that reads Journal directly has to start from a cleared one. The
 * throwing classes cover a fault in the constructor, in Init and in the later hooks.
 */
#pragma once

// Subsystems for tests that note every hook call as "<type name>.<hook>" in one journal.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnAppPause.h"
#include "framework/IOnGameResReady.h"
#include "framework/IOnLoginLogout.h"
#include "framework/IStart.h"
#include "framework/IUpdatable.h"
#include "framework/SubSystem.h"
#include "platform/engine/TypeName.h"

namespace recording {

// The local static of an inline function is one object for the whole program, so every source file
// that includes this header shares the same journal.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The journal entries that action adds.
template <class Action>
std::vector<std::string> CallsOf(Action&& action) {
    // The start is kept as an index because the action's own push_back calls may reallocate the
    // vector and invalidate an iterator. The action must not clear the journal, or this index
    // could lie past its end.
    const std::size_t before = Journal().size();
    action();
    return {Journal().begin() + static_cast<std::ptrdiff_t>(before), Journal().end()};
}

// Self cannot be deduced from the argument, so each caller names its own class.
template <class Self>
void Note(std::string_view hook) {
    Journal().push_back(engine::TypeName<Self>() + "." + std::string(hook));
}

// A global subsystem with every hook.
template <int Id>
class Full : public GlobalSystem<Full<Id>>,
             public IInitable,
             public IStart,
             public IUpdatable,
             public IOnAppPause,
             public IOnGameResReady,
             public IOnLoginLogout {
public:
    void Init() override { Note<Full>("Init"); }
    void Release() override { Note<Full>("Release"); }
    void Start() override { Note<Full>("Start"); }
    void Update(float deltaTime) override {
        // Kept so that a test can check the value that arrived, since the journal line does not
        // carry it.
        lastDeltaTime = deltaTime;
        Note<Full>("Update");
    }
    void OnAppPause(bool pauseStatus) override {
        // The flag is part of the entry, so a test comparing journals also checks which value was
        // passed on.
        Note<Full>(pauseStatus ? "OnAppPause(true)" : "OnAppPause(false)");
    }
    void OnGameResReady() override { Note<Full>("OnGameResReady"); }
    void OnLogin() override { Note<Full>("OnLogin"); }
    void OnLogout() override { Note<Full>("OnLogout"); }

    float lastDeltaTime = -1.0f;
};
// Each Id gives a separate type with its own GlobalSystem instance, so each one needs a name of
// its own.
ENGINE_TYPE_NAME(Full<1>, "Full1")
ENGINE_TYPE_NAME(Full<2>, "Full2")
ENGINE_TYPE_NAME(Full<3>, "Full3")

// A plain subsystem with the init and login hooks only.
class PlainLogin : public SubSystem, public IInitable, public IOnLoginLogout {
public:
    void Init() override { Note<PlainLogin>("Init"); }
    void Release() override { Note<PlainLogin>("Release"); }
    void OnLogin() override { Note<PlainLogin>("OnLogin"); }
    void OnLogout() override { Note<PlainLogin>("OnLogout"); }
};
ENGINE_TYPE_NAME(PlainLogin, "PlainLogin")

// A global subsystem without hooks.
class Bare : public GlobalSystem<Bare> {};
ENGINE_TYPE_NAME(Bare, "Bare")

// Its Init throws, as one reading a damaged save might.
class ThrowingInit : public GlobalSystem<ThrowingInit>, public IInitable, public IUpdatable {
public:
    // Throws without noting anything, so the journal holds no Init entry for this class.
    void Init() override { throw std::runtime_error("damaged save"); }
    void Release() override { Note<ThrowingInit>("Release"); }
    void Update(float) override { Note<ThrowingInit>("Update"); }
};
ENGINE_TYPE_NAME(ThrowingInit, "ThrowingInit")

class ThrowingConstructor : public GlobalSystem<ThrowingConstructor>, public IInitable {
public:
    // No object exists after this throw, so neither hook below can be reached on one.
    ThrowingConstructor() { throw std::runtime_error("out of handles"); }
    void Init() override { Note<ThrowingConstructor>("Init"); }
    void Release() override { Note<ThrowingConstructor>("Release"); }
};
ENGINE_TYPE_NAME(ThrowingConstructor, "ThrowingConstructor")

// Every hook after Init throws.
class ThrowingHooks : public SubSystem,
                      public IInitable,
                      public IStart,
                      public IUpdatable,
                      public IOnAppPause,
                      public IOnGameResReady,
                      public IOnLoginLogout {
public:
    // Succeeds, so that the faults come only from the hooks that run after registration.
    void Init() override {}
    void Release() override { Fail(); }
    void Start() override { Fail(); }
    void Update(float) override { Fail(); }
    void OnAppPause(bool) override { Fail(); }
    void OnGameResReady() override { Fail(); }
    void OnLogin() override { Fail(); }
    void OnLogout() override { Fail(); }

private:
    // Throws before any note is made: a throwing hook shows up in the log through this message,
    // not in the journal.
    static void Fail() { throw std::runtime_error("hook broke"); }
};
ENGINE_TYPE_NAME(ThrowingHooks, "ThrowingHooks")

}  // namespace recording
