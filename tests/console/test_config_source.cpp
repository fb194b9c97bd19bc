#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "console/config_reader.h"
#include "console/config_source.h"
#include "console/player_reader.h"
#include "console/settings.h"
#include "tests/console/config_text.h"
#include "tests/support/process.h"

namespace {

// A text written into a pipe by a thread of its own, read from the pipe's other end as a file. A
// reader that stops early closes its end, and the writer then gives up instead of being killed.
class PipedText {
  public:
    explicit PipedText(const std::string& text) : text_(text) {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &savedPipeAction_);
        int ends[2];
        if (pipe(ends) != 0) return;
        file_ = fdopen(ends[0], "rb");
        writer_ = std::thread([this, fd = ends[1]] {
            for (size_t done = 0; done < text_.size();) {
                const ssize_t n = write(fd, text_.data() + done, text_.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            close(fd);
        });
    }
    ~PipedText() {
        if (file_ != nullptr) fclose(file_);
        if (writer_.joinable()) writer_.join();
        sigaction(SIGPIPE, &savedPipeAction_, nullptr);
    }
    PipedText(const PipedText&) = delete;
    PipedText& operator=(const PipedText&) = delete;

    FILE* get() const { return file_; }

  private:
    std::string text_;
    FILE* file_ = nullptr;
    std::thread writer_;
    struct sigaction savedPipeAction_ = {};
};

// A file that reads as the text, and then fails with EIO at every read, as a bad sector does. It
// cannot seek, as a pipe cannot.
class FailingFile {
  public:
    explicit FailingFile(const std::string& text) : text_(text) {
        cookie_io_functions_t io = {};
        io.read = [](void* cookie, char* out, size_t size) {
            return static_cast<FailingFile*>(cookie)->read(out, size);
        };
        file_ = fopencookie(this, "rb", io);
    }
    ~FailingFile() {
        if (file_ != nullptr) fclose(file_);
    }
    FailingFile(const FailingFile&) = delete;
    FailingFile& operator=(const FailingFile&) = delete;

    FILE* get() const { return file_; }

  private:
    ssize_t read(char* out, size_t size) {
        if (pos_ == text_.size()) {
            errno = EIO;
            return -1;
        }
        const size_t n = std::min(size, text_.size() - pos_);
        memcpy(out, text_.data() + pos_, n);
        pos_ += n;
        return static_cast<ssize_t>(n);
    }

    std::string text_;
    size_t pos_ = 0;
    FILE* file_ = nullptr;
};

// What the configuration globals hold, as one text to compare.
std::string described() {
    std::string text = "budget " + std::to_string(auraMax) + ", user " + std::to_string(myself.role) + " " +
                       std::to_string(myself.level) + " " + myself.alias;
    for (const NonPlayer& n : npcEnemy)
        text += ", NPC " + std::to_string(n.type) + " " + std::to_string(n.prefix) + " " +
                std::to_string(n.level) + " " + std::to_string(n.prefixCount);
    for (const Player& p : pcEnemy)
        text += ", PC " + std::to_string(p.role) + " " + std::to_string(p.level) + " " + p.alias + " sides " +
                std::to_string(p.sides);
    for (const std::vector<Gear>& list : gears) text += ", gears " + std::to_string(list.size());
    char settings[100];
    snprintf(settings, sizeof settings, ", threads %d, tests %d, citest %a", numThreads, numTests, ciTest);
    return text + settings;
}

struct Read {
    bool ok;
    std::string out;
    std::string config;
};

Read readPiped(const std::string& text) {
    resetConfig();
    PipedText pipe(text);
    Read read{false, "", ""};
    read.out = captureStdout([&] { read.ok = loadConfig(pipe.get(), "config"); });
    read.config = described();
    return read;
}

Read readFromText(const std::string& text) {
    Loaded loaded = loadText(text);
    return {loaded.ok, loaded.out, described()};
}

Read readFailing(FailingFile& file) {
    resetConfig();
    Read read{false, "", ""};
    read.out = captureStdout([&] { read.ok = loadConfig(file.get(), "config"); });
    read.config = described();
    return read;
}

// Many NPC records: a text longer than the blocks the reader takes from a file at a time.
std::string manyNpcs(int count) {
    std::string text = "NPC\n";
    for (int i = 0; i < count; ++i)
        text += "// NPC " + std::to_string(i) + "\nMU_SHANG " + std::to_string(10 + i % 50) + " 2\n";
    return text;
}

TEST(ConfigSource, AConfigurationFromAPipeReadsAsTheSameTextFromAFile) {
    const std::string example = readFile(std::string(QUELM_SOURCE_DIR) + "/examples/quelm.in");
    ASSERT_FALSE(example.empty());
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    } cases[] = {
        {"the example", example, true},
        {"an empty NPC section", withUser("NPC ENDNPC\n"), true},
        {"comment lines before records and before the section's end",
         withUser("NPC\n// a\nMU 10 1\n// b\nENDNPC\nPC\n// c\nLIN_x 30 0 1 0 20 20 20 20 10 6 NONE NONE "
                  "NONE NONE "
                  "0\n// d\nENDPC\nGEAR\n// e\nSWORD 20 100 100 100 100 0\nENDGEAR\nCITEST 0.5\n"),
         true},
        {"a refused NPC record", withUser("NPC\nMU 10 1\nMU_SHANG 10 5\nENDNPC\n"), false},
        {"a PC record refused after many tokens",
         withUser("PC\nLIN 30 0 1 0 20 20 20 20 10 6 NONE NONE X\nENDPC\n"), false},
        {"the end inside an NPC record", withUser("NPC\nMU_SHANG 10"), false},
        {"the end inside a PC record", withUser("PC\nATK W=2 LIN_x G=5 30 0 1 0 20 20"), false},
        {"the end inside the user's PC", "100\nMO 10 0 1 0 6 6", false},
        {"records across the reader's blocks", withUser(manyNpcs(4000) + "ENDNPC\nTHREADS 7\n"), true},
        {"a record refused across the reader's blocks", withUser(manyNpcs(3000) + "MU 10 7\nENDNPC\n"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read fromText = readFromText(c.text);
        EXPECT_EQ(fromText.ok, c.ok) << fromText.out;
        const Read piped = readPiped(c.text);
        EXPECT_EQ(piped.ok, fromText.ok);
        EXPECT_EQ(piped.out, fromText.out);
        EXPECT_EQ(piped.config, fromText.config);
    }
    resetConfig();
}

// A read error refuses the file with one line of its own, wherever it comes: the readers' messages would
// blame the text, and a configuration that seems to end there may go on beyond it. A read error past
// what the configuration needs is not met, as a pipe's rest after "END" is not.
TEST(ConfigSource, AReadErrorRefusesTheFile) {
    const std::string refused = "Cannot read config file config\n";
    // "TESTS 10" ends where the reader's first block does; "00" and "END" follow in the second.
    std::string blockEnd = withUser("");
    const size_t settingAt = 65536 - strlen("TESTS 10");
    while (blockEnd.size() + 100 < settingAt) blockEnd += "//" + std::string(60, '-') + "\n";
    blockEnd += "//" + std::string(settingAt - blockEnd.size() - 3, '-') + "\nTESTS 10";
    ASSERT_EQ(blockEnd.size(), 65536u);
    const std::string npcs = withUser("NPC\nMU 10 1\nMU_SHANG 10 2\nENDNPC\nTHREADS 2\n");
    const std::string pc =
        withUser("PC\nATK W=2 LIN_x 30 0 1 0 20 20 20 20 10 6 NONE NONE NONE NONE 0\nENDPC\n");
    const std::string ended = withUser("THREADS 2\nEND\n");
    struct Case {
        const char* name;
        std::string before;  // the bytes read before the error
        std::string after;   // what the file holds beyond it, for the same file read whole
        bool ok;
        std::string out;
    } cases[] = {
        {"at the first byte", "", ended, false, refused},
        {"where a block ends, after a whole setting", blockEnd, "00\nEND\n", false, refused},
        {"inside a number", withUser("THREADS 2"), "4\n", false, refused},
        {"inside an NPC section", npcs.substr(0, npcs.find("SHANG")), npcs.substr(npcs.find("SHANG")), false,
         refused},
        {"inside a PC record, where the end of the file has a message", pc.substr(0, pc.find("W=")),
         pc.substr(pc.find("W=")), false, refused},
        {"after the configuration's END", ended, "THREADS x\n", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailingFile file(c.before);
        const Read read = readFailing(file);
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(read.out, c.out);
        if (c.ok) {
            EXPECT_EQ(read.config, readFromText(c.before + c.after).config);
        }
    }
    resetConfig();
}

// Every byte read is kept: going back to any earlier position reads the same bytes again, across the
// reader's blocks too, and a pipe reads as the same text in memory does.
TEST(ConfigSource, GoingBackReadsTheSameBytesAgain) {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += static_cast<char>((i * 7919 + i / 256) % 256);
    PipedText piped(text);
    ConfigSource source(piped.get());
    std::string read;
    for (int c; (c = source.get()) != EOF;) read += static_cast<char>(c);
    EXPECT_EQ(read, text);
    EXPECT_EQ(source.get(), EOF);
    EXPECT_EQ(source.tell(), text.size());
    for (size_t pos : {size_t{0}, size_t{65535}, size_t{65536}, size_t{131071}, text.size() - 1}) {
        SCOPED_TRACE(pos);
        source.seek(pos);
        const int c = source.get();
        EXPECT_EQ(c, static_cast<unsigned char>(text[pos]));
        source.putBack(c);
        EXPECT_EQ(source.tell(), pos);
    }
    source.seek(text.size());
    const int end = source.get();
    source.putBack(end);
    EXPECT_EQ(end, EOF);
    EXPECT_EQ(source.tell(), text.size());
}

}  // namespace
