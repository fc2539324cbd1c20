// The two programs, run as a user runs them.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

struct ProgramRun {
    int status { -1 };
    std::string out;
    std::string err;
};

// Runs `argv` with `input` on standard input. When `stopAfter` is not
// empty, sends SIGTERM once that text appears on standard error.
ProgramRun runProgram(std::vector<std::string> argv, const std::string& input, const std::string& stopAfter = {})
{
    int in[2], out[2], err[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : { in[0], in[1], out[0], out[1], err[0], err[1] })
            close(fd);
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (!input.empty()) {
        EXPECT_EQ(write(in[1], input.data(), input.size()), ssize_t(input.size()));
    }
    close(in[1]);

    ProgramRun run;
    char buf[4096];
    bool stopped = false;
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) {
        run.err.append(buf, size_t(n));
        if (!stopAfter.empty() && !stopped && run.err.find(stopAfter) != std::string::npos) {
            kill(pid, SIGTERM);
            stopped = true;
        }
    }
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        run.out.append(buf, size_t(n));
    close(out[0]);
    close(err[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

int exitCode(const ProgramRun& run) { return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1; }

} // namespace

TEST(Programs, HelpDescribesTheOptions)
{
    for (const char* program : { KALVORSMART_PATH, ALERTEXT_PATH }) {
        ProgramRun run = runProgram({ program, "--help" }, "");
        EXPECT_EQ(exitCode(run), 0) << program;
        EXPECT_NE(run.out.find("--data-root"), std::string::npos) << program;
    }
}

TEST(Programs, AppRunsUntilTerminatedAndEndsCleanly)
{
    testsupport::TempDir data;
    ProgramRun run = runProgram({ KALVORSMART_PATH, "--bundle", BUNDLE_PATH, "--data-root", data.path().string() }, "",
        "started");
    EXPECT_EQ(exitCode(run), 0) << run.err;
    EXPECT_NE(run.err.find("kalvorsmart 1.0.0 started"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("stopped"), std::string::npos) << run.err;
}

TEST(Programs, ExtensionShowsThePayloadsAlert)
{
    struct Case {
        std::string payload;
        int code;
        std::string output;
    };
    const Case cases[] = {
        { R"({"aps":{"alert":{"title":"Door","body":"opened"}}})", 0, R"({"body":"opened","title":"Door"})" },
        { R"({"aps":{"alert":"Smoke alarm"}})", 0, R"({"body":"Smoke alarm","title":""})" },
        { R"({"aps":{}})", 0, R"({"body":"","title":""})" },
        { "not json", 65, "" },
        { "[1,2]", 65, "" },
    };
    testsupport::TempDir data;
    for (const auto& c : cases) {
        ProgramRun run = runProgram({ ALERTEXT_PATH, "--data-root", data.path().string() }, c.payload);
        EXPECT_EQ(exitCode(run), c.code) << c.payload << "\n" << run.err;
        if (!c.output.empty()) {
            EXPECT_EQ(run.out, c.output + "\n") << c.payload;
        }
    }
}
