#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "net/api/APIEnvironment.h"
#include "platform/engine/Clock.h"
#include "support/LocalServerFixture.h"
#include "support/UIFixture.h"

// A UIFixture whose windows reach the local server: a LocalServerSession logged in as a seeded device
// (`player`), the network reported up. Start the request pipeline (APIManager) once the test's own
// services are set up.
class UIServerFixture : public UIFixture {
protected:
    UIServerFixture() : session(DataFolder()), player(session.SeedLogin().playerId) {
        MirelSDK::APIEnvironment::Reachability = [] { return 2; };
    }
    ~UIServerFixture() override { MirelSDK::APIEnvironment::Reset(); }

    // Plays frames 0.1 s apart until `done`, at most 300 of them.
    bool PlayUntil(const std::function<bool()>& done) {
        const auto step =
            std::chrono::duration_cast<engine::Clock::Duration>(std::chrono::duration<float>(0.1f));
        return TheEngine().RunUntil(
            [&] {
                engine::Clock::Advance(step);
                return done();
            },
            300, 0.1f);
    }

    LocalServerSession session;
    int64_t player = 0;
};
