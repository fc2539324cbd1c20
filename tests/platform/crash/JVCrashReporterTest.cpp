// Reports left by a child program that really crashes: whole, with the
// page it was on, and naming the crashing function through addr2line.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/crash/JVCrashReporter.h"
#include "platform/foundation/Value.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

// The crashing program, as the reporter names its object.
std::string crashChild() { return testsupport::builtProgram(JV_CRASH_CHILD).string(); }

// The defaults describe a child that never ran. After a run, signal stays 0 unless a signal ended
// the child, and exitCode stays -1 unless it exited by itself, so neither can be mistaken for the
// other.
struct ChildRun {
    bool signalled { false };
    int signal { 0 };
    int exitCode { -1 };
};

// The child's stderr goes to `errPath` when one is given.
ChildRun runChild(const std::string& dir, const std::string& mode, const std::string& errPath = {})
{
    std::string child = crashChild();
    // The environment is copied without an inherited ASAN_OPTIONS, because with two entries of the
    // same name it is not certain which one the child would see.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("ASAN_OPTIONS="))
            env.emplace_back(*e);
    // The sanitizer steps aside, so the reporter sees the signals.
    env.emplace_back("ASAN_OPTIONS=handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:"
                     "detect_leaks=0:allow_user_segv_handler=1");
    // Pointers are collected only once env is complete; adding a string later could move the
    // others and leave these dangling. The list must end in a null pointer, and the same holds for
    // argv below.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args { child, dir, mode };
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ChildRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without a path the child simply shares the test's stderr.
    if (!errPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn returns its error number. On failure there is no process to wait for, so the
    // untouched defaults go back and the callers' checks of signal or exit code fail.
    int spawned = posix_spawn(&pid, child.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    waitpid(pid, &status, 0);
    // The signal number and the exit code can be read from a status only when the matching test
    // holds, so each is guarded by its own.
    run.signalled = WIFSIGNALED(status);
    run.signal = run.signalled ? WTERMSIG(status) : 0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Asks the addr2line tool, which with -f prints the function name on the first line and the source
// position on the next. Names come as the symbol table holds them, so functions searched for need
// unmangled names. If the tool cannot run, the result is empty and matches no function. The module
// path stands between single quotes and must not contain one.
std::string addr2line(const std::string& module, std::uint64_t offset)
{
    char address[32];
    std::snprintf(address, sizeof address, "0x%llx", static_cast<unsigned long long>(offset));
    std::string command = "addr2line -f -e '" + module + "' " + address + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 512> line {};
        while (fgets(line.data(), int(line.size()), pipe))
            out += line.data();
        pclose(pipe);
    }
    return out;
}

// Other leaves out the thread marked current as well as the crashed one, so a thread that reported
// without crashing belongs to neither choice.
enum class Whose { Crashed, Other };

// Whether a frame of the crashed thread (or of a thread that neither
// crashed nor reported), inside the child, is in `function`.
bool namesFunction(const Value& report, const std::string& function, Whose whose = Whose::Crashed)
{
    for (const auto& thread : report["crash"]["threads"].arrayValue()) {
        bool other = !thread["crashed"].boolValue() && !thread["current_thread"].boolValue();
        if (whose == Whose::Crashed ? !thread["crashed"].boolValue() : !other)
            continue;
        for (const auto& frame : thread["backtrace"]["contents"].arrayValue()) {
            // An offset counts from the start of its own object, so frames in libraries would give
            // meaningless answers if looked up in the child.
            if (frame["object_name"].stringValue() != crashChild())
                continue;
            // The offset is hexadecimal text; base 16 also accepts a leading 0x.
            std::uint64_t offset = std::stoull(frame["offset"].stringValue(), nullptr, 16);
            // A return address points past its call; the faulting one is exact.
            for (std::uint64_t o : { offset, offset - 1 })
                if (addr2line(crashChild(), o).starts_with(function + "\n"))
                    return true;
        }
    }
    return false;
}

TEST(JVCrashReporterTest, ACrashingChildLeavesAReportNamingTheCrashingFunction)
{
    // An exception nobody catches ends in std::terminate and then abort, so "throw" dies of the
    // same SIGABRT as "abort"; only the error type in the report tells the two apart.
    struct Case {
        const char* mode;
        int signal;
        const char* errorType;
        const char* function;
    };
    for (auto c : { Case { "null", SIGSEGV, "signal", "jvChildNullWrite" }, Case { "abort", SIGABRT, "signal", "jvChildAbort" },
             Case { "throw", SIGABRT, "cpp_exception", "jvChildThrow" } }) {
        SCOPED_TRACE(c.mode);
        testsupport::TempDir dir;
        // The folder does not exist yet, so a report in it also shows that the child's side
        // creates it.
        std::string folder = (dir / "reports").string();
        // Kept outside the reports folder, where the check at the end of the loop accepts nothing
        // but .json files.
        std::string errPath = (dir / "stderr.txt").string();
        ChildRun run = runChild(folder, c.mode, errPath);
        ASSERT_TRUE(run.signalled) << "exit " << run.exitCode;
        EXPECT_EQ(run.signal, c.signal);
        auto reports = JVCrashReporter::reportsIn(folder);
        ASSERT_EQ(reports.size(), 1u);
        auto report = Value::fromJSON(reports[0].text);
        // The report is written while the process is dying; parsing the whole text catches one
        // that was cut short.
        ASSERT_TRUE(report);
        EXPECT_EQ((*report)["report"]["type"], Value("crash"));
        EXPECT_EQ((*report)["crash"]["error"]["type"], Value(c.errorType));
        EXPECT_EQ((*report)["user"]["system"]["vc"], Value("CrashPage"));
        if (std::string(c.errorType) == "signal")
            EXPECT_EQ((*report)["crash"]["error"]["signal"]["signal"], Value(c.signal));
        else {
            EXPECT_EQ((*report)["crash"]["error"]["reason"], Value("nobody catches this"));
            // The runtime still names what nobody caught, for whoever reads the program's output.
            std::ifstream err(errPath);
            std::string printed((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
            EXPECT_NE(printed.find("nobody catches this"), std::string::npos) << printed;
        }
        EXPECT_TRUE(namesFunction(*report, c.function)) << reports[0].text;
        // Every thread is walked, not only the one that failed.
        EXPECT_TRUE(namesFunction(*report, "jvChildParked", Whose::Other)) << reports[0].text;
        // Nothing half-written is left beside it.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().extension(), ".json") << entry.path();
    }
}

TEST(JVCrashReporterTest, AReportedExceptionLeavesAReportAndTheProgramGoesOn)
{
    testsupport::TempDir dir;
    std::string folder = (dir / "reports").string();
    // This mode reports an exception and carries on, so the child has to reach a normal exit with
    // code 0.
    ChildRun run = runChild(folder, "user");
    ASSERT_FALSE(run.signalled);
    EXPECT_EQ(run.exitCode, 0);
    auto reports = JVCrashReporter::reportsIn(folder);
    ASSERT_EQ(reports.size(), 1u);
    auto report = Value::fromJSON(reports[0].text);
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["report"]["type"], Value("user"));
    EXPECT_EQ((*report)["crash"]["error"]["user_reported"]["name"], Value("JarvoSmart_Error"));
    EXPECT_NE(reports[0].text.find("JarvoSmart_Error"), std::string::npos);
    EXPECT_TRUE(namesFunction(*report, "jvChildParked", Whose::Other)) << reports[0].text;
    // Exactly one thread may carry the mark of the one that reported. The search for the parked
    // thread above depends on it, since it skips threads so marked.
    int current = 0;
    for (const auto& thread : (*report)["crash"]["threads"].arrayValue())
        current += thread["current_thread"].boolValue() ? 1 : 0;
    EXPECT_EQ(current, 1);
}

TEST(JVCrashReporterTest, HalfWrittenReportsAreSkippedAndRemoved)
{
    testsupport::TempDir dir;
    std::string folder = (dir / "reports").string();
    std::filesystem::create_directories(folder);
    struct File {
        const char* name;
        const char* content;
    };
    // Three leftovers must go: one still named .pending, one with its JSON cut off, and one that
    // is valid JSON but an array instead of an object. The fourth is a small but whole report and
    // has to survive.
    for (auto f : { File { "0000000000000001-crash-1-0.pending", "{\"report\":{\"ty" },
             File { "0000000000000002-crash-1-0.json", "{\"report\":{\"ty" }, File { "0000000000000003-crash-1-0.json", "[1,2]" },
             File { "0000000000000004-user-1-0.json", "{\"report\":{\"type\":\"user\"}}" } })
        std::ofstream(std::filesystem::path(folder) / f.name) << f.content;
    ChildRun run = runChild(folder, "user");
    EXPECT_EQ(run.exitCode, 0);
    auto reports = JVCrashReporter::reportsIn(folder);
    // The two are the whole report from before and the one this child has just written.
    ASSERT_EQ(reports.size(), 2u);
    // The earlier report comes first, and the id is its file name without the extension.
    EXPECT_EQ(reports[0].id, "0000000000000004-user-1-0");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    // Counting the files as well tells removal from mere skipping: a listing that only passed over
    // the broken ones would leave five here.
    EXPECT_EQ(files, 2u);
}

} // namespace
