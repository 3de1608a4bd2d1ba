/*
 * Checks the list behind the back key: the order in which handlers run, when two subscriptions are
 * one entry, and how locked input holds back the exit confirmation. Handlers write their names to
 * a shared list and return a scripted answer, so the list shows who ran.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/UIFixture.h"
#include "ui/BackEventManager.h"
#include "ui/common/Global.h"
#include "ui/dialogs/UIMsgBoxController.h"

namespace {

using Handler = BackEventManager::Handler;

class BackKeyTest : public UIFixture {
protected:
    BackKeyTest() { Ready(); }

    // Two calls with one name build different lambdas that still count as the same handler, so
    // owner and name identify it, not the function.
    Handler Recording(const std::string& name, bool answer) {
        return {this, name, [this, name, answer] {
                    calls.push_back(name);
                    return answer;
                }};
    }

    std::vector<std::string> calls;
};

TEST_F(BackKeyTest, HandlersRunByPriorityUntilOneAccepts) {
    BackEventManager::Subscribe(Recording("late", true), 5, "late");
    BackEventManager::Subscribe(Recording("early", false), 1, "early");
    // Sits between 1 and 5: "late" must still run after the exception.
    BackEventManager::Subscribe({this, "throws", [] () -> bool { throw std::runtime_error("boom"); }}, 3, "throws");
    BackEventManager::Subscribe(Handler{}, 0, "empty");  // ignored

    EXPECT_TRUE(Back().Back());
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
    // "early", "throws" and "late"; the empty handler was not stored.
    EXPECT_EQ(Back().actionHandlers.size(), 3u);
}

TEST_F(BackKeyTest, OneHandlerAtOnePriorityIsOneEntry) {
    BackEventManager::Subscribe(Recording("a", false), 1, "first");
    BackEventManager::Subscribe(Recording("a", false), 1, "second name");
    EXPECT_EQ(Back().actionHandlers.size(), 1u);
    BackEventManager::Subscribe(Recording("a", false), 2, "other priority");
    BackEventManager::Subscribe(Recording("b", false), 1, "other handler");
    // "a" at 1, "a" at 2 and "b" at 1.
    EXPECT_EQ(Back().actionHandlers.size(), 3u);

    BackEventManager::UnSubscribe(Recording("a", false), 2);
    EXPECT_EQ(Back().actionHandlers.size(), 2u);
    BackEventManager::UnSubscribe("other handler");
    ASSERT_EQ(Back().actionHandlers.size(), 1u);
    // The repeated subscription did not rename the entry.
    EXPECT_EQ(Back().actionHandlers[0].name, "first");
}

TEST_F(BackKeyTest, TheExitConfirmationIsRefusedWhileInputIsLocked) {
    BackEventManager::Subscribe(Back().ExitHandler(), BackEventManager::kExitPriority, BackEventManager::kExitName);
    Global::ForbidUIEvent(true);
    EXPECT_TRUE(Back().ForbidenExit);
    EXPECT_FALSE(engine::EventSystem::InputEnabled());
    // A refused exit reports the key as not handled.
    EXPECT_FALSE(Back().Back());
    Frames(1);
    EXPECT_FALSE(Manager().GetOpenedWindow<UIMsgBoxController>());

    Global::ForbidUIEvent(false);
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
    EXPECT_TRUE(Back().Back());
    Frames(1);
    EXPECT_TRUE(Manager().GetOpenedWindow<UIMsgBoxController>());
}

}  // namespace
