/*
 * These tests cover the life of the resource version files: the built-in one, the local one in the
 * download folder and the remote one on the server. LoadVersionFile reads the local and remote
 * files, their comparison gives the bundles to update, and successful downloads are written back
 * to the local file. The later fixtures add the first-run copy out of the package and the start-up
 * update. The order matters: files are put in place first, then loaded, and only then compared.
 */
#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/download/DownloadManager.h"
#include "assets/version/ResVersionHook.h"
#include "assets/version/VersionManager.h"
#include "download_fixture.h"

namespace fs = std::filesystem;
using testsupport::LoopbackFaults;

namespace {

struct Bundle {
    std::string key;
    std::string hash;
};

struct Group {
    std::string name;
    bool whole;
    std::vector<Bundle> bundles;
};

// Builds a file's text with the same writer that the manager's model uses, so that it can serve
// both as input and as the expected content. Bundles get no dependencies and a Crc of 0, since
// these tests vary only names and hashes.
std::string VersionText(const std::string& version, const std::vector<Group>& groups) {
    VersionInfo info;
    info.Version = version;
    for (const Group& group : groups) {
        VersionItemInfo item;
        item.Version = "1";
        item.UpdateWholeGroup = group.whole;
        for (const Bundle& bundle : group.bundles)
            item.Add(bundle.key, AssetBundleInfo{bundle.key, {}, bundle.hash, 0});
        info.Add(group.name, item);
    }
    return info.ToJson();
}

}  // namespace

class VersionManagerTest : public DownloadFixture {
protected:
    // A test's hook may capture that test's local variables by reference, so it must not stay
    // installed for the next test.
    ~VersionManagerTest() override { ResVersionHook::Install(nullptr); }

    engine::Ref<VersionManager> Manager() { return VersionManager::Instance(); }
    fs::path LocalFile() const { return DownloadFolder() / "Version.txt"; }
    std::string RemotePath() const { return ServerPath("Version.7.txt"); }

    void SetBuiltin(const std::string& text) { WriteFile(BuiltinFolder() / "versionfile/Version.txt", text); }
    void SetLocal(const std::string& text) { WriteFile(LocalFile(), text); }
    void SetRemote(const std::string& text) { Serve("Version.7.txt", text); }

    // Runs LoadVersionFile to its answer.
    std::optional<bool> Load() {
        // An empty optional means that no answer came before the wait ended, which keeps a missing
        // answer apart from a reported failure.
        std::optional<bool> answer;
        Manager()->LoadVersionFile([&answer](bool success) { answer = success; });
        RunUntil([&] { return answer.has_value(); });
        return answer;
    }
};

TEST_F(VersionManagerTest, UpdateListsFollowTheGroupRules) {
    SetLocal(VersionText("v1", {{"whole", true, {{"a.ab", "aaaa"}, {"b.ab", "bbbb"}, {"gone.ab", "gggg"}}},
                                {"single", false, {{"s.ab", "ssss"}, {"t.ab", "tttt"}}}}));
    SetRemote(VersionText("v2", {{"whole", true, {{"a.ab", " aaaa\n"}, {"b.ab", "BBBB"}, {"c.ab", "cccc"}}},
                                 {"single", false, {{"s.ab", "s2s2"}, {"t.ab", "tttt "}}},
                                 {"remoteWhole", true, {{"r1.ab", "r1"}, {"r2.ab", "r2"}}},
                                 {"remotePlain", false, {{"p.ab", "pppp"}}}}));
    ASSERT_EQ(Load(), true);

    // An empty bundle name asks for the group's start-up list; a given name asks about that one
    // bundle on demand.
    struct Case {
        std::string group;
        std::string bundle;
        std::vector<std::pair<std::string, std::string>> listed;
    };
    const std::vector<Case> cases = {
        {"whole",
         "",
         {{"b.ab", "BBBB"}, {"c.ab", "cccc"}}},  // white space alone is no change, letter case is
        {"single", "", {}},                      // never listed at start-up
        {"single", "s.ab", {{"s.ab", "s2s2"}}},
        {"single", "t.ab", {}},
        {"remoteWhole", "", {{"r1.ab", "r1"}, {"r2.ab", "r2"}}},
        {"remotePlain", "", {}},
        {"remotePlain", "p.ab", {{"p.ab", "pppp"}}},
        {"nowhere", "", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> listed;
        // The expected pairs are compared in order, so the listing must follow the remote file's
        // order. "gone.ab" exists only in the local file and is therefore never listed.
        for (const auto& [key, hash] : Manager()->GetUpdateFilesDict(c.group, c.bundle))
            listed.emplace_back(key, hash);
        EXPECT_EQ(listed, c.listed) << c.group << " " << c.bundle;
    }
    // This list doesn't compare hashes: it names every remote bundle of the group, so the
    // unchanged "a.ab" is in it too.
    EXPECT_EQ(Manager()->GetUpdateFiles("whole", ""), (std::vector<std::string>{"a.ab", "b.ab", "c.ab"}));
}

TEST_F(VersionManagerTest, RemoteLoadSetsTheResourceVersionAndAnswersFromMemoryForADay) {
    std::vector<std::string> resVersions;
    ResVersionHook::Install([&](const std::string& version) { resVersions.push_back(version); });
    SetRemote(VersionText("v2_0_1", {}));
    // Before any load there is no version to show, and a zero version stands in for it. The shown
    // form replaces underscores with dots: "v2_0_1" becomes "v2.0.1".
    EXPECT_EQ(Manager()->GetResDesplayVersion(), "v0.0.0");

    ASSERT_EQ(Load(), true);
    EXPECT_EQ(resVersions, std::vector<std::string>{"v2_0_1"});
    EXPECT_EQ(Manager()->GetResRootVersion(), "v2_0_1");
    EXPECT_EQ(Manager()->GetResDesplayVersion(), "v2.0.1");
    EXPECT_EQ(Manager()->GetLocalVersion()->Version, "v1_0_0");  // no local file: the built-in one

    bool answered = false;
    // No frames run between this call and the check, so the callback has to be called from inside
    // LoadVersionFile.
    Manager()->LoadVersionFile([&](bool success) { answered = success; });
    EXPECT_TRUE(answered);  // at once, without a request
    EXPECT_EQ(server.RequestsTo(RemotePath()).size(), 1u);

    // A day has 24 × 3600 = 86400 seconds, so this single frame passes the limit by one second and
    // the next load must ask the server again.
    Frames(1, 86401.0f);
    ASSERT_EQ(Load(), true);
    EXPECT_EQ(server.RequestsTo(RemotePath()).size(), 2u);
}

TEST_F(VersionManagerTest, UnreadableFilesFallBackToTheBuiltInOne) {
    SetLocal("{ not json");
    SetRemote(VersionText("v2", {}));
    // The stored remote file is valid; the fault spoils only what the server sends. The local
    // file, in contrast, is unreadable on disk, so both ways of failing are tested at once.
    server.SetFaults(RemotePath(), LoopbackFaults{.notJson = true});

    ASSERT_EQ(Load(), false);
    EXPECT_EQ(Manager()->GetLocalVersion()->Version, "v1_0_0");
    EXPECT_EQ(Manager()->GetRemoteVersion()->Version, "v1_0_0");

    server.ClearFaults(RemotePath());
    ASSERT_EQ(Load(), true);  // a failed load is not remembered
    EXPECT_EQ(Manager()->GetRemoteVersion()->Version, "v2");
}

TEST_F(VersionManagerTest, MissingRemoteFileIsAFailedLoad) {
    // Nothing was served under the remote name. The load reports failure, but the built-in version
    // still fills in, so callers have a version to work with.
    ASSERT_EQ(Load(), false);
    EXPECT_EQ(Manager()->GetResRootVersion(), "v1_0_0");
}

// The decision rests on the Version string alone: the "same release" case has a different bundle
// list and still needs no copy.
TEST_F(VersionManagerTest, NeedsTheFirstRunCopyUnlessTheLocalFileHasTheBuiltInVersion) {
    struct Case {
        const char* label;
        std::optional<std::string> local;
        bool needed;
    };
    const std::vector<Case> cases = {
        {"no local file", std::nullopt, true},
        {"same release", VersionText("v1_0_0", {{"g", true, {{"x.ab", "changed"}}}}), false},
        {"another release", VersionText("v0_9_0", {}), true},
        {"empty file", "", true},
    };
    for (const Case& c : cases) {
        // Each case starts without a local file, so nothing carries over from the case before. A
        // case with no value leaves it missing, while an empty string creates an empty file.
        fs::remove(LocalFile());
        if (c.local) SetLocal(*c.local);
        EXPECT_EQ(Manager()->IsNeedCopyFilesToDownloadPath(), c.needed) << c.label;
    }
    fs::remove(BuiltinFolder() / "versionfile/Version.txt");
    EXPECT_TRUE(Manager()->IsNeedCopyFilesToDownloadPath()) << "no built-in file";
}

TEST_F(VersionManagerTest, VersionCodeNamesTheRemoteFile) {
    EXPECT_EQ(Manager()->GetVersionCode(), 7);
    EXPECT_EQ(Manager()->RemoteVersionFileName(), "Version.7.txt");
    // The whole string has to be a number: "7b" gives 0, not the leading 7.
    AssetConfigController::Instance().VersionCode = "7b";
    EXPECT_EQ(Manager()->GetVersionCode(), 0);
}

class FirstRunCopyTest : public VersionManagerTest {
protected:
    // The package holds each bundle with the content that its built-in hash was made from, plus a
    // JSON file that the version text does not list. The stale file in the download folder shows
    // whether the copy clears that folder first.
    FirstRunCopyTest() {
        builtinText = VersionText("v1_0_0", {{"base", true, {{"ui.ab", Md5("ui")}, {"cfg.ab", Md5("cfg")}}},
                                             {"fixed", false, {{"scene/home.ab", Md5("home")}}}});
        SetBuiltin(builtinText);
        for (const auto& [name, content] : std::map<std::string, std::string>{{"ui.ab", "ui"},
                                                                              {"cfg.ab", "cfg"},
                                                                              {"scene/home.ab", "home"},
                                                                              {"pathfileother.json", "{}"}}) {
            WriteFile(PackageFolder() / "android" / name, content);
        }
        WriteFile(DownloadFolder() / "old/stale.ab", "stale");
    }

    std::optional<bool> Copy() {
        std::optional<bool> answer;
        // Bundles are named here without their ".ab" extension, while the files and the version
        // entries carry it. The JSON file is not in the list, yet the copy is expected to bring it
        // along.
        Manager()->CopyFilesToDownloadPath({"ui", "cfg", "scene/home"}, [&answer](bool ok) { answer = ok; });
        RunUntil([&] { return answer.has_value(); });
        return answer;
    }

    std::string builtinText;
};

TEST_F(FirstRunCopyTest, FillsAnEmptiedDownloadFolderAndWritesTheBuiltInText) {
    ASSERT_TRUE(Manager()->IsNeedCopyFilesToDownloadPath());
    ASSERT_EQ(Copy(), true);
    // The local file is the built-in text unchanged plus one line break; it is not a newly ordered
    // or reformatted version.
    EXPECT_EQ(ReadFile(LocalFile()), builtinText + "\n");
    EXPECT_EQ(ReadFile(DownloadFolder() / "scene/home.ab"), "home");
    EXPECT_EQ(ReadFile(DownloadFolder() / "pathfileother.json"), "{}");
    EXPECT_FALSE(fs::exists(DownloadFolder() / "old"));
    EXPECT_FALSE(Manager()->IsNeedCopyFilesToDownloadPath());
}

TEST_F(FirstRunCopyTest, AnUncopiedBundleOfAWholeGroupIsLeftForTheUpdate) {
    // With its source gone, this bundle can't be copied. The copy still answers true, because the
    // missing bundle can be fetched later.
    fs::remove(PackageFolder() / "android/cfg.ab");
    SetRemote(builtinText);
    ASSERT_EQ(Copy(), true);
    EXPECT_FALSE(fs::exists(DownloadFolder() / "cfg.ab"));

    ASSERT_EQ(Load(), true);
    // Leaving the entry out of the local file is what makes the update work: "cfg.ab" has no local
    // hash to match, so the comparison lists it. Had the entry stayed, the hashes would agree and
    // the bundle would stay missing.
    EXPECT_EQ(Manager()->GetLocalVersion()->GetAssetBundlesByKey("base"), std::vector<std::string>{"ui.ab"});
    const auto listed = Manager()->GetUpdateFilesDict("base", "");
    EXPECT_EQ(listed.Keys(), std::vector<std::string>{"cfg.ab"});
    // The local file keeps the built-in version even with a bundle missing, so the first-run copy
    // does not start again.
    EXPECT_FALSE(Manager()->IsNeedCopyFilesToDownloadPath());
}

TEST_F(FirstRunCopyTest, AnUncopiedBundleOfAnyGroupIsLeftForTheOnDemandCheck) {
    fs::remove(PackageFolder() / "android/scene/home.ab");
    SetRemote(builtinText);
    ASSERT_EQ(Copy(), true);
    // The local version is checked twice: here as the copy left it in memory, and after the load
    // as read back from disk. Both must lack the entry.
    EXPECT_TRUE(Manager()->GetLocalVersion()->GetAssetBundlesByKey("fixed").empty()) << "the model in memory";
    ASSERT_EQ(Load(), true);
    EXPECT_TRUE(Manager()->GetLocalVersion()->GetAssetBundlesByKey("fixed").empty()) << "the written file";
    // A group that isn't updated as a whole has no start-up list, so the missing bundle shows up
    // only when it is asked for by name.
    EXPECT_EQ(Manager()->GetUpdateFilesDict("fixed", "scene/home.ab").Keys(),
              std::vector<std::string>{"scene/home.ab"});
    EXPECT_FALSE(Manager()->IsNeedCopyFilesToDownloadPath());
}

// A downloaded bundle that does not open is deleted and dropped from the local version file when its MD5 is
// not its entry's; one that matches is kept.
TEST_F(FirstRunCopyTest, ADamagedBundleIsDeletedAndDroppedFromTheLocalFile) {
    ASSERT_EQ(Copy(), true);
    SetRemote(builtinText);
    ASSERT_EQ(Load(), true);
    EXPECT_FALSE(Manager()->ForgetDamagedBundle("ui.ab")) << "its bytes are its entry's";
    EXPECT_TRUE(fs::exists(DownloadFolder() / "ui.ab"));

    // The cases pair with the bundle names by index: the first overwrites "ui.ab" with other
    // bytes, the second empties "scene/home.ab".
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"other bytes", [&] { WriteFile(DownloadFolder() / "ui.ab", "random bytes"); }},
        {"emptied", [&] { WriteFile(DownloadFolder() / "scene/home.ab", ""); }},
    };
    const char* bundles[] = {"ui.ab", "scene/home.ab"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].damage();
        EXPECT_TRUE(Manager()->ForgetDamagedBundle(bundles[i]));
        EXPECT_FALSE(fs::exists(DownloadFolder() / bundles[i]));
        // The name is searched for with its quotation marks, so only a complete JSON string counts
        // as a match.
        EXPECT_EQ(ReadFile(LocalFile()).find(std::string("\"") + bundles[i] + "\""), std::string::npos);
    }
    // The earlier call for the intact "ui.ab" was refused and is not counted.
    EXPECT_EQ(Manager()->ForgottenBundleCount(), 2);
    // With their local entries gone, both bundles are due for download again: "ui.ab" through its
    // group's start-up list and "scene/home.ab" through the check by name.
    EXPECT_EQ(Manager()->GetUpdateFilesDict("base", "").Keys(), std::vector<std::string>{"ui.ab"});
    EXPECT_EQ(Manager()->GetUpdateFilesDict("fixed", "scene/home.ab").Keys(),
              std::vector<std::string>{"scene/home.ab"});
}

TEST_F(FirstRunCopyTest, AnEmptyListStillCompletes) {
    std::optional<std::vector<std::string>> failed;
    // With nothing to copy, the completion callback must come during the call itself, since no
    // frames are run before the check.
    DownloadManager::Instance()->CopyBundleToDownloadFolder(
        PackageFolder().string(), DownloadFolder().string(), {},
        [&](const std::vector<std::string>& names) { failed = names; }, nullptr, false);
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->empty());
}

TEST_F(FirstRunCopyTest, AFailedWriteIsReportedAndTheCopyCompletes) {
    // Writing a file inside "ui.ab" turns that path into a folder, so the copy can't create a file
    // of that name.
    WriteFile(DownloadFolder() / "ui.ab" / "occupied", "x");  // the destination is a folder
    std::vector<std::string> errors;
    std::optional<std::vector<std::string>> failed;
    DownloadManager::Instance()->CopyBundleToDownloadFolder(
        (PackageFolder() / "android").string(), DownloadFolder().string(), {"ui", "cfg"},
        [&](const std::vector<std::string>& names) { failed = names; },
        [&](const std::string& error) { errors.push_back(error); }, false);
    ASSERT_TRUE(RunUntil([&] { return failed.has_value(); }));
    // Failed bundles are reported by the names that were passed in, without the extension. One
    // failure doesn't stop the rest: "cfg.ab" is still copied.
    EXPECT_EQ(*failed, std::vector<std::string>{"ui"});
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(ReadFile(DownloadFolder() / "cfg.ab"), "cfg");
}

class StartUpUpdateTest : public VersionManagerTest {
protected:
    // The remote file differs from the local one in three ways: "ui.ab" has changed, "extra.ab" is
    // new, and so is the whole group "fresh". "cfg.ab" is the same in both and isn't served,
    // because it should never be requested.
    StartUpUpdateTest() {
        const std::string local =
            VersionText("v1_0_0", {{"base", true, {{"ui.ab", Md5("ui v1")}, {"cfg.ab", Md5("cfg")}}}});
        SetBuiltin(local);
        SetLocal(local + "\n");
        SetRemote(VersionText(
            "v2_0_0",
            {{"base", true, {{"ui.ab", Md5("ui v2")}, {"cfg.ab", Md5("cfg")}, {"extra.ab", Md5("extra")}}},
             {"fresh", true, {{"fresh/f.ab", Md5("f")}}}}));
        Serve("v2_0_0/ui.ab", "ui v2");
        Serve("v2_0_0/extra.ab", "extra");
        Serve("v2_0_0/fresh/f.ab", "f");
    }

    // The loading screen's pass: every changed bundle downloaded, recorded only when all succeeded.
    bool UpdatePass() {
        // This also stops the pass when the load gave no answer at all, because an empty optional
        // is not equal to true.
        if (Load() != true) return false;
        // The changes of both groups go into one map keyed by bundle, so each file is requested
        // once and its result can be counted by name.
        OrderedMap<std::string> changed;
        for (const std::string group : {"base", "fresh"}) {
            for (const auto& [key, md5] : Manager()->GetUpdateFilesDict(group, "")) changed.Set(key, md5);
        }
        std::map<std::string, DownloadResult> results;
        for (const auto& [key, md5] : changed) {
            DownloadManager::Instance()->DownloadInSeconds(
                key, md5, [&results](const std::shared_ptr<DownloadInfo>& info) {
                    results[info->fileName] = info->result;
                });
        }
        RunUntil([&] { return results.size() == changed.size(); });
        // Every result is checked before anything is recorded. A single failure returns early and
        // leaves the local file as it was, so the next pass compares against the old hashes again.
        for (const auto& [key, result] : results) {
            if (result != DownloadResult::Success) return false;
        }
        Manager()->RefreshRemoteToLocal(changed.Keys());
        return true;
    }
};

TEST_F(StartUpUpdateTest, AllDownloadedRefreshesTheLocalFile) {
    ASSERT_TRUE(UpdatePass());
    EXPECT_EQ(ReadFile(DownloadFolder() / "fresh/f.ab"), "f");
    const std::string saved = ReadFile(LocalFile());
    // The groups now match the remote file, but the version stays "v1_0_0". That version equals
    // the built-in one, which is why no first-run copy is needed afterwards.
    EXPECT_EQ(
        saved,
        VersionText(
            "v1_0_0",
            {{"base", true, {{"ui.ab", Md5("ui v2")}, {"cfg.ab", Md5("cfg")}, {"extra.ab", Md5("extra")}}},
             {"fresh", true, {{"fresh/f.ab", Md5("f")}}}}) +
            "\n");
    EXPECT_FALSE(Manager()->IsNeedCopyFilesToDownloadPath());
    EXPECT_TRUE(Manager()->GetUpdateFilesDict("base", "").empty());
}

TEST_F(StartUpUpdateTest, AFailedDownloadLeavesTheLocalFileUntouched) {
    const std::string before = ReadFile(LocalFile());
    // The server answers with bytes that don't match the hash in the version file, so the download
    // fails although a response arrives.
    server.SetFaults(ServerPath("v2_0_0/extra.ab"), LoopbackFaults{.otherBytes = true});
    EXPECT_FALSE(UpdatePass());
    EXPECT_EQ(ReadFile(LocalFile()), before);
    EXPECT_EQ(ReadFile(DownloadFolder() / "ui.ab"), "ui v2");  // kept, listed again next time
}

TEST_F(StartUpUpdateTest, ABundleNameThatLeavesTheDownloadFolderFailsThatBundle) {
    SetRemote(
        VersionText("v2_0_0", {{"base", true, {{"../../evil.ab", Md5("x")}, {"ui.ab", Md5("ui v2")}}}}));
    EXPECT_FALSE(UpdatePass());
    EXPECT_FALSE(fs::exists(DataFolder() / "evil.ab.temp"));
    EXPECT_FALSE(fs::exists(DataFolder() / "evil.ab"));
    // Joined to the download folder, "../../" would climb two levels up. The bundle must fail
    // without a request to the server and without leaving a temporary or finished file outside.
    EXPECT_EQ(server.RequestsTo("/android/v2_0_0/../../evil.ab").size(), 0u);
}
