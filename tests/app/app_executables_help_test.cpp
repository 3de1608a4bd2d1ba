/*
 * Runs each executable as a child process, once with --help and once with an option it does not
 * know, and checks the exit code and both output streams. All runs share the same two output files
 * in the data folder, so each result is read before the next program starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ChildProcess.h"
#include "support/EngineFixture.h"

namespace {

// Copies the whole file through its stream buffer. A missing or empty file gives an empty string:
// the insertion then sets failbit on the stream, which str() ignores.
std::string Read(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

class ExecutablesHelpTest : public EngineFixture {};

// Every executable prints its usage and options on stdout for --help and succeeds; an unknown option
// still fails with its error on stderr and exit 2.
TEST_F(ExecutablesHelpTest, EveryExecutableAnswersHelpAndRefusesAnUnknownOption) {
    const struct {
        const char* path;
        const char* usage;
    } executables[] = {{HD_HOMEDECO, "usage: homedeco"},
                       {HD_PLAYER_TOOL, "usage: player SCRIPT"},
                       {HD_LOCALSERVER, "usage: localserver"},
                       {HD_BUNDLEPACK, "usage: bundlepack"},
                       {HD_PLUGINSCONFIG, "usage: pluginsconfig"}};
    const std::filesystem::path out = DataFolder() / "out.txt", errors = DataFolder() / "errors.txt";
    for (const auto& executable : executables) {
        EXPECT_EQ(testsupport::RunProgram({executable.path, "--help"}, out, errors), 0) << executable.path;
        // The usage must be the very first text on stdout, with no banner or log line before it.
        EXPECT_TRUE(Read(out).starts_with(executable.usage)) << Read(out);
        EXPECT_NE(Read(out).find("--help"), std::string::npos) << executable.path;
        EXPECT_EQ(Read(errors), "") << executable.path;

        EXPECT_EQ(testsupport::RunProgram({executable.path, "--no-such-option"}, out, errors), 2) << executable.path;
        EXPECT_EQ(Read(out), "") << executable.path;
        EXPECT_NE(Read(errors).find("usage: "), std::string::npos) << Read(errors);
    }
}

}  // namespace
