#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/command_line.h"
#include "console/search_commands.h"
#include "tests/analysis/level_fixture.h"
#include "tests/support/capture.h"

namespace {

// Runs "al" with the arguments after the command word.
std::string runAl(const char* arguments) {
    static char line[256];
    snprintf(line, sizeof line, "al %s", arguments);
    firstToken(line);
    return captureStdout(cmdAl);
}

TEST_F(LevelEvalTest, RejectsEveryBadArgumentBeforeSearching) {
    const char* const bad[] = {
        "",
        "s 1 1 1 1 1 1",     // rank words are upper case
        "D 1 1 1 1 1 1",     // not a rank
        "CCCC 1 1 1 1 1 1",  // not a rank
        "C 1 1 1 1 1",       // five levels
        "C 0 1 1 1 1 1",     // below 1
        "C 1 1 1 1 1 4001",  // above 4000
        "C 1 1 -1 1 1 1",    // below 1
        "C 1 1 x 1 1 1",     // not a number
        "C 1 1 1 1 1 x1",    // not a number
        "SSS 99999999999 1 1 1 1 1",
    };
    useStat(alwaysLoses());
    for (const char* args : bad) {
        SCOPED_TRACE(args);
        EXPECT_EQ(runAl(args), "Invalid parameters\n");
        EXPECT_TRUE(attrSeed.empty());  // no search has begun
    }
}

TEST_F(LevelEvalTest, ALevelTakesTheLeadingDigitsOfItsToken) {
    useStat(alwaysLoses());
    // A small search: 2 free points on a grid of 1 and five single auras.
    totalAttr = 8;
    for (int& m : maxAttr) m = 3;
    auraMax = 0;
    std::string out = runAl("C 12x 1 +1 1 4000 0001 and more");
    EXPECT_EQ(out.find("Invalid parameters"), std::string::npos);
    EXPECT_NE(out.find("Attribute Result:\n"), std::string::npos);
    EXPECT_NE(out.find("\nNo Profit\n"), std::string::npos);
}

}  // namespace
