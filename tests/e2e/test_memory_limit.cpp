// Memory too small for a search: the search says so in one line and the session goes on as before.
// quelm runs under an address-space limit; quelm32 under its emulator gets a small address space of
// its own, or the same limit when it runs natively. In each session (tests/e2e/limits) a search is
// refused, a battle is fought and a search with 5 seeds runs. In "seed-list" the 100 million seeds
// asked of a space of 151 million builds do not fit; in "search" the 6 million seeds of the whole
// space fit, and the scores and the look-up table of the search beside them do not.
#include <gtest/gtest.h>

#include <regex>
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
    static const std::regex timeUsed("Time used: [0-9]+\\.[0-9]+s");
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
            EXPECT_EQ(std::regex_replace(run.out, timeUsed, "Time used: #s"), expected);
        }
    }
}

}  // namespace
