// The player's guides docs/configuration.md and docs/commands.md show real sessions of the program, and
// this test runs every one of them again. An example is a fenced block right after a marker line:
//   <!-- config NAME -->                 a complete configuration file, which starts the program
//   <!-- refused config NAME -->         a configuration file that the program refuses (exit status 255)
//   <!-- output CONFIG: LINE / LINE -->  the block's lines are whole lines of the output, in a row, of the
//                                        program started on CONFIG with these input lines (then end of input)
//   <!-- shape CONFIG: LINE / LINE -->   the same, where the output depends on the clock: every number of
//                                        the block stands for any number, and each line is compared with
//                                        each piece of the output between line feeds and carriage returns;
//                                        checked on quelm (the others run the exact examples)
// CONFIG is the NAME of a config block of the same guide, or a path under the repository (a name that is
// neither shows what happens to a file that cannot be opened). A line is
// compared as a terminal shows it: the text after its last carriage return; "Time used: <seconds>s"
// matches any time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

const std::string kRepo = QUELM_SOURCE_DIR;

struct Example {
    std::string kind;    // "config", "refused config", "output" or "shape"
    std::string config;  // the config block's name, or the configuration the session starts on
    std::string input;   // the session's standard input
    std::string text;    // the block, each line ended by a line feed
    int line;            // where the marker stands in the guide
};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Every marked example of a guide, in the order written; a marker without its block fails the test.
std::vector<Example> examplesOf(const std::string& guide) {
    static const std::regex marker("<!-- (config|refused config|output|shape) (.*) -->");
    std::vector<Example> examples;
    const std::vector<std::string> lines = splitLines(readFile(guide));
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, marker)) continue;
        Example ex{m[1], "", "", "", static_cast<int>(i + 1)};
        const std::string rest = m[2];
        if (ex.kind == "output" || ex.kind == "shape") {
            const size_t colon = rest.find(':');
            EXPECT_NE(colon, std::string::npos)
                << guide << ":" << ex.line << ": no ':' after the configuration";
            if (colon == std::string::npos) continue;
            ex.config = trim(rest.substr(0, colon));
            std::string inputs = rest.substr(colon + 1);
            for (size_t at; (at = inputs.find(" / ")) != std::string::npos; inputs.erase(0, at + 3))
                ex.input += trim(inputs.substr(0, at)) + "\n";
            if (!trim(inputs).empty()) ex.input += trim(inputs) + "\n";
        } else {
            ex.config = trim(rest);
        }
        const bool fenced = i + 1 < lines.size() && lines[i + 1].compare(0, 3, "```") == 0;
        EXPECT_TRUE(fenced) << guide << ":" << ex.line << ": the marker is not followed by a fenced block";
        if (!fenced) continue;
        size_t j = i + 2;
        for (; j < lines.size() && lines[j] != "```"; ++j) ex.text += lines[j] + "\n";
        EXPECT_LT(j, lines.size()) << guide << ":" << ex.line << ": the block is not closed";
        examples.push_back(ex);
        i = j;
    }
    return examples;
}

// The lines of an output as a terminal shows them.
std::vector<std::string> shownLines(const std::string& out) {
    std::vector<std::string> lines;
    for (std::string line : splitLines(out)) {
        const size_t cr = line.rfind('\r');
        if (cr != std::string::npos) line.erase(0, cr + 1);
        lines.push_back(maskTimes(line));
    }
    return lines;
}

// Every piece of an output between line feeds and carriage returns, without trailing blanks.
std::vector<std::string> pieces(const std::string& out) {
    std::vector<std::string> list;
    std::string piece;
    for (char c : out + "\n") {
        if (c == '\n' || c == '\r') {
            list.push_back(piece.substr(0, piece.find_last_not_of(' ') + 1));
            piece.clear();
        } else {
            piece += c;
        }
    }
    return list;
}

// A line of a shape example as a pattern: its text literally, every run of digits standing for any.
std::regex shapeOf(const std::string& line) {
    std::string pattern;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (isdigit(static_cast<unsigned char>(c))) {
            while (i + 1 < line.size() && isdigit(static_cast<unsigned char>(line[i + 1]))) ++i;
            pattern += "-?[0-9]+";
        } else if (isalnum(static_cast<unsigned char>(c)) || c == ' ') {
            pattern += c;
        } else {
            pattern += std::string("\\") + c;
        }
    }
    return std::regex(pattern);
}

// Where the wanted lines stand in a row among the given lines; npos when they do not.
template <typename Equal>
size_t findRun(const std::vector<std::string>& lines, size_t wanted, Equal equal) {
    for (size_t at = 0; at + wanted <= lines.size(); ++at) {
        size_t k = 0;
        while (k < wanted && equal(lines[at + k], k)) ++k;
        if (k == wanted) return at;
    }
    return std::string::npos;
}

void checkGuide(const std::string& name) {
    const std::string guide = kRepo + "/docs/" + name;
    ASSERT_TRUE(fileExists(guide)) << guide;
    const std::vector<Example> examples = examplesOf(guide);
    ASSERT_FALSE(examples.empty()) << guide << " holds no marked example";
    const std::string dir = makeTempDir("quelm-docs-");
    std::map<std::string, std::string> configs;
    for (const Example& ex : examples) {
        if (ex.kind != "config" && ex.kind != "refused config") continue;
        EXPECT_EQ(configs.count(ex.config), 0u)
            << guide << ":" << ex.line << ": a second block " << ex.config;
        configs[ex.config] = ex.text;
        ASSERT_TRUE(writeFile(dir + "/" + ex.config, ex.text)) << dir;
    }
    const std::vector<std::vector<std::string>> all = allCommands();
    for (const std::vector<std::string>& program : all) {
        SCOPED_TRACE(program.back());
        const bool first = &program == &all.front();
        std::map<std::pair<std::string, std::string>, RunResult> runs;  // one run per session
        auto session = [&](const std::string& config, const std::string& input) -> const RunResult& {
            const auto key = std::make_pair(config, input);
            auto found = runs.find(key);
            if (found != runs.end()) return found->second;
            std::vector<std::string> argv = program;
            argv.push_back(configs.count(config) || !fileExists(kRepo + "/" + config) ? config
                                                                                      : kRepo + "/" + config);
            RunResult run = runProgram(argv, input, dir, 120);
            if (isWindowsCommand(program)) {
                bool allCrlf = false;
                run.out = fromWindowsText(run.out, &allCrlf);
                EXPECT_TRUE(allCrlf) << "a line ends without CR" << wineErrors(run);
            }
            return runs[key] = run;
        };
        for (const Example& ex : examples) {
            SCOPED_TRACE(name + ":" + std::to_string(ex.line) + ": " + ex.kind + " " + ex.config);
            if (ex.kind == "config") {
                const RunResult& run = session(ex.config, "q\n");
                EXPECT_EQ(run.status, 0) << run.out << wineErrors(run);
                EXPECT_NE(run.out.find("Role                   : "), std::string::npos) << run.out;
                EXPECT_NE(run.out.find("\nVersion                : "), std::string::npos) << run.out;
                continue;
            }
            if (ex.kind == "refused config") {
                const RunResult& run = session(ex.config, "q\n");
                EXPECT_EQ(run.status, 255) << run.out << wineErrors(run);
                EXPECT_EQ(run.out.find("Version"), std::string::npos) << run.out;
                continue;
            }
            // A shape says nothing about the bytes in which the programs must agree, and the sessions
            // behind shapes are the slow ones: they run on the first program only.
            if (ex.kind == "shape" && !first) continue;
            const RunResult& run = session(ex.config, ex.input);
            ASSERT_FALSE(run.timedOut) << wineErrors(run);
            const std::vector<std::string> wanted = splitLines(ex.text);
            if (ex.kind == "output") {
                std::vector<std::string> want;
                for (const std::string& line : wanted) want.push_back(maskTimes(line));
                const size_t at = findRun(shownLines(run.out), want.size(),
                                          [&](const std::string& line, size_t k) { return line == want[k]; });
                EXPECT_NE(at, std::string::npos) << "wanted:\n"
                                                 << ex.text << "\noutput:\n"
                                                 << run.out << wineErrors(run);
            } else {
                std::vector<std::regex> shapes;
                for (const std::string& line : wanted)
                    shapes.push_back(shapeOf(line.substr(0, line.find_last_not_of(' ') + 1)));
                const size_t at = findRun(
                    pieces(run.out), shapes.size(),
                    [&](const std::string& line, size_t k) { return std::regex_match(line, shapes[k]); });
                EXPECT_NE(at, std::string::npos) << "wanted the shape of:\n"
                                                 << ex.text << "\noutput:\n"
                                                 << run.out << wineErrors(run);
            }
        }
    }
    for (const auto& config : configs) unlink((dir + "/" + config.first).c_str());
    rmdir(dir.c_str());
}

TEST(Docs, ConfigurationGuideExamplesAreWhatTheProgramDoes) {
    checkGuide("configuration.md");
}

TEST(Docs, CommandGuideExamplesAreWhatTheProgramDoes) {
    checkGuide("commands.md");
}

}  // namespace
