#include "console/config_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/npc_gear_reader.h"
#include "console/output_check.h"
#include "console/player_reader.h"
#include "console/same_file.h"
#include "console/settings.h"
#include "console/tokens.h"
#include "engine/input.h"
#include "engine/number_text.h"
#include "engine/tables.h"

namespace {

constexpr int kMaxAuraBudget = 400;
constexpr size_t kMaxGearsPerSlot = 255;  // the user's own gear and 254 candidates: indexes fit 8 bits

bool fail(const char* message) {
    configError("%s\n", message);
    return false;
}

bool readIntIn(ConfigSource& file, int lo, int hi, int& value) {
    int v;
    if (!readInt(file, v) || v < lo || v > hi) return false;
    value = v;
    return true;
}

bool readUser(ConfigSource& file) {
    if (!readIntIn(file, 0, kMaxAuraBudget, auraMax)) return fail("Error reading aura data");
    lastPc = nullptr;
    Player user{};
    if (!readPlayer(file, user)) return fail("Error reading user player data");
    if (user.fixedStat != nullptr) return fail("Error: Cannot use STAT mode for player's PC");
    if (auraSetCost(user.auraMask) > auraMax)
        return fail("Error: Player's passive skill cost larger than aura");
    myself = user;
    for (int slot = 0; slot < 4; ++slot) gears[slot].push_back(myself.gear[slot]);
    totalAttr = attributeTotal(myself.level, myself.attrBonus);
    for (int& cap : maxAttr) cap = totalAttr - 5;
    return true;
}

bool sectionEnds(ConfigSource& file, const char* keyword) {
    return readToken(file) && strcmp(buf, keyword) == 0;
}

bool readNpcSection(ConfigSource& file) {
    NonPlayer npc;
    while (readNonPlayer(file, npc)) npcEnemy.push_back(npc);
    return sectionEnds(file, "ENDNPC") || fail("Error reading NPC enemy data");
}

bool readPcSection(ConfigSource& file) {
    lastPc = nullptr;
    for (;;) {
        Player pc{};
        if (!readPlayer(file, pc)) break;
        pcEnemy.push_back(pc);
        lastPc = &pcEnemy.back();
        if (pc.sides & 1) ++pcAtkCount;
        if (pc.sides & 2) ++pcDefCount;
    }
    return sectionEnds(file, "ENDPC") || fail("Error reading PC enemy data");
}

bool readGearSection(ConfigSource& file) {
    Gear gear;
    while (readGear(file, gear)) {
        if (gear.type == GEAR_NONE) return fail("Error reading extra gear data");
        std::vector<Gear>& list = gears[gearSlot[gear.type]];
        list.push_back(gear);
        if (list.size() > kMaxGearsPerSlot) return fail("Too many candidate gears");
    }
    return sectionEnds(file, "ENDGEAR") || fail("Error reading extra gear data");
}

// Caps for the attribute search. 0 or anything from totalAttr - 4 up means "no cap"; a cap below the
// user's own value would make the user's build unreachable.
bool readMaxAttr(ConfigSource& file) {
    int caps[6];
    long long sum = 0;
    for (int i = 0; i < 6; ++i) {
        int v;
        if (!readInt(file, v) || v < 0) return false;
        if (v > 0 && v < myself.attr[i]) return false;
        caps[i] = (v == 0 || v >= totalAttr - 4) ? totalAttr - 5 : v;
        sum += caps[i];
    }
    if (sum < totalAttr) return false;
    memcpy(maxAttr, caps, sizeof caps);
    return true;
}

bool readAuraFilter(ConfigSource& file) {
    if (!readToken(file)) return false;
    int added = 0;
    char* cursor = nullptr;
    for (char* name = strtok_r(buf, "_", &cursor); name != nullptr; name = strtok_r(nullptr, "_", &cursor)) {
        const int i = nameIndex(name, auraName);
        if (i < 0) return false;
        added |= 1 << i;
    }
    auraFilter |= added;
    return true;
}

// One number, or two, handed to the setting's setter.
bool readSetting(ConfigSource& file, const IntSetting& setting) {
    int v;
    return readInt(file, v) && setInt(setting, v);
}

bool readPair(ConfigSource& file, bool (*set)(int, int)) {
    int a, b;
    return readInt(file, a) && readInt(file, b) && set(a, b);
}

bool readCiTest(ConfigSource& file) {
    double v;
    return readDouble(file, v) && setCiTest(v);
}

bool readVerbose(ConfigSource& file) {
    int v;
    return readInt(file, v) && setVerbose(v);
}

struct Setting {
    const char* keyword;
    bool (*read)(ConfigSource&);
    const char* error;
};

const Setting settings[] = {
    {"THREADS", [](ConfigSource& f) { return readSetting(f, kNumThreads); }, "Error reading THREADS setting"},
    {"TESTS", [](ConfigSource& f) { return readSetting(f, kNumTests); }, "Error reading TESTS setting"},
    {"CITEST", readCiTest, "Error reading CITEST setting"},
    {"STARTLEVEL", [](ConfigSource& f) { return readSetting(f, kStartLevel); },
     "Error reading STARTLEVEL setting"},
    {"REDUCERATE", [](ConfigSource& f) { return readPair(f, setReduceRate); },
     "Error reading REDUCERATE setting"},
    {"PCWEIGHT", [](ConfigSource& f) { return readPair(f, setPcWeight); }, "Error reading PCWEIGHT setting"},
    {"MAXATTR", readMaxAttr, "Error reading MAXATTR setting"},
    {"SEEDMAX", [](ConfigSource& f) { return readSetting(f, kAttrSeedMax); },
     "Error reading SEEDMAX setting"},
    {"AURAFILTER", readAuraFilter, "Error reading AURAFILTER setting"},
    {"DEFENDER", [](ConfigSource& f) { return readSetting(f, kDefMode); }, "Error reading DEFENDER setting"},
    {"VERBOSE", readVerbose, "Error reading VERBOSE setting"},
};

// One entry of the section loop, its keyword in buf. Sets `ended` for "END" or a number.
bool readEntry(ConfigSource& file, bool& ended) {
    if (strcmp(buf, "NPC") == 0) return readNpcSection(file);
    if (strcmp(buf, "PC") == 0) return readPcSection(file);
    if (strcmp(buf, "GEAR") == 0) return readGearSection(file);
    for (const Setting& s : settings)
        if (strcmp(buf, s.keyword) == 0) return s.read(file) || fail(s.error);
    if (isComment(buf)) {
        skipRestOfLine(file);
        return true;
    }
    // A year or a page number closes the file as well as "END" does.
    if (strcmp(buf, "END") == 0 || (buf[0] != '\0' && isNumber(buf))) {
        ended = true;
        return true;
    }
    configError("Invalid section name \"%s\" in config file\n", buf);
    return false;
}

bool readAll(ConfigSource& file) {
    if (!readUser(file)) return false;
    for (bool ended = false; !ended;) {
        if (!readToken(file)) return !tokenTooLong();
        if (!readEntry(file, ended)) return false;
    }
    return true;
}

// A directory opens for reading on some systems, then reads as nothing; it is no file either.
FILE* openConfigFile(const char* path) {
    FILE* file = fopen(path, "rb");
    struct stat st;
    if (file != nullptr && fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        fclose(file);
        return nullptr;
    }
    return file;
}

// Some Windows editors begin a UTF-8 file with its byte-order mark, EF BB BF. Only the first three
// bytes of the file can be one; anywhere else those bytes are read as any others.
void skipByteOrderMark(ConfigSource& file) {
    if (file.get() == 0xEF && file.get() == 0xBB && file.get() == 0xBF) return;
    file.seek(0);
}

// Ends the process as a configuration error does, once its message is printed.
[[noreturn]] void refuseConfiguration() {
    reportFailedOutput();
    exit(-1);
}

}  // namespace

bool loadConfig(FILE* file, const char* name) {
    resetTokenReader();
    ConfigSource source(file);
    skipByteOrderMark(source);
    bool ok = readAll(source);
    lastPc = nullptr;
    if (source.failed()) {
        printf("Cannot read config file %s\n", name);
        return false;
    }
    if (!ok && tokenTooLong())
        printf("Error: token longer than %d characters in config file\n", kBufSize - 1);
    // A pipe, a FIFO or a terminal is read to its end once its configuration has ended, as if it had
    // been read whole first: nothing after "END" is left in it to be read as commands, as it would be
    // where the configuration comes through /dev/stdin.
    if (ok) source.readToEnd();
    return ok;
}

void configurationOutOfMemory() {
    fputs("The configuration does not fit in memory: try fewer NPCs, PCs or gears\n", stdout);
    refuseConfiguration();
}

void readConfig(const char* path) {
    if (path == nullptr) path = "quelm.in";
    errno = 0;
    FILE* file = openConfigFile(path);
    if (file == nullptr) {
        // The file's own buffer is the first memory start-up takes.
        if (errno == ENOMEM) configurationOutOfMemory();
        printf("Cannot open config file %s\n", path);
        refuseConfiguration();
    }
    const bool ok = loadConfig(file, path);
    // Where standard input is the configuration file itself, its commands begin after the file, as
    // they do where one pipe brings both.
    if (ok && isStandardInputFile(file)) fseek(stdin, 0, SEEK_END);
    fclose(file);
    if (!ok) refuseConfiguration();
}

void resetConfig() {
    resetSettings();
    auraMax = 0;
    myself = Player{};
    npcEnemy.clear();
    pcEnemy.clear();
    for (std::vector<Gear>& list : gears) list.clear();
    totalAttr = 0;
    for (int& cap : maxAttr) cap = 0;
    pcAtkCount = 0;
    pcDefCount = 0;
    lastPc = nullptr;
    resetTokenReader();
}
