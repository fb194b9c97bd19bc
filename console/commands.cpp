/*
 * Runs the interactive loop. It prints the settings and the help, reads a line from standard
 * input, matches its first token against kCommands and runs that handler. Handlers take their
 * arguments through nextToken. The setting handlers store values through the setters, which can
 * refuse them; every refusal prints one message.
 */
#include "console/commands.h"

#include <cstdio>
#include <cstring>

#include "analysis/seeds.h"
#include "console/battle_commands.h"
#include "console/command_line.h"
#include "console/output_check.h"
#include "console/search_commands.h"
#include "console/settings.h"
#include "engine/number_text.h"
#include "engine/tables.h"

// Each group of digits is shown only while something non-zero remains after it. For 506: "0", then
// 506 % 1000 gives ".5", 506 % 100 = 6 gives ".0", and 6 gives ".6", so 0.5.0.6. For 1200 the
// result is "1.2".
std::string formatVersion(int v) {
    std::string text = std::to_string(v / 1000);
    // Each further digit is shown only while something non-zero remains after it.
    if (v % 1000 != 0) {
        text += "." + std::to_string(v % 1000 / 100);
        if (v % 100 != 0) {
            text += "." + std::to_string(v % 100 / 10);
            if (v % 10 != 0) text += "." + std::to_string(v % 10);
        }
    }
    return text;
}

namespace {

void printMenu() {
    printf("\n");
    printf("Number of threads for calculation: %d\n", numThreads);
    // A non-zero CI threshold replaces the test count on this line; ciTest is a fraction, printed
    // times 100 as a percent.
    if (ciTest != 0)
        printf("CI threshold for win rate calculation: %lf%%\n", ciTest * 100);
    else
        printf("Number of tests for win rate calculation: %d\n", numTests);
    printf("Start level for al calculation: %d\n", startLevel);
    printf("Reduce rate of skill/critical: %d/%d\n", reduceRateA, reduceRateB);
    printf("PC opponent weight: %d-%d\n", pcWeightA, pcWeightB);
    printf("Attribute seed max: %d\n", attrSeedMax);
    // Any defMode other than 0 or 1 is shown as MIXED.
    printf("Defender mode: %s\n", defMode == 0 ? "OFF" : defMode == 1 ? "ON" : "MIXED");
    printf("Verbose mode: %s\n", verbose ? "ON" : "OFF");
    static const char* const help[] = {
        "t <enemy> : Show details of single battle with <enemy>",
        "ti <enemy> : Same as t, but user can control SKL/CRT in each round",
        "b <enemy> : Calculate average win rate for <enemy>",
        "vt|vti|vb <enemy1> <enemy2> :",
        "    Calculate win rate or single battle between 2 enemies",
        "bnpc : Calculate win rate for all NPC in config file",
        "bpc : Calculate win rate for all PC in config file",
        "anpc : Calculate attributes for all NPC in config file",
        "apc : Calculate attributes for all PC in config file",
        "al <Rank> <MU2> <ZHU2> <DENG2> <SHOU2> <YU2> <HAO2>:",
        "    Calculate best profit for given NPC base level",
        "rank : Calculate VS rank of all PC data and myself",
        "threads <n> : Set number of threads for calculation",
        "tests <n> : Set number of tests for win rate calculation",
        "citest <x> : Set CI threshold for win rate calculation",
        "startlevel <n> : Set start level for al calculation",
        "reducerate <a> <b> : Set reduce rate to a/b",
        "pcweight <a> <b> : Set weight range of PC opponents",
        "seedmax <n> : Set max number of attribute seeds",
        "defender [0|1|2] : Set defender mode for PvP calculation",
        "verbose [0|1] : Set verbose mode for attribute calculation",
        "q : quit",
        "<enemy> := NPC <n> | PC <n> | PC <alias> | <NPCType> <Level> <PrefixCount>",
    };
    for (const char* line : help) printf("%s\n", line);
}

void invalidParameter() {
    printf("Invalid parameter\n");
}

void tooManyThreads() {
    printf("Too many threads\n");
}

// The next token stored into the setting; false (nothing changed) when it is missing, unreadable or
// refused.
bool setFromArg(const IntSetting& setting) {
    int v;
    // A missing token fails in parseIntArg, so setInt is not called and the setting keeps its
    // value.
    return parseIntArg(nextToken(), v) && setInt(setting, v);
}

// The next two tokens stored into a pair of settings, both or neither.
bool setPairFromArgs(bool (*set)(int, int)) {
    int a, b;
    return parseIntArg(nextToken(), a) && parseIntArg(nextToken(), b) && set(a, b);
}

// Too many threads has a message of its own, also for a number beyond the int range.
void cmdThreads() {
    const char* token = nextToken();
    int n = 0;
    // A number beyond the int range is reported as too many threads, not as an invalid parameter.
    const IntScan read = token != nullptr ? scanTextInt(token, n) : IntScan::NoNumber;
    if (read == IntScan::TooLarge) return tooManyThreads();
    // A value below the lower bound is an invalid parameter, so a number that fits and is still
    // refused by setInt is reported as too many threads.
    if (read != IntScan::Fits || n < kNumThreads.lo) return invalidParameter();
    if (!setInt(kNumThreads, n)) tooManyThreads();
}

void cmdTests() {
    if (!setFromArg(kNumTests)) invalidParameter();
}

void cmdCiTest() {
    double x;
    if (!parseDoubleArg(nextToken(), x) || !setCiTest(x)) invalidParameter();
}

void cmdStartLevel() {
    if (!setFromArg(kStartLevel)) invalidParameter();
}

void cmdReduceRate() {
    if (!setPairFromArgs(setReduceRate)) invalidParameter();
}

void cmdPcWeight() {
    if (!setPairFromArgs(setPcWeight)) invalidParameter();
}

void cmdSeedMax() {
    if (!setFromArg(kAttrSeedMax)) return invalidParameter();
    // The next search builds its seed list anew, with the new maximum.
    attrSeed.clear();
    // shrink_to_fit also frees the memory of the old list, which was built for the old maximum.
    attrSeed.shrink_to_fit();
}

// Without an argument the modes take turns: OFF, ON, MIXED.
void cmdDefender() {
    const char* token = nextToken();
    if (token == nullptr) {
        // With kDefMode.hi at 2 the mode cycles 0, 1, 2, 0.
        defMode = (defMode + 1) % (kDefMode.hi + 1);
        return;
    }
    int m;
    if (!parseIntArg(token, m) || !setInt(kDefMode, m)) invalidParameter();
}

void cmdVerbose() {
    const char* token = nextToken();
    if (token == nullptr) {
        // Without an argument the mode is toggled.
        verbose = !verbose;
        return;
    }
    int v;
    if (!parseIntArg(token, v) || !setVerbose(v)) invalidParameter();
}

// One command word and its handler; the handler takes no parameters and reads its arguments from
// the current line.
struct Command {
    const char* word;
    void (*run)();
};

// "debug" is in the table but not in the help.
const Command kCommands[] = {
    {"t", [] { cmdSingleBattle(false); }},
    {"ti", [] { cmdSingleBattle(true); }},
    {"vt", [] { cmdVersusBattle(false); }},
    {"vti", [] { cmdVersusBattle(true); }},
    {"b", cmdB},
    {"vb", cmdVb},
    {"bnpc", cmdBnpc},
    {"bpc", cmdBpc},
    {"anpc", cmdAnpc},
    {"apc", cmdApc},
    {"rank", cmdRank},
    {"al", cmdAl},
    {"threads", cmdThreads},
    {"tests", cmdTests},
    {"citest", cmdCiTest},
    {"startlevel", cmdStartLevel},
    {"reducerate", cmdReduceRate},
    {"pcweight", cmdPcWeight},
    {"seedmax", cmdSeedMax},
    {"defender", cmdDefender},
    {"verbose", cmdVerbose},
    {"debug", [] { debug = !debug; }},
};

}  // namespace

int commandLoop() {
    for (;;) {
        printMenu();
        // Every command's output is followed by the menu, so this sees each write that failed.
        if (reportFailedOutput()) return 1;
        char* word;
        do {
            // A longer line is cut; its rest is read as the next line.
            if (fgets(buf, kBufSize, stdin) == nullptr) strcpy(buf, "q");
            // A blank line has no token and is read again without reprinting the menu.
            word = firstToken(buf);
        } while (word == nullptr);
        // "q" is checked before the table, so it has no entry there.
        if (strcmp(word, "q") == 0) return 0;
        const Command* command = nullptr;
        for (const Command& c : kCommands)
            if (strcmp(word, c.word) == 0) command = &c;
        if (command != nullptr)
            command->run();
        else
            printf("Invalid command : \"%s\"\n", word);
    }
}
