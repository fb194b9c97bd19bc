// Standard output that cannot be written ends quelm with status 1 and one line on standard error, as
// it ends any console tool; a reader that closes the pipe still ends quelm with SIGPIPE, where the
// system has one. Every program runs it, the Windows ones under wine too: Windows has no SIGPIPE, and
// a write to a pipe without a reader fails there as a write to a full disk does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

struct Ended {
    int status;  // the exit status, or -1 when a signal ended the program
    int signal;
    std::string err;  // standard error, as Linux writes it
};

// Runs the program on the example configuration with `out` as its standard output, no input, and
// SIGPIPE as the test's run gives it or ignored, as a shell script's `trap '' PIPE` leaves it.
Ended runWithOutput(std::vector<std::string> argv, int out, bool ignorePipe) {
    argv.push_back(std::string(QUELM_SOURCE_DIR) + "/examples/quelm.in");
    FILE* err = tmpfile();
    const pid_t pid = fork();
    if (pid == 0) {
        const int none = open("/dev/null", O_RDONLY);
        dup2(none, 0);
        dup2(out, 1);
        dup2(fileno(err), 2);
        signal(SIGPIPE, ignorePipe ? SIG_IGN : SIG_DFL);
        execProgram(argv);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Ended ended{WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0, ""};
    rewind(err);
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, err)) > 0;) ended.err.append(chunk, n);
    fclose(err);
    if (isWindowsCommand(argv)) ended.err = fromWindowsText(ended.err, nullptr);
    return ended;
}

TEST(OutputErrors, OutputThatCannotBeWrittenEndsTheProgram) {
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    // A pipe whose reader has gone before the first write.
    int closed[2];
    ASSERT_EQ(pipe(closed), 0);
    close(closed[0]);
    enum Programs { All, Linux, Windows };
    struct Case {
        const char* name;
        int out;
        bool ignorePipe;
        Programs programs;
        int status;
        int signal;
        const char* err;  // what standard error holds, or its start
    } cases[] = {
        {"a full disk", full, false, All, 1, 0, "Cannot write standard output: No space left on device\n"},
        {"a reader that closed the pipe", closed[1], false, Linux, -1, SIGPIPE, ""},
        {"a reader that closed the pipe, SIGPIPE ignored", closed[1], true, Linux, 1, 0,
         "Cannot write standard output: Broken pipe\n"},
        {"a reader that closed the pipe", closed[1], false, Windows, 1, 0, "Cannot write standard output: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::vector<std::string>& program : allCommands()) {
            const bool windows = isWindowsCommand(program);
            if ((c.programs == Linux && windows) || (c.programs == Windows && !windows)) continue;
            SCOPED_TRACE(program.back());
            const Ended ended = runWithOutput(program, c.out, c.ignorePipe);
            EXPECT_EQ(ended.status, c.status) << ended.err;
            EXPECT_EQ(ended.signal, c.signal) << ended.err;
            if (windows) {
                // wine may add lines of its own
                EXPECT_NE(ended.err.find(c.err), std::string::npos) << ended.err;
            } else {
                EXPECT_EQ(ended.err, c.err);
            }
        }
    }
    close(full);
    close(closed[1]);
}

}  // namespace
