// Every directory under tests/e2e/cases is one session of the real program:
//   config    the configuration file, passed as the first argument (absent: no argument)
//   input     standard input (absent: empty)
//   expected  the exact standard output
//   status    the exit status (absent: 0)
// quelm, quelm32 and, where they run, quelm.exe and quelm32.exe under wine must print exactly the
// expected bytes (the Windows programs with CRLF line ends, compared as LF). "Time used: <seconds>s" is
// compared as "Time used: #s", the one figure that depends on the machine.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

const std::string kCasesDir = std::string(QUELM_SOURCE_DIR) + "/tests/e2e/cases";

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(kCasesDir.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name[0] != '.' && fileExists(kCasesDir + "/" + name + "/expected")) names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) names.push_back("(none)");
    return names;
}

class Session : public ::testing::TestWithParam<std::string> {};

TEST_P(Session, PrintsExactlyTheExpectedOutput) {
    if (GetParam() == "(none)") GTEST_SKIP() << "no cases";
    const std::string dir = kCasesDir + "/" + GetParam();
    const std::string input = readFile(dir + "/input");
    const std::string expected = readFile(dir + "/expected");
    const int status = fileExists(dir + "/status") ? std::stoi(readFile(dir + "/status")) : 0;
    const std::vector<std::vector<std::string>> programs = allCommands();
    for (std::vector<std::string> argv : programs) {
        SCOPED_TRACE(argv.back());
        const bool windows = isWindowsCommand(argv);
        if (fileExists(dir + "/config")) argv.push_back("config");
        RunResult run = runProgram(argv, input, dir, 300);
        ASSERT_FALSE(run.timedOut) << wineErrors(run);
        EXPECT_EQ(run.status, status) << "ended by signal " << run.signal << wineErrors(run);
        if (windows) {
            bool allCrlf = false;
            run.out = fromWindowsText(run.out, &allCrlf);
            EXPECT_TRUE(allCrlf) << "a line ends without CR";
        }
        EXPECT_EQ(maskTimes(run.out), expected) << wineErrors(run);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Session, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
