// A seed list too large for the memory at hand: the search says so in one line and the session goes
// on as before. quelm runs under an address-space limit; quelm32 under its emulator gets a small
// address space of its own, or the same limit when it runs natively. The session (tests/e2e/limits)
// asks for 100 million seeds of a space of 151 million builds, then fights a battle and searches
// again with 5 seeds.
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

const std::string kCaseDir = std::string(QUELM_SOURCE_DIR) + "/tests/e2e/limits/seed-list";

// 1.2 GB: room for the program and the index list, not for the table of drawn indexes beside it.
const char kLimitKb[] = "1200000";
const char kEmulatedSpace[] = "0x50000000";

std::vector<std::string> limited(const std::vector<std::string>& program) {
    std::vector<std::string> argv = {"/bin/sh", "-c",
                                     std::string("ulimit -v ") + kLimitKb + " && exec \"$@\"", "sh"};
    argv.insert(argv.end(), program.begin(), program.end());
    return argv;
}

TEST(MemoryLimit, SeedListThatDoesNotFitIsRefusedInOneLine) {
#ifdef QUELM_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    std::vector<std::vector<std::string>> programs = {limited(quelmCommand())};
    std::vector<std::string> program32 = quelm32Command();
    if (program32.size() == 2) {
        program32.insert(program32.begin() + 1, {"-R", kEmulatedSpace});
        programs.push_back(program32);
    } else if (!program32.empty()) {
        programs.push_back(limited(program32));
    }
    const std::string input = readFile(kCaseDir + "/input");
    const std::string expected = readFile(kCaseDir + "/expected");
    static const std::regex timeUsed("Time used: [0-9]+\\.[0-9]+s");
    for (std::vector<std::string> argv : programs) {
        SCOPED_TRACE(argv.back());
        argv.push_back("config");
        const RunResult run = runProgram(argv, input, kCaseDir, 300);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(std::regex_replace(run.out, timeUsed, "Time used: #s"), expected);
    }
}

}  // namespace
