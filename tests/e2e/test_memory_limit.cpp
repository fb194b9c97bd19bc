// Memory too small for a search: the search says so in one line and the session goes on.
// quelm runs under an address-space limit; quelm32 under its emulator gets a small address space of
// its own, or the same limit when it runs natively. In each session (tests/e2e/limits) a search is
// refused, a battle is fought and a search with 5 seeds runs. In "seed-list" the 100 million seeds
// asked of a space of 151 million builds do not fit; in "search" the 6 million seeds of the whole
// space fit, and the scores and the look-up table of the search beside them do not.
// In "interrupted" the search just fits and its workers take what is left; an interruption ends
// them with the memory used up, and the session goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/process.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUELM_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUELM_SANITIZED 1
#endif
#endif

namespace {

struct LimitCase {
    const char* name;
    const char* limitKb;        // the address space of quelm, and of quelm32 run natively
    const char* emulatedSpace;  // the address space that the emulator gives quelm32
};

const LimitCase kCases[] = {
    // Room for the program and the index list, not for the table of drawn indexes beside it.
    {"seed-list", "1200000", "0x50000000"},
    // Room for the seed list and the list of indexes it is made from (about 170 MB), not for the
    // seed list with the search's tables (about 250 MB).
    {"search", "220000", "0x0E000000"},
};

std::vector<std::string> limited(const std::vector<std::string>& program, const char* limitKb) {
    std::vector<std::string> argv = {"/bin/sh", "-c", std::string("ulimit -v ") + limitKb + " && exec \"$@\"",
                                     "sh"};
    argv.insert(argv.end(), program.begin(), program.end());
    return argv;
}

TEST(MemoryLimit, SearchThatDoesNotFitIsRefusedInOneLine) {
#ifdef QUELM_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    for (const LimitCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string caseDir = std::string(QUELM_SOURCE_DIR) + "/tests/e2e/limits/" + c.name;
        std::vector<std::vector<std::string>> programs = {limited(quelmCommand(), c.limitKb)};
        std::vector<std::string> program32 = quelm32Command();
        if (program32.size() == 2) {
            program32.insert(program32.begin() + 1, {"-R", c.emulatedSpace});
            programs.push_back(program32);
        } else if (!program32.empty()) {
            programs.push_back(limited(program32, c.limitKb));
        }
        const std::string input = readFile(caseDir + "/input");
        const std::string expected = readFile(caseDir + "/expected");
        for (std::vector<std::string> argv : programs) {
            SCOPED_TRACE(argv.back());
            argv.push_back("config");
            const RunResult run = runProgram(argv, input, caseDir, 300);
            ASSERT_FALSE(run.timedOut);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(maskTimes(run.out), expected);
        }
    }
}

// The program in an address space of `limitKb`: under `ulimit -v`, after the further `limits`, or for
// quelm32 under its emulator in an emulated space of that size. `quiet` drops what the loader or the
// emulator says when the program cannot even start.
// The search of "interrupted" runs under `ulimit -s 64` too: every worker asks for a stack of 64 kB, so
// the 64 workers take up to 4 MB, as far as the limit lets them.
std::vector<std::string> inAddressSpace(std::vector<std::string> program, int limitKb, bool quiet,
                                        std::string limits = "") {
    if (program.size() == 2)
        program.insert(program.begin() + 1, {"-R", std::to_string(limitKb * 1024LL)});
    else
        limits += "ulimit -v " + std::to_string(limitKb) + " && ";
    std::vector<std::string> argv = {"/bin/sh", "-c",
                                     limits + (quiet ? "exec \"$@\" 2>/dev/null" : "exec \"$@\""), "sh"};
    argv.insert(argv.end(), program.begin(), program.end());
    return argv;
}

std::vector<std::string> smallStacks(const std::vector<std::string>& program, int limitKb, bool quiet) {
    return inAddressSpace(program, limitKb, quiet, "ulimit -s 64 && ");
}

// Runs the session and interrupts its first search `delayMs` after the seed count is printed.
RunResult runInterrupted(std::vector<std::string> argv, const std::string& input, const std::string& dir,
                         int delayMs) {
    argv.push_back("config");
    long long sendAt = -1;
    bool sent = false;
    return runProgram(argv, input, dir, 120, [&](const std::string& out) {
        if (sent) return 0;
        if (sendAt < 0 && out.find("Attribute seed count = ") != std::string::npos)
            sendAt = nowMs() + delayMs;
        if (sendAt < 0 || nowMs() < sendAt) return 0;
        sent = true;
        return SIGINT;
    });
}

// The smallest limit, to 64 kB, at which `fits` holds, sought up from `low`, at which it does not,
// trying `high` first and doubling it; 0 when it does not hold up to 1 GB either. It depends on the
// system's libraries, so the tests seek it.
int smallestLimit(const std::function<bool(int)>& fits, int low, int high) {
    while (!fits(high)) {
        low = high;
        high *= 2;
        if (high > (1 << 20)) return 0;
    }
    while (high - low > 64) {
        const int middle = (low + high) / 2;
        (fits(middle) ? high : low) = middle;
    }
    return high;
}

// True when the search gets past its tables under the limit: neither the seed list nor the search is
// refused. The search is interrupted as soon as it begins.
bool searchFits(const std::vector<std::string>& program, const std::string& dir, int limitKb) {
    const RunResult run = runInterrupted(smallStacks(program, limitKb, true), "anpc\nq\n", dir, 0);
    return run.out.find("Attribute seed count = ") != std::string::npos &&
           run.out.find("does not fit in memory") == std::string::npos;
}

TEST(MemoryLimit, WorkersThatTookTheLastMemoryEndWhenTheSearchIsInterrupted) {
#ifdef QUELM_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    const std::string dir = std::string(QUELM_SOURCE_DIR) + "/tests/e2e/limits/interrupted";
    const std::vector<std::vector<std::string>> programs = linuxCommands();
    const std::string input = readFile(dir + "/input");
    const std::string expected = readFile(dir + "/expected");
    for (const std::vector<std::string>& program : programs) {
        SCOPED_TRACE(program.back());
        // The smallest limit the search fits in.
        const int low = 4096;
        ASSERT_FALSE(searchFits(program, dir, low));
        const int high = smallestLimit([&](int kb) { return searchFits(program, dir, kb); }, low, 65536);
        ASSERT_GT(high, 0);
        // 2 MB more: some 30 workers start, and the last of them leaves less than a stack free.
        const RunResult run = runInterrupted(smallStacks(program, high + 2048, false), input, dir, 1000);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, 0);
        // The interrupted search prints the best seed so far, then the next search runs.
        const size_t interrupted = run.out.find("Calculation Interrupted\nAttribute Result:\n");
        ASSERT_NE(interrupted, std::string::npos);
        const size_t next = run.out.rfind("Number of threads", run.out.find("Attribute seed max: 5\n"));
        ASSERT_NE(next, std::string::npos);
        ASSERT_GT(next, interrupted);
        EXPECT_EQ(maskTimes(run.out.substr(next)), expected);
    }
}

// ---------------------------------------------------------------------------------------------
// rank and start-up. The example's user against 3000 PCs: start-up takes a few MB for the records,
// rank some 40 MB more for its five million pairs. The limits where each just fails are sought.

constexpr int kManyPcs = 3000;

// The example's user and `count` PCs of every role, a quarter of them attacking only and a quarter
// defending only.
std::string manyPcsConfig(int count) {
    static const char* const roles[] = {"MO",   "LIN", "AI", "MENG", "WEI", "YI",
                                        "MING", "MIN", "WU", "XI",   "XIA"};
    std::string text =
        "160\nMO 120 500 3 5\n20 40 180 50 40 40\nSTAFF 120 100 110 90 100 1\n"
        "BRACELET 100 100 100 100 100 0\nNONE\nSCARF 80 100 100 100 100 0\n2 SHI MO\nPC\n";
    for (int i = 0; i < count; ++i) {
        text += i % 4 == 1 ? "ATK " : i % 4 == 2 ? "DEF " : "";
        text += std::string(roles[i % 11]) + "_p" + std::to_string(i) + " 110 400 3 3\n";
        text +=
            "30 30 30 150 50 56\nSWORD 100 100 100 100 100 0\nNONE\nPLATE 100 100 100 100 100 0\nNONE\n1 "
            "DUN\n";
    }
    return text + "ENDPC\nEND\n";
}

RunResult runConfig(std::vector<std::string> argv, const std::string& input, const std::string& dir,
                    const SignalWatch& watch = nullptr) {
    argv.push_back("config");
    return runProgram(argv, input, dir, 120, watch);
}

// Start-up fits: the statistics and the version are printed and "q" ends the session.
bool startsUp(const std::vector<std::string>& program, const std::string& dir, int limitKb) {
    const RunResult run = runConfig(inAddressSpace(program, limitKb, true), "q\n", dir);
    return run.status == 0 && run.out.find("Version") != std::string::npos;
}

// rank's pairs fit: its progress line starts. The session is ended there.
bool rankFits(const std::vector<std::string>& program, const std::string& dir, int limitKb) {
    bool started = false;
    runConfig(inAddressSpace(program, limitKb, true), "verbose 1\nrank\nq\n", dir,
              [&](const std::string& out) {
                  if (started || out.find("\rProgress: ") == std::string::npos) return 0;
                  started = true;
                  return SIGKILL;
              });
    return started;
}

TEST(MemoryLimit, RankingThatDoesNotFitIsRefusedInOneLine) {
#ifdef QUELM_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    const std::string limits = std::string(QUELM_SOURCE_DIR) + "/tests/e2e/limits/rank";
    const std::string dir = makeTempDir("quelm-rank-limit-");
    ASSERT_TRUE(writeFile(dir + "/config", manyPcsConfig(kManyPcs)));
    const std::string input = readFile(limits + "/input");
    const std::string expected = readFile(limits + "/expected");
    const std::string refusal = "The ranking of 3000 PCs does not fit in memory: try fewer PCs\n";
    const std::vector<std::vector<std::string>> programs = linuxCommands();
    for (const std::vector<std::string>& program : programs) {
        SCOPED_TRACE(program.back());
        const int start = smallestLimit([&](int kb) { return startsUp(program, dir, kb); }, 1024, 2048);
        ASSERT_GT(start, 0);
        const int pairs = smallestLimit([&](int kb) { return rankFits(program, dir, kb); }, start, 2 * start);
        ASSERT_GT(pairs, start + 8192) << "the pairs take some 40 MB";

        // Just below what the pairs need: the one line, then the next command, with the settings kept.
        const RunResult run = runConfig(inAddressSpace(program, pairs - 256, false), input, dir);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, 0);
        const size_t refused = run.out.find(refusal);
        ASSERT_NE(refused, std::string::npos)
            << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
        // From the menu before rank: nothing of a ranking is printed.
        const size_t menu = run.out.rfind("\nNumber of threads", refused);
        ASSERT_NE(menu, std::string::npos);
        EXPECT_EQ(run.out.substr(menu), expected);

        // Just below what start-up needs, where the program gets that far: one line, and the status
        // of a configuration error. Under the emulator the loader needs more than the records do.
        if (program.size() == 2) continue;
        const RunResult early = runConfig(inAddressSpace(program, start - 256, false), input, dir);
        EXPECT_EQ(early.signal, 0);
        EXPECT_EQ(early.status, 255);
        EXPECT_EQ(early.out, "The configuration does not fit in memory: try fewer NPCs, PCs or gears\n");
    }
    std::remove((dir + "/config").c_str());
    rmdir(dir.c_str());
}

// Below what start-up needs, down to where the loader itself gives up: every limit ends with the one
// line and the status of a configuration error, never with an abort, once the loader has got the
// program going. The program takes no memory of its own before it can say so.
TEST(MemoryLimit, EveryLimitTheLoaderSurvivesEndsInTheStartUpLine) {
#ifdef QUELM_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    const std::string dir = std::string(QUELM_SOURCE_DIR) + "/examples";
    const std::string refusal = "The configuration does not fit in memory: try fewer NPCs, PCs or gears\n";
    for (const std::vector<std::string>& program : linuxCommands()) {
        // Under the emulator the loader needs more than start-up does.
        if (program.size() == 2) continue;
        SCOPED_TRACE(program.back());
        auto run = [&](int kb) {
            std::vector<std::string> argv = inAddressSpace(program, kb, true);
            argv.push_back("quelm.in");
            return runProgram(argv, "q\n", dir, 60);
        };
        const int start = smallestLimit([&](int kb) { return run(kb).status == 0; }, 1024, 4096);
        ASSERT_GT(start, 0);
        // Up from well below: first the loader's failures, then the program's own line, then start-up.
        bool loading = true;
        int loaderFailed = 0;
        int refused = 0;
        for (int kb = start - 1024; kb < start; kb += 4) {
            SCOPED_TRACE(kb);
            const RunResult r = run(kb);
            ASSERT_FALSE(r.timedOut);
            // The loader says why with status 127; the 32-bit one may crash instead.
            const bool loaderFailure = r.out.empty() && (r.status == 127 || r.signal == SIGSEGV);
            if (loading && loaderFailure) {
                ++loaderFailed;
                continue;
            }
            loading = false;
            EXPECT_EQ(r.signal, 0);
            if (r.status == 0) continue;  // a limit just below the one sought, to 64 kB
            EXPECT_EQ(r.status, 255);
            EXPECT_EQ(r.out, refusal);
            ++refused;
        }
        EXPECT_GT(loaderFailed, 0);
        EXPECT_GT(refused, 0);
    }
}

}  // namespace
