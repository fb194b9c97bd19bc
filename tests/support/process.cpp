/*
 * Runs the built programs as child processes and turns their output into comparable text.
 * runProgram writes the input into a temporary file that becomes the child's standard input and
 * sends standard output through a pipe, which collectRun drains until end of file or the time
 * limit. Only for a command under wine is standard error caught, in another temporary file that is
 * read back after the child is reaped. The command builders put the configured wine and emulator
 * words in front of the executable, and isWindowsCommand recognises those same words, so the two
 * must stay in step.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

long long nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Nanoseconds are truncated to whole milliseconds; the 1000LL keeps the product in long long.
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

std::string readFile(const std::string& path) {
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!f) return text;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    fclose(f);
    return text;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool writeFile(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose runs even after a short write, so the handle is always released; both steps must
    // succeed for true.
    return fclose(f) == 0 && written;
}

std::string makeTempDir(const std::string& prefix) {
    std::string path = "/tmp/" + prefix + "XXXXXX";
    // mkdtemp rewrites the six X characters in place, which is why the string's own buffer is
    // passed.
    return mkdtemp(&path[0]) ? path : "/tmp";
}

[[noreturn]] void execProgram(const std::vector<std::string>& argv) {
    // The program starts as from a terminal, whatever the tests were started with.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit leaves the stdio buffers copied from the parent unflushed and runs no exit handlers in
    // the child.
    _exit(127);
}

void collectRun(int fd, pid_t pid, int timeoutSeconds, const SignalWatch& watch, RunResult& result) {
    const long long start = nowMs();
    char chunk[65536];
    for (;;) {
        // The limit is checked before every poll, and a poll waits at most 10 ms, so a program
        // that keeps writing cannot run long past it.
        if (nowMs() - start > timeoutSeconds * 1000LL) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (watch) {
            const int sig = watch(result.out);
            // The watch is asked on every pass, so it may name the same signal again unless it
            // remembers what it sent.
            if (sig != 0) kill(pid, sig);
        }
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, 10) > 0) {
            const ssize_t n = read(fd, chunk, sizeof chunk);
            // End of file comes only once every write end is closed; the parent closes its copy
            // before calling this, or the loop would last until the timeout.
            if (n <= 0) break;
            result.out.append(chunk, static_cast<size_t>(n));
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // After a timeout or a death by signal, status keeps its -1.
    if (!result.timedOut && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

RunResult runProgram(const std::vector<std::string>& argv, const std::string& input, const std::string& cwd,
                     int timeoutSeconds, const SignalWatch& watch) {
    // A failed pipe returns this result unchanged, with no program run.
    RunResult result{"", -1, false, 0, ""};
    FILE* err = isWindowsCommand(argv) ? tmpfile() : nullptr;
    FILE* in = tmpfile();
    fwrite(input.data(), 1, input.size(), in);
    // The flush puts the buffered bytes into the file before the child takes its descriptor, and
    // rewind sets the shared offset to 0 so the child reads from the start.
    fflush(in);
    rewind(in);
    int outPipe[2];
    if (pipe(outPipe) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fileno(in), 0);
        dup2(outPipe[1], 1);
        if (err) dup2(fileno(err), 2);
        close(outPipe[0]);
        close(outPipe[1]);
        // Status 126 keeps a failed chdir apart from a failed exec's 127.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        execProgram(argv);
    }
    // Without this close the parent's own write end would hold the pipe open and read would never
    // see end of file.
    close(outPipe[1]);
    fclose(in);
    collectRun(outPipe[0], pid, timeoutSeconds, watch, result);
    close(outPipe[0]);
    if (err) {
        rewind(err);
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, err)) > 0) result.err.append(chunk, n);
        fclose(err);
    }
    return result;
}

static std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

std::vector<std::string> quelmCommand() {
    return {QUELM_BIN};
}

std::vector<std::string> quelm32Command() {
    std::string bin = QUELM32_BIN;
    if (bin.empty()) return {};
    std::vector<std::string> cmd = splitWords(QUELM_RUN32);
    cmd.push_back(bin);
    return cmd;
}

std::vector<std::vector<std::string>> linuxCommands() {
    std::vector<std::vector<std::string>> list = {quelmCommand()};
    if (!quelm32Command().empty()) list.push_back(quelm32Command());
    return list;
}

static std::vector<std::string> underWine(const std::string& wine, const std::string& exe) {
    if (exe.empty()) return {};
    std::vector<std::string> cmd = splitWords(wine);
    cmd.push_back(exe);
    return cmd;
}

std::vector<std::string> quelmWindowsCommand() {
    return underWine(QUELM_WINE, QUELM_WINDOWS_EXE);
}

std::vector<std::string> quelm32WindowsCommand() {
    return underWine(QUELM_WINE32, QUELM_WINDOWS32_EXE);
}

std::vector<std::vector<std::string>> allCommands() {
    std::vector<std::vector<std::string>> list = linuxCommands();
    if (!quelmWindowsCommand().empty()) list.push_back(quelmWindowsCommand());
    if (!quelm32WindowsCommand().empty()) list.push_back(quelm32WindowsCommand());
    return list;
}

bool isWindowsCommand(const std::vector<std::string>& argv) {
    for (const std::string& wine : {std::string(QUELM_WINE), std::string(QUELM_WINE32)}) {
        const std::vector<std::string> words = splitWords(wine);
        // The executable must follow the wine words, and an empty wine setting never matches.
        if (!words.empty() && argv.size() > words.size() &&
            std::equal(words.begin(), words.end(), argv.begin()))
            return true;
    }
    return false;
}

std::string wineErrors(const RunResult& run) {
    if (run.err.empty()) return "";
    return "\nwine's standard error:\n" + run.err;
}

std::string maskTimes(const std::string& text) {
    static const std::regex timeUsed("Time used: [0-9]+\\.[0-9]+s");
    return std::regex_replace(text, timeUsed, "Time used: #s");
}

std::string fromWindowsText(const std::string& text, bool* allCrlf) {
    std::string out;
    out.reserve(text.size());
    bool crlf = true;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR is kept. "a\r\nb\n" gives "a\nb\n"
        // with allCrlf false, because the second LF has no CR before it.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf = false;
        out += text[i];
    }
    if (allCrlf) *allCrlf = crlf;
    return out;
}
