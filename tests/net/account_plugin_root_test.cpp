/*
 * Checks two parts of the Mirelkit plug-in layer: groups that pass a call on to their members, and
 * the framed texts that SDK writes to the log. Recording members append to one shared journal, so
 * a single list shows both who was called and in which order. The log tests capture the output and
 * compare it character by character.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/account/GroupLogProvider.h"
#include "net/account/ILogProvider.h"
#include "net/account/SDK.h"
#include "support/EngineFixture.h"

namespace {

using namespace Mirelkit;

// Writes its own name before what it was asked to do. The journal is held by shared_ptr, so it
// stays valid for the test after the group has dropped its members.
class RecordingLog : public ILogProvider {
public:
    RecordingLog(std::shared_ptr<std::vector<std::string>> journal, std::string name)
        : _journal(std::move(journal)), _name(std::move(name)) {}
    void DisposePlugin(const std::string& pluginId) override { _journal->push_back(_name + " " + pluginId); }
    void SendLog(const std::string& path) override { _journal->push_back(_name + " log " + path); }
    void SendErrorReport(const PARAMErrorReport& report) override {
        _journal->push_back(_name + " report " + report.reason);
    }

private:
    std::shared_ptr<std::vector<std::string>> _journal;
    std::string _name;
};

TEST(GroupServiceProviderTest, DisposeGoesFromTheLastMemberToTheFirstAndEndsEmpty) {
    auto journal = std::make_shared<std::vector<std::string>>();
    GroupLogProvider group;
    auto first = std::make_shared<RecordingLog>(journal, "first");
    group.AddService(first);
    group.AddService(std::make_shared<RecordingLog>(journal, "second"));
    // A null member and a member already present are both ignored, so five calls leave three
    // members and "first" keeps its place at the front.
    group.AddService(nullptr);
    group.AddService(first);
    group.AddService(std::make_shared<RecordingLog>(journal, "third"));
    ASSERT_EQ(group.m_AllService.size(), 3u);

    group.SendLog("a.log");
    PARAMErrorReport report;
    report.reason = "crash";
    group.SendErrorReport(report);
    // Calls are passed on in the order of adding, but disposal runs backwards, so a member goes
    // before those added ahead of it; the group is empty afterwards.
    group.DisposePlugin("p");

    EXPECT_EQ(*journal, (std::vector<std::string>{"first log a.log", "second log a.log", "third log a.log",
                                                  "first report crash", "second report crash",
                                                  "third report crash", "third p", "second p", "first p"}));
    EXPECT_TRUE(group.m_AllService.empty());
}

TEST(GroupServiceProviderTest, ToStringListsEveryMembersDefine) {
    GroupServiceProvider group;
    auto member = std::make_shared<RecordingLog>(std::make_shared<std::vector<std::string>>(), "m");
    member->m_PluginDefine = PluginDefine("id", "FaceBook", "1.0");
    // The group writes a layout of its own, with tabs and line breaks, while the define's own
    // ToString gives the bracketed form checked below.
    group.AddService(member);
    EXPECT_EQ(group.ToString(), "{\n\tpluginId:id, pluginType:FaceBook, version:1.0\n}\n");
    EXPECT_EQ(member->m_PluginDefine.ToString(),
              "[PluginDefine pluginId(id), pluginType(FaceBook), pluginVersion(1.0))]");
    EXPECT_EQ(PluginDefine().ToString(), "[PluginDefine pluginId(), pluginType(), pluginVersion())]");
}

class SDKLogTest : public EngineFixture {};

TEST_F(SDKLogTest, TheFramedLogsMatchTheirGoldenTexts) {
    // The frame is two rows of 49 stars above and two below the message.
    const std::string stars(49, '*');
    SDK::FormatDebug("started {0}", "Services");
    SDK::FormatWarning("slow");
    SDK::FormatError("failed {0} {1}", 2, "times");

    const auto lines = CapturedLog().Lines();
    // A framed text spans five rows but is logged in one call, so three calls make three entries.
    ASSERT_EQ(lines.size(), 3u);
    const auto framed = [&](const std::string& middle) {
        return stars + "\n" + stars + "\n" + middle + "\n" + stars + "\n" + stars + "\n";
    };
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].text, framed("      [Mirelkit log]      started Services"));
    EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
    // The indent and the gap after the tag are six spaces at each of the three levels; a change
    // there breaks these comparisons.
    EXPECT_EQ(lines[1].text, framed("      [Mirelkit warning]      slow"));
    EXPECT_EQ(lines[2].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[2].text, framed("      [Mirelkit error]      failed 2 times"));
}

}  // namespace
