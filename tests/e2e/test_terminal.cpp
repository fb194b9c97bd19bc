// A configuration typed on a terminal ends with Ctrl-D, and what is typed after it is the session's
// commands: quelm started on /dev/tty, or on /dev/stdin from a terminal, prints what it prints for the
// same text read from a file with the same commands. The terminal is a pseudo-terminal without echo or
// output processing, so what it shows is the program's own bytes. Only quelm and quelm32 run here: wine
// gives a Windows program no terminal of its own.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

const char kCtrlD = '\x04';

// Runs the program with a terminal as its standard input and output (standard error stays the test's),
// the text typed there at once: the terminal's line discipline hands it over line by line, and a
// Ctrl-D at a line's start as an end of file. Kills the program after timeoutSeconds.
RunResult runOnTerminal(const std::vector<std::string>& argv, const std::string& typed,
                        const std::string& cwd, int timeoutSeconds) {
    RunResult result{"", -1, false, 0, ""};
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return result;
    termios mode;
    tcgetattr(slave, &mode);
    mode.c_lflag &= ~(ECHO | ECHONL);
    mode.c_oflag &= ~OPOST;
    tcsetattr(slave, TCSANOW, &mode);
    const pid_t pid = fork();
    if (pid == 0) {
        close(master);
        // A session of its own, whose controlling terminal /dev/tty names.
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        if (slave > 1) close(slave);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        execProgram(argv);
    }
    close(slave);
    for (size_t done = 0; done < typed.size();) {
        const ssize_t n = write(master, typed.data() + done, typed.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    collectRun(master, pid, timeoutSeconds, nullptr, result);
    close(master);
    return result;
}

TEST(Terminal, TheCommandsTypedAfterCtrlDAreTheSessions) {
    const std::string user = "100\nMO 10 0 1 0 6 6 6 6 6 6 NONE NONE NONE NONE 0\n";
    const std::string commands = "tests 5\nthreads 3\nq\n";
    const std::string dir = makeTempDir("quelm-tty-");
    struct Case {
        const char* name;
        std::string config;
    } cases[] = {
        {"ended by Ctrl-D", user + "NPC\nMU 10 1\nENDNPC\n"},
        // What is typed between END and Ctrl-D is the configuration's, and not read.
        {"ended by END, a line after it", user + "END\ntests 7\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(dir + "/config", c.config));
        for (std::vector<std::string> program : linuxCommands()) {
            SCOPED_TRACE(program.back());
            std::vector<std::string> named = program;
            named.push_back("config");
            const RunResult expected = runProgram(named, commands, dir, 30);
            ASSERT_EQ(expected.status, 0);
            for (const char* path : {"/dev/tty", "/dev/stdin"}) {
                SCOPED_TRACE(path);
                std::vector<std::string> argv = program;
                argv.push_back(path);
                const RunResult run = runOnTerminal(argv, c.config + kCtrlD + commands, dir, 10);
                ASSERT_FALSE(run.timedOut);
                EXPECT_EQ(run.status, 0) << "ended by signal " << run.signal;
                EXPECT_EQ(run.out, expected.out);
            }
        }
    }
    std::remove((dir + "/config").c_str());
    rmdir(dir.c_str());
}

}  // namespace
