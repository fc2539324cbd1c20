// Crash reports left by a program that crashed reach the local cloud once,
// as "Crash" records, and stay on the device while the cloud refuses them.

#include <spawn.h>
#include <sys/wait.h>

#include "features/diagnostics/analytics/JVAPMAppFacts.h"
#include "features/diagnostics/analytics/JarvoSmartAPM.h"
#include "features/diagnostics/analytics/JarvoSmartAPMCrash.h"
#include "features/diagnostics/analytics/JarvoSmartAPMDump.h"
#include "tests/features/diagnostics/analytics/APMFixture.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudAnalyticsCalls.h"
#include "tools/cloud/CloudFault.h"

// Makes real crash reports and follows them to the local cloud. Most come from a child program
// that writes into a directory shared with the test, others from the reporting calls made in this
// process. upload() then sends what lies in that directory, and crashRecords() reads back what the
// cloud kept. A report is deleted once the cloud has taken it and stays when the call is refused,
// so the tests check the directory and the cloud together.
extern char** environ;

namespace {

class JVAPMCrashCloudTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir / "root").string());
        resetAnalytics();
        reports = (dir / "reports").string();
        // Set before the start, so that the running reporter and the child program use the same
        // directory.
        JarvoSmartAPMCrash::setReportsDirectory(reports);
        JarvoSmartAPM::startAPM();
        JVAPM::waitUntilIdle();
    }

    void TearDown() override
    {
        resetAnalytics();
        // The directory is a static setting that would outlast this fixture, so it is changed back
        // before the temporary directory goes.
        JarvoSmartAPMCrash::setReportsDirectory({});
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
        ApiCloudFixture::TearDown();
    }

    // The reporter's child program, crashing as `mode` says, into `reports`.
    void crashChild(const std::string& mode)
    {
        std::string child = testsupport::builtProgram(JV_CRASH_CHILD).string();
        // Tells AddressSanitizer, where the child is built with it, to leave the segfault and
        // abort signals to the crash reporter and to skip the leak check.
        std::vector<std::string> env { "ASAN_OPTIONS=handle_segv=0:handle_abort=0:detect_leaks=0" };
        // Drops an inherited ASAN_OPTIONS, so that the child sees just the value set above.
        for (char** e = environ; *e; ++e)
            if (!std::string_view(*e).starts_with("ASAN_OPTIONS="))
                env.emplace_back(*e);
        // These pointers reach into the strings of `env`, so they are taken only after the last
        // string is added. A growing vector moves its strings, which would leave earlier pointers
        // dangling.
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args { child, reports, mode };
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        // posix_spawn finds the end of both arrays by a null pointer.
        argv.push_back(nullptr);
        pid_t pid = 0;
        // posix_spawn returns its error number instead of setting errno. A failed ASSERT leaves
        // only this helper, and the calling test goes on to its own checks.
        ASSERT_EQ(posix_spawn(&pid, child.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
        int status = 0;
        // Waits until the child has ended, so that its reports are there when the test looks. The
        // status is not checked: the tests judge the child by what it wrote.
        waitpid(pid, &status, 0);
    }

    // Gives true when the reports were sent, false when the call was refused or there was nothing
    // to send, and no value when no answer came within 20 seconds.
    std::optional<bool> upload()
    {
        // Shared with the callback, which may still arrive after the wait has given up and this
        // function has returned.
        auto sent = std::make_shared<std::optional<bool>>();
        JarvoSmartAPMCrash::uploadNow([sent](bool ok) { *sent = ok; });
        NSRunLoop::runUntil([&] { return sent->has_value(); }, 20.0);
        return *sent;
    }

    std::vector<Value> crashRecords()
    {
        std::vector<Value> out;
        // Other kinds of events may reach the cloud in the same test, so only records named
        // "Crash" are taken.
        for (const auto& r : CloudAnalyticsCalls::records(*cloud))
            if (r.record["event"].stringValue() == "Crash")
                out.push_back(r.record);
        return out;
    }

    testsupport::TempDir dir;
    std::string previousRoot;
    std::string reports;
};

TEST_F(JVAPMCrashCloudTest, ReportsOfTheLastRunAreUploadedOnce)
{
    crashChild("abort");
    crashChild("user");
    ASSERT_EQ(JVCrashReporter::reportsIn(reports).size(), 2u);
    EXPECT_EQ(upload(), std::optional<bool>(true));
    auto records = crashRecords();
    ASSERT_EQ(records.size(), 2u);
    // Oldest first: the crash, then the reported error.
    EXPECT_EQ(records[0]["infos"]["category"], Value("Native"));
    EXPECT_EQ(records[1]["infos"]["category"], Value("Error"));
    for (const auto& r : records) {
        // The report travels as JSON text inside one attribute, so it has to be parsed before its
        // fields can be read.
        auto report = Value::fromJSON(r["attributes"]["crash"].stringValue());
        ASSERT_TRUE(report);
        EXPECT_EQ((*report)["user"]["system"]["vc"], Value("CrashPage"));
        EXPECT_TRUE(r["eventID"].stringValue().starts_with("eid-"));
    }
    EXPECT_TRUE(JVCrashReporter::reportsIn(reports).empty());
    // With the directory empty there is nothing to send, which is answered with false, and the
    // cloud still holds two records.
    EXPECT_EQ(upload(), std::optional<bool>(false));
    EXPECT_EQ(crashRecords().size(), 2u);
}

TEST_F(JVAPMCrashCloudTest, ARefusedUploadKeepsTheReports)
{
    crashChild("throw");
    // Refuses one call. The second upload below needs no new crash, because the report kept on
    // disk is sent then.
    cloud->injectFault(CloudFault::serverError(JarvoSmartAPM::kApiName, "SYSTEM_ERROR", "refused"));
    EXPECT_EQ(upload(), std::optional<bool>(false));
    EXPECT_EQ(JVCrashReporter::reportsIn(reports).size(), 1u);
    EXPECT_TRUE(crashRecords().empty());
    EXPECT_EQ(upload(), std::optional<bool>(true));
    EXPECT_EQ(crashRecords().size(), 1u);
}

// Only the address of this function is used, as the top frame of a made-up stack. C linkage keeps
// its symbol name plain.
extern "C" __attribute__((noinline)) void jvDumpTopFunction() { }

TEST_F(JVAPMCrashCloudTest, AStallDumpLeadsWithTheHandledThreadAndGoesAsADump)
{
    // Lets work queued by the start run first, since the dump part must be started before it can
    // take a report.
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(JarvoSmartAPMDump::isStarted());
    auto top = reinterpret_cast<std::uintptr_t>(&jvDumpTopFunction);
    // Two addresses go in as the stalled thread's stack, so the first thread of the report must
    // show a backtrace of two entries.
    ASSERT_TRUE(JarvoSmartAPMDump::reportDump(2001, "DumpWithMainThreadBlock", { top, top + 1 }));
    auto stored = JVCrashReporter::reportsIn(reports);
    ASSERT_EQ(stored.size(), 1u);
    auto report = Value::fromJSON(stored[0].text);
    ASSERT_TRUE(report);
    const Value& first = (*report)["crash"]["threads"][0];
    EXPECT_EQ(first["name"], Value("HandledThread"));
    // The stalled thread leads the report, yet it must not be marked as the one that crashed.
    EXPECT_EQ(first["crashed"], Value(false));
    EXPECT_EQ(first["backtrace"]["contents"].count(), 2u);
    EXPECT_EQ((*report)["crash"]["error"]["user_reported"]["name"], Value("DumpWithMainThreadBlock"));
    // A dump starts no upload of its own; the next crash upload takes it.
    EXPECT_EQ(upload(), std::optional<bool>(true));
    auto records = crashRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["infos"]["category"], Value("Dump"));
}

TEST_F(JVAPMCrashCloudTest, AReportedErrorGoesOutWithoutTheKeysInItsReason)
{
    ASSERT_TRUE(JarvoSmartAPMCrash::isStarted());
    JarvoSmartAPMCrash::reportError("decrypt failed with localKey 00112233445566778899aabbccddeeff");
    EXPECT_EQ(upload(), std::optional<bool>(true));
    auto records = crashRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["infos"]["category"], Value("Error"));
    std::string text = records[0]["attributes"]["crash"].stringValue();
    EXPECT_EQ(text.find("00112233445566778899aabbccddeeff"), std::string::npos) << text;
    // Only the key is taken out. The words around it have to survive, or the report would say
    // nothing of the error.
    EXPECT_NE(text.find("decrypt failed"), std::string::npos);
    // The two-second upload it scheduled finds nothing left to send.
    clock->advance(JarvoSmartAPMCrash::kUploadDelay);
    NSRunLoop::runUntilIdle();
    // Still one record: the report was gone from the directory before the delayed upload came due.
    EXPECT_EQ(crashRecords().size(), 1u);
}

// Each report carries the kind it was written as; once written the kind
// goes back to 4.
TEST_F(JVAPMCrashCloudTest, EachReportCarriesItsKind)
{
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(JarvoSmartAPMCrash::isStarted());
    ASSERT_TRUE(JarvoSmartAPMDump::isStarted());
    auto top = reinterpret_cast<std::uintptr_t>(&jvDumpTopFunction);
    struct Case {
        const char* name;
        std::function<void()> report;
        std::int64_t kind;
    };
    // reportError files under a fixed name, while reportException uses its first argument, here
    // "Caught". Both are kind 1, dumps are 2 and React Native errors are 3.
    for (const Case& c : { Case { "JarvoSmart_Error", [] { JarvoSmartAPMCrash::reportError("guard caught it"); }, 1 },
             Case { "Caught", [] { JarvoSmartAPMCrash::reportException("Caught", "by a guard"); }, 1 },
             Case { "JarvoSmart_ReactNative",
                 [] { JarvoSmartAPMCrash::reportReactNativeException("bundle failed", { "at main.js:1" }); }, 3 },
             Case { "DumpWithMainThreadBlock",
                 [top] { JarvoSmartAPMDump::reportDump(2001, "DumpWithMainThreadBlock", { top }); }, 2 } }) {
        SCOPED_TRACE(c.name);
        // Clears the report of the case before, so that exactly one is found after this call.
        JVCrashReporter::deleteAllReports();
        c.report();
        auto stored = JVCrashReporter::reportsIn(reports);
        ASSERT_EQ(stored.size(), 1u);
        auto report = Value::fromJSON(stored[0].text);
        ASSERT_TRUE(report);
        EXPECT_EQ((*report)["crash"]["error"]["user_reported"]["name"], Value(c.name));
        EXPECT_EQ((*report)["user"]["excptionType"], Value(c.kind));
        // Read in every pass, so a kind that stuck after one report is caught before it can colour
        // the next.
        EXPECT_EQ(JVAPMAppFacts::excptionType(), 4u);
    }
}

TEST(JVAPMCrashCategory, TheFirstNameFoundDecides)
{
    struct Case {
        const char* text;
        const char* category;
    };
    // The first two texts hold two names each: ReactNative wins over Error, and Error over the
    // dump. A text with none of the names, such as a bare signal, counts as "Native".
    for (auto c : { Case { "{\"name\":\"JarvoSmart_ReactNative\",\"x\":\"JarvoSmart_Error\"}", "ReactNative" },
             Case { "{\"name\":\"JarvoSmart_Error\",\"x\":\"DumpWithMainThreadBlock\"}", "Error" },
             Case { "{\"name\":\"DumpWithMainThreadBlock\"}", "Dump" }, Case { "{\"signal\":11}", "Native" } })
        EXPECT_EQ(JarvoSmartAPMCrash::category(c.text), c.category) << c.text;
}

} // namespace
