// The two programs, run as a user runs them.
#include <gtest/gtest.h>

#include <cstring>
#include <csignal>
#include <elf.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

// The status is the raw value from waitpid, not an exit code, so the tests decode it through
// exitCode. The two strings collect everything the process wrote until it closed each stream.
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
        // The pipe ends take the places of descriptors 0, 1 and 2, which survive the exec.
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // All six originals go, above all in[1]: a child that kept its own write end of the input
        // pipe would never see the end of its input.
        for (int fd : { in[0], in[1], out[0], out[1], err[0], err[1] })
            close(fd);
        // execv wants a null-terminated array of mutable pointers. They point into the strings of
        // `argv`, which stay in place until the exec replaces the process image.
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output
        // inherited from the test process, and 127 follows the shell's code for a command that
        // could not be run.
        _exit(127);
    }
    // The parent drops its copies of the child's ends. A read reports the end only once every
    // write end is closed, so keeping out[1] or err[1] here would leave the loops below waiting
    // forever.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (!input.empty()) {
        EXPECT_EQ(write(in[1], input.data(), input.size()), ssize_t(input.size()));
    }
    // Closing is what tells the child that its input is over, also when there was nothing to
    // write.
    close(in[1]);

    ProgramRun run;
    char buf[4096];
    bool stopped = false;
    // Runs until the child's standard error closes, normally when it exits, so this loop also does
    // the waiting for a program that is to be stopped.
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) {
        run.err.append(buf, size_t(n));
        // The search covers all the text gathered so far, because one read may end in the middle
        // of `stopAfter`. The flag keeps later reads, which still find the text, from sending the
        // signal again.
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

// A process ended by a signal gives -1, which no real exit code (0 to 255) can equal, so a crash
// fails every check on the code.
int exitCode(const ProgramRun& run) { return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1; }

// The texts the configuration usage table of a 64-bit ELF image points at,
// read from the file (the table holds the texts' link-time addresses).
std::vector<std::string> configUsageOfImage(const std::string& path)
{
    std::string image = testsupport::readFile(path);
    std::vector<std::string> texts;
    if (image.size() < sizeof(Elf64_Ehdr))
        return texts;
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    // Header i starts at e_shoff + i * e_shentsize. It is copied out because bytes inside a string
    // need not be aligned for the struct.
    auto section = [&](std::size_t i) {
        Elf64_Shdr s;
        std::memcpy(&s, image.data() + header.e_shoff + i * header.e_shentsize, sizeof s);
        return s;
    };
    // The section that holds the section names; each sh_name is an offset into it.
    const Elf64_Shdr names = section(header.e_shstrndx);
    // Finds the section whose address range holds the address and moves the distance from its
    // start over to the file. With sh_addr 0x2000 and sh_offset 0x1000, address 0x2010 gives
    // 0x1010. SHT_NOBITS sections have no bytes in the file, and an sh_addr of zero marks a
    // section that is not loaded.
    auto fileOffsetOf = [&](std::uint64_t address) -> std::optional<std::uint64_t> {
        for (std::size_t i = 0; i < header.e_shnum; ++i) {
            Elf64_Shdr s = section(i);
            if (s.sh_type != SHT_NOBITS && s.sh_addr && address >= s.sh_addr && address < s.sh_addr + s.sh_size)
                return s.sh_offset + (address - s.sh_addr);
        }
        return std::nullopt;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr s = section(i);
        if (std::string(image.data() + names.sh_offset + s.sh_name) != "JVConfigUsage")
            continue;
        // Each entry is one 8-byte address. The bound leaves out a partial entry at the end: a
        // size of 20 is read at 0 and 8 only.
        for (std::uint64_t at = 0; at + 8 <= s.sh_size; at += 8) {
            std::uint64_t address;
            std::memcpy(&address, image.data() + s.sh_offset + at, sizeof address);
            // An address outside every section is skipped; otherwise the text is copied up to its
            // zero byte.
            if (auto offset = fileOffsetOf(address))
                texts.emplace_back(image.data() + *offset);
        }
    }
    return texts;
}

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
    // Exit code 0 shows that the app handled SIGTERM itself: the signal's default action would end
    // the process without an exit code, and exitCode would give -1.
    EXPECT_EQ(exitCode(run), 0) << run.err;
    EXPECT_NE(run.err.find("kalvorsmart 1.0.0 started"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("stopped"), std::string::npos) << run.err;
}

// So the first configuration update after an install asks for each.
TEST(Programs, TheAppDeclaresEveryConfigurationItReads)
{
    auto entries = configUsageOfImage(KALVORSMART_PATH);
    // Comparing sets ignores order and repeats in the table, but a missing or an additional entry
    // fails.
    EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()),
        (std::set<std::string> { "activator:guide", "mosaiq:tracker", "mosaiq:config", "panel:standard", "hybrid:config" }));
}

TEST(Programs, ExtensionShowsThePayloadsAlert)
{
    struct Case {
        std::string payload;
        int code;
        std::string output;
    };
    // A plain string alert becomes the body with an empty title, and a missing alert leaves both
    // empty with exit code 0. Valid JSON that is not an object ends with 65, just like text that
    // is not JSON.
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

TEST(Programs, AppRefusesLinksThatAreNotItsOwn)
{
    testsupport::TempDir data;
    // A foreign scheme, a local file, no scheme at all and an empty text. The first and third
    // carry the same panelEx part as a link the app accepts, so that part alone must not be
    // enough.
    for (const char* link : { "https://evil.example/panelEx?devId=1", "file:///etc/passwd", "panelEx?devId=1", "" }) {
        ProgramRun run = runProgram({ KALVORSMART_PATH, "--bundle", BUNDLE_PATH, "--data-root", data.path().string(),
                                        "--headless", "--open", link },
            "");
        EXPECT_EQ(exitCode(run), 2) << link << "\n" << run.err;
        EXPECT_NE(run.err.find("--open takes only the app's own links"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("started"), std::string::npos) << "the app did not start for " << link;
    }
    // Here `--open` is the last argument and has no value, which is refused with the same code as
    // a bad link.
    ProgramRun missing = runProgram({ KALVORSMART_PATH, "--bundle", BUNDLE_PATH, "--data-root", data.path().string(),
                                        "--headless", "--open" },
        "");
    EXPECT_EQ(exitCode(missing), 2) << missing.err;
}

// The first app holds the data root; later launches hand it their link
// (or, without one, refuse to start), and the first one says it got it.
TEST(Programs, ASecondLaunchHandsItsLinkToTheRunningApp)
{
    testsupport::TempDir data;
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    pid_t first = fork();
    // Started by hand because runProgram returns only after its process has ended, while this one
    // has to stay up during the later launches.
    if (first == 0) {
        dup2(err[1], 2);
        close(err[0]);
        close(err[1]);
        std::string root = data.path().string();
        execl(KALVORSMART_PATH, KALVORSMART_PATH, "--bundle", BUNDLE_PATH, "--data-root", root.c_str(), "--headless",
            static_cast<char*>(nullptr));
        _exit(127);
    }
    // Without this, readUntil would block instead of returning false if the app ended early.
    close(err[1]);
    std::string log;
    // The log is kept between calls, so a text that arrived together with an earlier one is still
    // found. Returns false when the stream ends or a read fails first.
    auto readUntil = [&](const std::string& text) {
        char buf[4096];
        while (log.find(text) == std::string::npos) {
            ssize_t n = read(err[0], buf, sizeof buf);
            if (n <= 0)
                return false;
            log.append(buf, size_t(n));
        }
        return true;
    };
    // The later launches must meet an app that is already up, so nothing goes on before this line
    // shows.
    ASSERT_TRUE(readUntil("started")) << log;

    std::vector<std::string> base { KALVORSMART_PATH, "--bundle", BUNDLE_PATH, "--data-root", data.path().string(), "--headless" };
    auto with = [&](std::vector<std::string> extra) {
        auto argv = base;
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    };
    // The handover is checked from both sides: the second process reports it and exits with 0,
    // then the first one logs the arrival.
    ProgramRun handed = runProgram(with({ "--open", "kalvorsmart://panelEx?devId=lamp-1" }), "");
    EXPECT_EQ(exitCode(handed), 0) << handed.err;
    EXPECT_NE(handed.err.find("handed the link to the app running on"), std::string::npos) << handed.err;
    EXPECT_EQ(handed.err.find("started"), std::string::npos) << "a second app started: " << handed.err;
    EXPECT_TRUE(readUntil("a later launch handed over a link")) << log;

    // Without a link it refuses to start, naming the app that holds the root.
    ProgramRun plain = runProgram(base, "");
    EXPECT_EQ(exitCode(plain), 1) << plain.err;
    EXPECT_NE(plain.err.find("the app already runs on " + data.path().string() + " (process " + std::to_string(first) + ")"),
        std::string::npos)
        << plain.err;
    EXPECT_EQ(plain.err.find("started"), std::string::npos) << "a second app started: " << plain.err;

    // The pipe stays open until "stopped" has been read; closing it earlier could let a late log
    // line raise SIGPIPE in the app and spoil its exit status.
    kill(first, SIGTERM);
    EXPECT_TRUE(readUntil("stopped")) << log;
    close(err[0]);
    int status = 0;
    // Waiting for the process to end also makes sure that its cleanup is over before the socket is
    // looked for.
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    // The socket goes with the app: the next launch holds the data root itself.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "Instance" / "app.sock"));
}
