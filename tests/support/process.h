// Test helpers: running the real programs.
#pragma once

#include <string>
#include <vector>

struct RunResult {
    std::string out;  // everything written to standard output
    int status;       // exit status 0..255, or -1 when the program was killed or timed out
    bool timedOut;
};

// Runs program with args (program first in argv), the text as standard input and cwd as working
// directory (empty: unchanged). Kills it after timeoutSeconds. With sigintAfterMs >= 0 it sends SIGINT
// that many milliseconds after the start (repeated every 50 ms up to sigintCount times).
RunResult runProgram(const std::vector<std::string>& argv, const std::string& input, const std::string& cwd,
                     int timeoutSeconds, int sigintAfterMs = -1, int sigintCount = 1);

// The command lines that start quelm and quelm32 (with the emulator where the kernel needs one);
// the second is empty when the 32-bit program is not built.
std::vector<std::string> quelmCommand();
std::vector<std::string> quelm32Command();

std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
