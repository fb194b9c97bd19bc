// Test helpers: running the real programs.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct RunResult {
    std::string out;  // everything written to standard output
    int status;       // exit status 0..255, or -1 when the program was killed or timed out
    bool timedOut;
    int signal;  // the signal that ended the program, 0 when it exited by itself
    // Standard error of a program run under wine: wine's own messages as well as the program's. The
    // other programs' standard error is left as it is, the test's own.
    std::string err;
};

// Tells, from the output so far, which signal to send the running program now (0: none). It is asked
// before every wait for more output, and no wait lasts longer than 10 ms.
using SignalWatch = std::function<int(const std::string& out)>;

// In a child process: the interrupt and termination signals as a terminal starts a program with them,
// then the program; a program that cannot be started ends the child with status 127.
[[noreturn]] void execProgram(const std::vector<std::string>& argv);

// Reads the program's output from fd until its end (a terminal's reads fail once the program has
// ended), kills it after timeoutSeconds, sends the signals a watch names, then waits for it and sets
// the result's status, timedOut and signal.
void collectRun(int fd, pid_t pid, int timeoutSeconds, const SignalWatch& watch, RunResult& result);

// Runs program with args (program first in argv), the text as standard input and cwd as working
// directory (empty: unchanged). Kills it after timeoutSeconds. With a watch, sends the signals it names.
RunResult runProgram(const std::vector<std::string>& argv, const std::string& input, const std::string& cwd,
                     int timeoutSeconds, const SignalWatch& watch = nullptr);

// The command lines that start quelm and quelm32 (with the emulator where the kernel needs one);
// the second is empty when the 32-bit program is not built.
std::vector<std::string> quelmCommand();
std::vector<std::string> quelm32Command();
// quelm, and quelm32 where it is built.
std::vector<std::vector<std::string>> linuxCommands();

// The command lines that start quelm.exe under wine's 64-bit loader and quelm32.exe under its 32-bit
// loader; empty when the program is not built, or cannot run on this machine.
std::vector<std::string> quelmWindowsCommand();
std::vector<std::string> quelm32WindowsCommand();
// Every program built that this machine runs: the Linux ones, then the Windows ones.
std::vector<std::vector<std::string>> allCommands();
// Whether the command line runs a Windows program under wine.
bool isWindowsCommand(const std::vector<std::string>& argv);
// What wine wrote to standard error, for the message of a failed check; empty when it wrote nothing.
std::string wineErrors(const RunResult& run);

// A Windows console program's output as Linux prints it: every CRLF turned into LF. `allCrlf` tells
// whether every line end was a CRLF, as standard output in text mode writes them.
std::string fromWindowsText(const std::string& text, bool* allCrlf);

// The text with every "Time used: <seconds>s" written "Time used: #s", the one figure that depends on
// the machine.
std::string maskTimes(const std::string& text);

std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
// Writes the text as the whole file; false when the file cannot be written.
bool writeFile(const std::string& path, const std::string& text);
// A new empty directory under /tmp whose name starts with `prefix`; /tmp itself when none can be made.
std::string makeTempDir(const std::string& prefix);

// Milliseconds on the monotonic clock.
long long nowMs();
