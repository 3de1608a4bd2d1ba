/*
 * Checks how the binding subsystem hands a login result to its listeners, registered through the
 * UI hooks or directly, and that the hooks can still be called once the subsystem is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/FaceBookSubSystem.h"
#include "support/EngineFixture.h"
#include "ui/common/Global.h"

namespace {

class FacebookListenersTest : public EngineFixture {
protected:
    ~FacebookListenersTest() override {
        // The hooks are global and ToGlobal() fills them, so they are emptied here for the tests
        // that follow.
        Global::Hooks().registerFacebookLogin = nullptr;
        Global::Hooks().unRegisterFacebookLogin = nullptr;
    }
};

// The UI's hooks reach the published subsystem; one listener per owner; a listener may leave while called.
TEST_F(FacebookListenersTest, ResultsReachEveryOwnersListenerInOrderThroughTheUIHooks) {
    std::vector<std::string> calls;
    int first = 0;
    int second = 0;
    {
        FaceBookSubSystem facebook;
        facebook.ToGlobal();
        Global::Hooks().registerFacebookLogin(&first, [&](bool ok) { calls.push_back("old"); });
        Global::Hooks().registerFacebookLogin(&first, [&](bool ok) {
            calls.push_back(std::string("first ") + (ok ? "true" : "false"));
            // Leaves the list while it is being walked; the second owner must still get this same
            // result, and the first must not get the next.
            Global::Hooks().unRegisterFacebookLogin(&first);
        });
        facebook.RegisterLogin(&second, [&](bool ok) { calls.push_back(std::string("second ") + (ok ? "true" : "false")); });

        facebook.NotifyLogin(true);
        facebook.NotifyLogin(false);
        EXPECT_EQ(calls, (std::vector<std::string>{"first true", "second true", "second false"}));
    }
    // Gone: the hooks do nothing.
    EXPECT_NO_THROW(Global::Hooks().registerFacebookLogin(&first, [](bool) {}));
}

}  // namespace
