#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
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
    read.out = captureStdout([&] { read.ok = loadConfig(pipe.get()); });
    read.config = described();
    return read;
}

Read readFromText(const std::string& text) {
    Loaded loaded = loadText(text);
    return {loaded.ok, loaded.out, described()};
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
