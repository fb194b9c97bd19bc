// libFuzzer target for the console: any bytes as the standard input of a whole session (start-up on a
// small fixed configuration, then the command loop). Every command line and interactive token must be
// answered without a crash, a sanitizer report or a hang.
//
// The configuration keeps the heavy commands cheap: 10 battles per estimate, 20 seeds, two threads,
// the start level 85, and a user with too few free points for the search's neighbourhood stages. An
// input that would ask for more ("tests", "seedmax", "threads", "citest" or "startlevel" beyond the
// limits below), or that runs too many calculations, is skipped here; the program itself takes it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/seeds.h"
#include "console/command_line.h"
#include "console/config_reader.h"
#include "console/session.h"
#include "console/settings.h"

namespace {

const char kConfig[] =
    "40\n"
    "MIN 10 0 2 0 6 6 6 6 6 5 NONE NONE NONE NONE 0\n"
    "NPC\n"
    "MU_SHANG 20 2\n"
    "DENG 15 0\n"
    "HAO2 12 0\n"
    "LIU_01?012300???3030 25 1\n"
    "ENDNPC\n"
    "PC\n"
    "LIN_w 30 0 1 0 20 20 20 20 10 6 NONE NONE NONE NONE 0\n"
    "ATK XI_x 25 0 2 0 15 15 15 15 10 10 NONE GLOVES 20 100 100 100 100 1 NONE NONE 1 BI\n"
    "DEF WU_s G=100 STAT 300 200 50 0 0 0 0 0 20 100 20 100 20 2000 2 10 500 2 10 30 30 0 0 1 SHANG\n"
    "ENDPC\n"
    "GEAR\n"
    "SWORD 20 100 100 100 100 0\n"
    "WAND 20 120 80 100 100 1\n"
    "GLOVES 20 100 100 100 100 0\n"
    "RING 20 100 100 100 100 1\n"
    "PLATE 20 100 100 100 100 0\n"
    "SCARF 20 100 100 100 100 0\n"
    "ENDGEAR\n"
    "TESTS 10\n"
    "SEEDMAX 20\n"
    "THREADS 2\n"
    "STARTLEVEL 85\n";

// No line may reach the 9,999 characters at which the readers cut, so that the limits below see
// the tokens exactly as the command loop and the interactive reader do.
constexpr size_t kMaxInput = 8000;
constexpr int kMaxTests = 10;
constexpr int kMaxSeeds = 20;
constexpr int kMaxThreads = 4;
constexpr double kMinCiPercent = 60;  // an interval of 60% needs about as many battles as 10 tests
constexpr int kMinStartLevel = 85;    // "al" fights every level from the start level to the top
constexpr int kMaxCalculations = 6;
constexpr int kMaxSearches = 1;

const char* const kCalculations[] = {"b", "vb", "bnpc", "bpc", "rank"};
const char* const kSearches[] = {"anpc", "apc", "al"};

bool isSplit(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\0';
}

// The input's tokens, split at every byte that ends a token for either reader (the command loop
// splits at blanks, tabs, carriage returns and line feeds and stops at a NUL; the interactive reader
// also splits at vertical tabs and form feeds). Every command word and argument either reader sees
// then starts a token here, and reads here as the same number.
std::vector<std::string> tokens(const uint8_t* data, size_t size) {
    std::vector<std::string> out;
    std::string token;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (!isSplit(c)) {
            token += c;
        } else if (!token.empty()) {
            out.push_back(token);
            token.clear();
        }
    }
    if (!token.empty()) out.push_back(token);
    return out;
}

// A value the program would take (up to its own maximum) that is above the limit here.
bool intAbove(const std::string& token, int limit, int programMax) {
    int v;
    return parseIntArg(token.c_str(), v) && v > limit && v <= programMax;
}

// True when the session could ask for more battles, seeds or threads than the limits allow.
bool asksTooMuch(const uint8_t* data, size_t size) {
    const std::vector<std::string> t = tokens(data, size);
    int calculations = 0, searches = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        for (const char* word : kCalculations)
            if (t[i] == word) ++calculations;
        for (const char* word : kSearches)
            if (t[i] == word) ++searches;
        if (i + 1 == t.size()) break;
        const std::string& next = t[i + 1];
        if (t[i] == "tests" && intAbove(next, kMaxTests, 100000000)) return true;
        if (t[i] == "seedmax" && intAbove(next, kMaxSeeds, 100000000)) return true;
        if (t[i] == "threads" && intAbove(next, kMaxThreads, 64)) return true;
        int level;
        if (t[i] == "startlevel" && parseIntArg(next.c_str(), level) && level >= 0 && level < kMinStartLevel)
            return true;
        double x;
        if (t[i] == "citest" && parseDoubleArg(next.c_str(), x) && x > 0 && x < kMinCiPercent) return true;
    }
    return calculations > kMaxCalculations || searches > kMaxSearches;
}

std::string configPath;

void removeConfig() {
    unlink(configPath.c_str());
}

bool writeConfig() {
    char path[] = "/tmp/fuzz_session_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return false;
    const size_t length = sizeof kConfig - 1;
    const bool written = write(fd, kConfig, length) == static_cast<ssize_t>(length);
    close(fd);
    configPath = path;
    atexit(removeConfig);
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = freopen("/dev/null", "w", stdout) != nullptr && writeConfig();
    if (!ready) abort();
    if (size > kMaxInput || asksTooMuch(data, size)) return -1;  // not worth keeping in the corpus

    // A fresh process's state: the configuration read anew, no seed list, and a fixed generator in
    // place of the clock so that every input replays the same way.
    resetConfig();
    std::vector<AttrKey>().swap(attrSeed);
    rseedGlobal = 1;

    std::vector<uint8_t> bytes(data, data + size);
    bytes.push_back(0);  // fmemopen wants a buffer even for empty input
    FILE* input = fmemopen(bytes.data(), size, "rb");
    if (input == nullptr) return 0;
    FILE* const savedStdin = stdin;
    stdin = input;
    runSession(configPath.c_str());
    stdin = savedStdin;
    fclose(input);
    pthread_attr_destroy(&threadAttr);
    return 0;
}
