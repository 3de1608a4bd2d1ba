/*
 * Checks that CrashReporter drops exceptions logged before it is initialized, keeps later ones,
 * and returns to the empty, uninitialized state on Reset.
 */
#include <gtest/gtest.h>

#include "platform/services/CrashReporter.h"

namespace {

class CrashReporterTest : public ::testing::Test {
protected:
    // The reporter is one object shared by the process, so it is reset even when a test stops at a
    // failed assertion.
    ~CrashReporterTest() override { engine::CrashReporter::Current().Reset(); }
};

}  // namespace

TEST_F(CrashReporterTest, RecordsHandledExceptionsOnlyOnceStarted) {
    engine::CrashReporter& service = engine::CrashReporter::Current();
    service.LogException({"std::runtime_error", "before start"});
    EXPECT_FALSE(service.IsInitialized());
    EXPECT_TRUE(service.Logged().empty());

    service.SetInitialized(true);
    service.LogException({"std::runtime_error", "after start"});
    ASSERT_EQ(service.Logged().size(), 1u);
    EXPECT_EQ(service.Logged()[0].message, "after start");

    service.Reset();
    EXPECT_FALSE(service.IsInitialized());
    EXPECT_TRUE(service.Logged().empty());
}
