// Interrupting a running search of quelm and quelm32: at every moment it prints "Calculation
// Interrupted", then the best build found so far or "No Result", and goes back to the menu.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

struct Session {
    std::string out;
    int status = -1;  // exit status, -1 when killed
    bool timedOut = false;
    std::string err;  // wine's standard error, for the Windows programs
    bool sent = false;
    std::string outWhenSent;
    long long answeredMs = -1;  // from the signal to "Calculation Interrupted"; -1 when never seen
};

// Runs quelm (or the program `command` starts) on the configuration with the input; once `ready` holds
// for the output so far, it waits `delayMs` and sends the signal, once.
Session runAndInterrupt(const std::string& config, const std::string& input,
                        const std::function<bool(const std::string&)>& ready, int delayMs, int sig,
                        std::vector<std::string> command) {
    Session s;
    long long sendAt = -1;
    long long sentAt = -1;
    command.push_back(config);
    const RunResult run = runProgram(command, input, "", 300, [&](const std::string& out) {
        const long long now = nowMs();
        if (s.sent) {
            if (s.answeredMs < 0 && out.find("Calculation Interrupted") != std::string::npos)
                s.answeredMs = now - sentAt;
            return 0;
        }
        if (sendAt < 0 && ready(out)) sendAt = now + delayMs;
        if (sendAt < 0 || now < sendAt) return 0;
        s.sent = true;
        sentAt = now;
        s.outWhenSent = out;
        return sig;
    });
    s.out = run.out;
    s.status = run.status;
    s.timedOut = run.timedOut;
    s.err = run.err;
    return s;
}

// quelm, and quelm32 where the kernel runs it. Under qemu-i386 (7.2 here), where the kernel runs no
// 32-bit code, quelm32 is interrupted only before its first thread exists (`beforeThreads`): there, a
// thread that returns from a signal handler goes on with the thread-local storage of the thread created
// last. Once that thread has ended and glibc has unmapped its stack (with five threads or more, more
// stacks than glibc keeps for reuse), the emulator stops with "qemu: uncaught target signal 11". A plain
// program (a handler that sets an atomic flag, five or more detached threads) fails the same way under
// qemu-i386, with the signal blocked in its threads or not, and never natively or under qemu-x86_64.
std::vector<std::vector<std::string>> programs(bool beforeThreads = false) {
    std::vector<std::vector<std::string>> list = linuxCommands();
    if (quelm32Command().size() == 2 && !beforeThreads) list.pop_back();
    return list;
}

// A MO with 246 free points, four empty slots with 20 candidates each and three free aura slots: a
// space of 484323840000 builds, against one NPC that the best builds beat about a third of the time.
std::string writeConfig() {
    std::string text = "400\nMO 100 100 3 0\n10 10 10 10 10 10\nNONE\nNONE\nNONE\nNONE\n0\n";
    text += "NPC\nMU2 40 0\nENDNPC\nGEAR\n";
    for (int level = 1; level <= 20; ++level)
        for (const char* type : {"SWORD", "BOW", "GLOVES", "PLATE", "SCARF"})
            text += std::string(type) + " " + std::to_string(level) + " 100 100 100 100 0\n";
    text += "ENDGEAR\nTESTS 20000\nEND\n";
    char path[] = "/tmp/quelm-interrupt-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) path[0] = '\0';
    close(fd);
    return path;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The progress of the last progress line, in percent; -1 when there is none.
double lastProgress(const std::string& out) {
    const size_t at = out.rfind("\rProgress: ");
    if (at == std::string::npos) return -1;
    return atof(out.c_str() + at + 11);
}

const char* const kMenuEnd = "<enemy> := NPC <n> | PC <n> | PC <alias> | <NPCType> <Level> <PrefixCount>\n";

// What the interrupted search printed after its time, up to the menu that follows.
std::string afterSearch(const std::string& out) {
    const size_t time = out.find("\rTime used: ");
    if (time == std::string::npos) return "";
    const size_t begin = out.find('\n', time) + 1;
    return out.substr(begin, out.find("\nNumber of threads", begin) - begin);
}

class Interrupt : public ::testing::Test {
  protected:
    static std::string config;
    static void SetUpTestSuite() { config = writeConfig(); }
    static void TearDownTestSuite() { unlink(config.c_str()); }

    // The interrupted session goes on: a small search afterwards runs to its end undisturbed.
    static constexpr const char* kAfter = "tests 5\nseedmax 10\nanpc\nq\n";

    void expectBackAtTheMenu(const Session& s) {
        ASSERT_FALSE(s.timedOut) << s.err;
        EXPECT_TRUE(s.sent);
        EXPECT_EQ(s.status, 0) << s.err;
        EXPECT_EQ(count(s.out, "Calculation Interrupted\n"), 1);
        const size_t last = s.out.rfind("Attribute Result:\n");
        ASSERT_NE(last, std::string::npos);
        EXPECT_GT(last, s.out.find("Calculation Interrupted\n"));
        EXPECT_NE(s.out.find("Average Win Rate : ", last), std::string::npos);
        EXPECT_EQ(s.out.substr(s.out.size() - strlen(kMenuEnd)), kMenuEnd);
    }
};

std::string Interrupt::config;

TEST_F(Interrupt, WhileTheSeedListIsBuiltNothingIsEvaluated) {
    ASSERT_FALSE(config.empty());
    // Sampling three million seeds takes a few seconds; the signal comes just after "anpc" began.
    const std::string input = std::string("seedmax 3000000\nverbose 1\nanpc\n") + kAfter;
    // No thread exists yet when the signal comes: qemu-i386 takes it as the kernel does.
    for (const std::vector<std::string>& program : programs(true)) {
        SCOPED_TRACE(program.back());
        Session s = runAndInterrupt(
            config, input, [](const std::string& out) { return count(out, kMenuEnd) == 3; }, 150, SIGINT,
            program);
        EXPECT_EQ(s.outWhenSent.find("Attribute seed count"), std::string::npos);
        EXPECT_EQ(afterSearch(s.out), "Calculation Interrupted\nNo Result\n");
        expectBackAtTheMenu(s);
    }
}

TEST_F(Interrupt, InTheSeedStageTheBestSeedSoFarIsPrinted) {
    ASSERT_FALSE(config.empty());
    // 20000 seeds of 20000 battles each: the driver keeps the task queue full for minutes.
    const std::string input = std::string("seedmax 20000\nverbose 1\nanpc\n") + kAfter;
    for (const std::vector<std::string>& program : programs()) {
        for (int sig : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(program.back() + " signal " + std::to_string(sig));
            Session s = runAndInterrupt(
                config, input,
                [](const std::string& out) { return out.find(" Best result: ") != std::string::npos; }, 0,
                sig, program);
            // The seeds weigh 20000 / (20000 + 1000 x 8 stages) of the progress line.
            EXPECT_LT(lastProgress(s.outWhenSent), 100.0 * 20000 / 28000);
            EXPECT_EQ(afterSearch(s.out).rfind("Calculation Interrupted\nAttribute Result:\n", 0), 0u);
            expectBackAtTheMenu(s);
        }
    }
}

TEST_F(Interrupt, InALaterStageTheBestBuildSoFarIsPrinted) {
    ASSERT_FALSE(config.empty());
    // 40 seeds weigh 40 / 8040 = 0.50% of the line; past 1% the neighbourhoods are being evaluated.
    const std::string input = std::string("seedmax 40\nverbose 1\nanpc\n") + kAfter;
    for (const std::vector<std::string>& program : programs()) {
        SCOPED_TRACE(program.back());
        Session s = runAndInterrupt(
            config, input, [](const std::string& out) { return lastProgress(out) >= 1.0; }, 0, SIGINT,
            program);
        EXPECT_GE(lastProgress(s.outWhenSent), 1.0);
        EXPECT_EQ(afterSearch(s.out).rfind("Calculation Interrupted\nAttribute Result:\n", 0), 0u);
        expectBackAtTheMenu(s);
    }
}

// With `seedmax` at most 1000 the whole seed pass is queued at once and the driver waits for it to run
// out: a Ctrl-C then drops what is still queued, so the seeds not yet taken are never evaluated.
TEST(InterruptDrain, WhileThePassRunsOutTheAnswerComesAtOnce) {
    const std::string example = std::string(QUELM_SOURCE_DIR) + "/examples/quelm.in";
    // 500 seeds of about 40 ms each on one worker: the pass would take some 20 s to run out.
    const std::string input =
        "threads 1\ntests 200\nseedmax 500\nal C 10 10 10 10 10 10\n"
        "tests 5\nseedmax 10\nanpc\nq\n";
    for (const std::vector<std::string>& program : programs()) {
        SCOPED_TRACE(program.back());
        Session s = runAndInterrupt(
            example, input,
            [](const std::string& out) {
                return out.find("Attribute seed count reduced to 500") != std::string::npos;
            },
            1000, SIGINT, program);
        ASSERT_FALSE(s.timedOut);
        ASSERT_TRUE(s.sent);
        EXPECT_EQ(s.status, 0);
        // Only the builds already taken are finished; a loaded machine gets some leeway.
        ASSERT_GE(s.answeredMs, 0);
        EXPECT_LT(s.answeredMs, 3000);
        EXPECT_EQ(count(s.out, "Calculation Interrupted\n"), 1);
        const std::string after = afterSearch(s.out);
        EXPECT_EQ(after.rfind("Calculation Interrupted\n", 0), 0u) << after;
        // The session goes on: the following search runs to its end.
        const size_t last = s.out.rfind("Attribute Result:\n");
        ASSERT_NE(last, std::string::npos);
        EXPECT_GT(last, s.out.find("Calculation Interrupted\n"));
        EXPECT_NE(s.out.find("Average Win Rate : ", last), std::string::npos);
        EXPECT_EQ(s.out.substr(s.out.size() - strlen(kMenuEnd)), kMenuEnd);
    }
}

// A session started with the signal ignored, as a script's background job is, keeps it ignored: the
// signal neither interrupts a search nor ends the session after one. Otherwise it interrupts the
// search, and afterwards ends the session as it would have before the search.
TEST_F(Interrupt, AnIgnoredSignalStaysIgnoredThroughASearch) {
    ASSERT_FALSE(config.empty());
    // A search of a few seconds, then a win-rate estimate of a second or more, during which the second
    // signal comes: the test sees its line within milliseconds.
    const std::string input = "tests 2000\nseedmax 100\nverbose 1\nanpc\ntests 2000000\nb NPC 0\nq\n";
    struct Case {
        const char* name;
        int sig;
        bool ignored;
    };
    const Case cases[] = {
        {"SIGINT ignored", SIGINT, true},
        {"SIGTERM ignored", SIGTERM, true},
        {"SIGINT handled", SIGINT, false},
    };
    for (const std::vector<std::string>& program : programs()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(program.back() + " " + c.name);
            std::vector<std::string> argv = {
                "/bin/sh", "-c", std::string(c.ignored ? "trap '' INT TERM && " : "") + "exec \"$@\"", "sh"};
            argv.insert(argv.end(), program.begin(), program.end());
            argv.push_back(config);
            // The first signal once the search has scored a build, the second once its result has been
            // printed, while "b" runs.
            int sent = 0;
            const RunResult run = runProgram(argv, input, "", 300, [&](const std::string& out) {
                if (sent == 0) {
                    if (out.find(" Best result: ") == std::string::npos) return 0;
                } else if (sent == 1) {
                    if (out.find("Average Win Rate : ") == std::string::npos) return 0;
                } else {
                    return 0;
                }
                ++sent;
                return c.sig;
            });
            ASSERT_FALSE(run.timedOut);
            EXPECT_EQ(sent, 2);
            if (c.ignored) {
                EXPECT_EQ(run.signal, 0);
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(count(run.out, "Calculation Interrupted"), 0);
                EXPECT_EQ(count(run.out, "Attribute Result:\n"), 1);
                EXPECT_EQ(count(run.out, "\nWin Rate : "), 1);  // "b" ran to its end
                EXPECT_EQ(run.out.substr(run.out.size() - strlen(kMenuEnd)), kMenuEnd);
            } else {
                EXPECT_EQ(count(run.out, "Calculation Interrupted\n"), 1);
                EXPECT_EQ(run.signal, c.sig);
            }
        }
    }
}

// Windows raises SIGINT on Ctrl-C; quelm.exe and quelm32.exe under wine take it as quelm does. The
// signal goes to the process that wine's loader became, so each program runs under its own loader.
TEST_F(Interrupt, TheWindowsProgramsPrintTheBestSeedSoFar) {
    if (quelmWindowsCommand().empty()) GTEST_SKIP() << "quelm.exe is not built";
    ASSERT_FALSE(config.empty());
    std::vector<std::vector<std::string>> windowsPrograms = {quelmWindowsCommand()};
    if (!quelm32WindowsCommand().empty()) windowsPrograms.push_back(quelm32WindowsCommand());
    for (const std::vector<std::string>& program : windowsPrograms) {
        SCOPED_TRACE(program.back());
        const std::string input = std::string("seedmax 20000\nverbose 1\nanpc\n") + kAfter;
        Session s = runAndInterrupt(
            config, input,
            [](const std::string& out) { return out.find(" Best result: ") != std::string::npos; }, 0, SIGINT,
            program);
        s.out = fromWindowsText(s.out, nullptr);
        EXPECT_EQ(afterSearch(s.out).rfind("Calculation Interrupted\nAttribute Result:\n", 0), 0u) << s.err;
        expectBackAtTheMenu(s);
    }
}

}  // namespace
