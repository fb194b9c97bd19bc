// A configuration that comes through a pipe or a FIFO prints what the same file read by its name
// prints, byte for byte, with the same exit status. The FIFO is written by a child of the shell while
// the program reads its commands from standard input; every program runs it, the Windows ones under
// wine too. Through /dev/stdin the pipe is standard input itself, so that session has no commands, and
// neither has a session whose standard input is the configuration file itself. Only quelm and quelm32
// run those: wine's server opens the files of a Windows program, and the /dev/stdin it opens is its
// own; and wine knows no file behind a standard input it is given, so quelm.exe cannot tell it is the
// configuration file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

const std::string kUser = "100\nMO 10 0 1 0 6 6 6 6 6 6 NONE NONE NONE NONE 0\n";

std::vector<std::string> inShell(const std::string& script, const std::vector<std::string>& program) {
    std::vector<std::string> argv = {"/bin/sh", "-c", script, "sh"};
    argv.insert(argv.end(), program.begin(), program.end());
    return argv;
}

RunResult byName(std::vector<std::string> program, const std::string& dir, const std::string& input) {
    program.push_back("config");
    return runProgram(program, input, dir, 120);
}

RunResult fromFifo(const std::vector<std::string>& program, const std::string& dir,
                   const std::string& input) {
    return runProgram(inShell("cat config > fifo & exec \"$@\" fifo", program), input, dir, 120);
}

RunResult fromStandardInput(const std::vector<std::string>& program, const std::string& dir) {
    return runProgram(inShell("cat config | \"$@\" /dev/stdin", program), "", dir, 120);
}

// Standard input is the configuration file, named as /dev/stdin or by its own name.
RunResult onItsOwnFile(const std::vector<std::string>& program, const std::string& dir,
                       const std::string& name) {
    return runProgram(inShell("exec \"$@\" " + name + " < config", program), "", dir, 120);
}

// Linux text as it is, a Windows program's text with its CRLF line ends as LF.
std::string asLinuxText(const std::vector<std::string>& program, const std::string& out) {
    return isWindowsCommand(program) ? fromWindowsText(out, nullptr) : out;
}

void expectSameRun(const RunResult& run, const RunResult& byName) {
    ASSERT_FALSE(run.timedOut) << wineErrors(run);
    EXPECT_EQ(run.status, byName.status) << "ended by signal " << run.signal << wineErrors(run);
    EXPECT_EQ(maskTimes(run.out), maskTimes(byName.out)) << wineErrors(run);
}

class ConfigPipe : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = makeTempDir("quelm-pipe-");
        ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    }
    void TearDown() override {
        std::remove((dir_ + "/fifo").c_str());
        std::remove((dir_ + "/config").c_str());
        rmdir(dir_.c_str());
    }
    std::string dir_;
};

TEST_F(ConfigPipe, ReadsAsTheSameFileReadByItsName) {
    const std::string example = readFile(std::string(QUELM_SOURCE_DIR) + "/examples/quelm.in");
    ASSERT_FALSE(example.empty());
    std::string afterEnd;
    while (afterEnd.size() < 300000) afterEnd += "threads 3\n";
    struct Case {
        const char* name;
        std::string config;
        std::string input;
        int status;
        const char* begins;  // the first lines, read by name
    } cases[] = {
        {"the example", example, "threads 3\nq\n", 0,
         "Role                   : MO\nLevel                  : 120\n"},
        {"an empty NPC section", kUser + "NPC ENDNPC\n", "threads 3\nq\n", 0,
         "Role                   : MO\nLevel                  : 10\n"},
        {"a configuration error", kUser + "NPC\nMU 10 1\nMU_SHANG 10 5\nENDNPC\n", "q\n", 255,
         "Error reading NPC enemy data\n"},
        {"the end inside a record", kUser + "PC\nLIN_x 30 0 1 0 20 20", "q\n", 255,
         "Error reading PC enemy data\n"},
        {"a byte-order mark", "\xEF\xBB\xBF" + example, "q\n", 0,
         "Role                   : MO\nLevel                  : 120\n"},
        // The rest of the pipe is the configuration's too: none of it is read as commands.
        {"much text after END", example + afterEnd, "q\n", 0,
         "Role                   : MO\nLevel                  : 120\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(dir_ + "/config", c.config));
        for (const std::vector<std::string>& program : allCommands()) {
            SCOPED_TRACE(program.back());
            const RunResult named = byName(program, dir_, c.input);
            ASSERT_FALSE(named.timedOut) << wineErrors(named);
            EXPECT_EQ(named.status, c.status) << wineErrors(named);
            EXPECT_EQ(asLinuxText(program, named.out).compare(0, strlen(c.begins), c.begins), 0)
                << named.out.substr(0, 200) << wineErrors(named);
            SCOPED_TRACE("from a FIFO");
            expectSameRun(fromFifo(program, dir_, c.input), named);
        }
        for (const std::vector<std::string>& program : linuxCommands()) {
            SCOPED_TRACE(program.back() + " from /dev/stdin");
            const RunResult named = byName(program, dir_, "");
            expectSameRun(fromStandardInput(program, dir_), named);
            for (const char* name : {"/dev/stdin", "config"}) {
                SCOPED_TRACE(std::string("standard input is the file itself, named ") + name);
                expectSameRun(onItsOwnFile(program, dir_, name), named);
            }
        }
    }
}

// A file that cannot be read is refused with a line that says so, not read as if it ended there. Linux
// gives EIO for the first byte of /proc/self/mem, where no memory is mapped; under wine too.
TEST_F(ConfigPipe, AFileThatCannotBeReadIsRefused) {
    for (const std::vector<std::string>& program : allCommands()) {
        SCOPED_TRACE(program.back());
        std::vector<std::string> argv = program;
        argv.push_back("/proc/self/mem");
        const RunResult run = runProgram(argv, "q\n", dir_, 120);
        ASSERT_FALSE(run.timedOut) << wineErrors(run);
        EXPECT_EQ(run.status, 255) << wineErrors(run);
        EXPECT_EQ(asLinuxText(program, run.out), "Cannot read config file /proc/self/mem\n")
            << wineErrors(run);
    }
}

// A source that never ends fails at its first token as a file does; nothing waits for its end.
TEST_F(ConfigPipe, EndlessSourcesFailAtOnce) {
    for (const std::vector<std::string>& program : linuxCommands()) {
        SCOPED_TRACE(program.back());
        std::vector<std::string> zero = program;
        zero.push_back("/dev/zero");
        for (const std::vector<std::string>& argv : {zero, inShell("yes | \"$@\" /dev/stdin", program)}) {
            const RunResult run = runProgram(argv, "", dir_, 30);
            ASSERT_FALSE(run.timedOut);
            EXPECT_EQ(run.status, 255);
            EXPECT_EQ(run.out, "Error reading aura data\n");
        }
    }
}

}  // namespace
