/*
 * Writes lines through the file log sink into a temporary directory, under a clock the tests move
 * by hand, and checks when a new file starts, which old files go and how names carry their time. A
 * test logs through a sink, then lists the files through the manager and reads them back from
 * disk. The listing is newest first, so index 0 is the file written last. Sink and manager work on
 * the same directory, and limits set on the manager govern the sink's files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/log/JVFileLogSink.h"
#include "foundation/log/JVLogBurstLimit.h"
#include "foundation/log/JVLogFileManager.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

JVLogRecord line(std::string text)
{
    JVLogRecord r;
    r.flag = JVLogFlagInfo;
    r.message = std::move(text);
    return r;
}

class LogFileRollingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 1'700'000'000 is 2023-11-14 22:13:20 UTC, the base of the file names and dates expected
        // in the tests.
        m_clock = ManualClock::install(1'700'000'000.0);
        m_manager = std::make_shared<JVLogFileManager>((m_dir / "Logs").string(), "com.test.app");
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& info : m_manager->sortedLogFileInfos())
            out.push_back(info.fileName);
        return out;
    }
    std::string contents(const std::string& name) const { return testsupport::readFile(m_dir / "Logs" / name); }

    // Declared first and so destroyed last: the directory outlives the manager that works in it.
    testsupport::TempDir m_dir;
    std::shared_ptr<ManualClock> m_clock;
    std::shared_ptr<JVLogFileManager> m_manager;
};

} // namespace

TEST_F(LogFileRollingTest, NamesTellTheirUTCCreationTime)
{
    // The cases take in a fraction of a second, a leap day and the epoch itself. The .999 must
    // stay in its second and not round up to the next.
    struct Case {
        double time;
        const char* name;
    } cases[] = {
        { 1'700'000'000.0, "com.test.app 2023-11-14--22-13-20-000.log" },
        { 1'700'000'000.123, "com.test.app 2023-11-14--22-13-20-123.log" },
        { 951'782'400.999, "com.test.app 2000-02-29--00-00-00-999.log" },
        { 0.0, "com.test.app 1970-01-01--00-00-00-000.log" },
    };
    for (const auto& c : cases) {
        // Names hold whole milliseconds and a double cannot hold .123 exactly, so the way back is
        // compared within half a millisecond.
        EXPECT_EQ(m_manager->logFileNameForDate(c.time), c.name);
        auto parsed = m_manager->creationDateOfLogFileName(c.name);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_NEAR(*parsed, c.time, 0.0005) << c.name;
    }
    // Each name breaks one rule: another prefix, another extension, month 13, a letter among the
    // digits, no space after the prefix, and a single space where the double dash belongs.
    for (auto other : { "other.app 2023-11-14--22-13-20-000.log", "com.test.app 2023-11-14--22-13-20-000.txt",
             "com.test.app 2023-13-14--22-13-20-000.log", "com.test.app 2023-11-14--22-13-2x-000.log",
             "com.test.app2023-11-14--22-13-20-000.log", "com.test.app 2023-11-14 22-13-20-000.log" })
        EXPECT_FALSE(m_manager->creationDateOfLogFileName(other)) << other;
}

TEST_F(LogFileRollingTest, ANewFileWhenTheCurrentOneIsFull)
{
    m_manager->setMaximumFileSize(100);
    JVFileLogSink sink(m_manager);
    // Two texts: a repeated one would be folded into a count.
    std::string sixty(59, 'x'), otherSixty(59, 'y');
    sink.logMessage(line(sixty)); // 60 bytes with its line feed
    // Names resolve to a millisecond, so after this step a new file would get a time of its own.
    m_clock->advance(0.001);
    sink.logMessage(line(otherSixty)); // 120: full, closed after this line
    m_clock->advance(0.001);
    sink.logMessage(line("third"));

    auto files = names();
    // The size is judged after a line is written, so the first file keeps both lines whole and
    // ends at 120 bytes, above the limit of 100. The third line then opens the second file.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(contents(files[1]), sixty + "\n" + otherSixty + "\n");
    EXPECT_EQ(contents(files[0]), "third\n");
}

TEST_F(LogFileRollingTest, ANewFileAfterADay)
{
    JVFileLogSink sink(m_manager);
    sink.logMessage(line("monday"));
    // One second short of a day, so the file is still in use. The further second below makes its
    // age exactly 86'400, which already counts as a day.
    m_clock->advance(86'399);
    sink.logMessage(line("still monday's file"));
    EXPECT_EQ(names().size(), 1u);
    m_clock->advance(1);
    sink.logMessage(line("tuesday"));
    auto files = names();
    ASSERT_EQ(files.size(), 2u);
    // The new file is named for the moment of its first line, 1'700'000'000 + 86'400, not for the
    // moment the old one expired.
    EXPECT_EQ(files[0], m_manager->logFileNameForDate(1'700'086'400.0));
    EXPECT_EQ(contents(files[0]), "tuesday\n");
}

TEST_F(LogFileRollingTest, KeepsTheNewestFilesOfTheCount)
{
    JVFileLogSink sink(m_manager);
    std::vector<std::string> created;
    for (int i = 0; i < 5; ++i) {
        sink.logMessage(line("file " + std::to_string(i)));
        // The path is read before the roll, while this file is still the current one. The clock
        // then moves on so that the next file gets a later name.
        created.push_back(*sink.currentLogFilePath());
        sink.rollLogFile();
        m_clock->advance(1);
    }
    auto files = names();
    // No limit is set in this test, so the three files kept, 2 to 4, come from the manager's
    // default count.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(contents(files[0]), "file 4\n");
    EXPECT_EQ(contents(files[2]), "file 2\n");
    EXPECT_FALSE(fs::exists(created[0]));
    EXPECT_FALSE(fs::exists(created[1]));
}

TEST_F(LogFileRollingTest, KeepsToTheDiskQuotaOldestFirst)
{
    // A count of 0 does not mean that no file is kept: three are left at the end, and the quota
    // alone decides which.
    m_manager->setMaximumNumberOfLogFiles(0);
    m_manager->setLogFilesDiskQuota(250);
    JVFileLogSink sink(m_manager);
    for (int i = 0; i < 4; ++i) {
        // A different letter on each pass keeps the lines from being folded as repeats, so each
        // file holds 99 letters and a line feed, 100 bytes.
        std::string hundred(99, char('q' + i));
        sink.logMessage(line(hundred));
        sink.rollLogFile();
        m_clock->advance(1);
    }
    // Each new file starts with the oldest files deleted until the rest fit:
    // at the fourth and at the fifth file 300 bytes were on disk.
    sink.logMessage(line("last"));
    auto infos = m_manager->sortedLogFileInfos();
    std::uint64_t total = 0;
    for (const auto& info : infos)
        total += info.fileSize;
    // At the fourth file 300 bytes shrink to 200 and grow to 300 again. At the fifth they shrink
    // to 200 once more, and "last" with its line feed adds 5.
    EXPECT_EQ(total, 205u);
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos.back().fileName, m_manager->logFileNameForDate(1'700'000'002.0));
}

TEST_F(LogFileRollingTest, ADeletedFileIsReplaced)
{
    JVFileLogSink sink(m_manager);
    sink.logMessage(line("before"));
    auto first = *sink.currentLogFilePath();
    // On POSIX systems a write to an open file still succeeds after its name is removed, so a
    // failed write cannot be what tells the sink of the loss.
    fs::remove(first);
    // Without this step the new file could take the very name just removed, and the comparison of
    // the paths would prove nothing.
    m_clock->advance(1);
    sink.logMessage(line("after"));
    auto files = names();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(m_dir / "Logs" / files[0], fs::path(first));
    EXPECT_EQ(contents(files[0]), "after\n");
}

TEST_F(LogFileRollingTest, ARestartGoesOnWithTheNewestUsableFile)
{
    {
        // The end of the scope destroys the sink as the end of a run would. The next sink has to
        // find the file on disk, through the manager.
        JVFileLogSink sink(m_manager);
        sink.logMessage(line("one"));
    }
    m_clock->advance(60);
    {
        JVFileLogSink sink(m_manager);
        sink.logMessage(line("two"));
    }
    auto files = names();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(contents(files[0]), "one\ntwo\n");

    // The file is now 86'460 seconds old, past its day, so a new sink starts another file instead
    // of going on with it.
    m_clock->advance(86'400);
    JVFileLogSink later(m_manager);
    later.logMessage(line("three"));
    EXPECT_EQ(names().size(), 2u);
}

TEST_F(LogFileRollingTest, FilesAreForThisUserOnly)
{
    JVFileLogSink sink(m_manager);
    sink.logMessage(line("private"));
    // The mask keeps the group and other bits only, so the test leaves open which rights the owner
    // has.
    auto perms = fs::status(*sink.currentLogFilePath()).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(LogFileRollingTest, NamesTakenInOneMillisecondMoveOn)
{
    // The clock stands still between the two calls, so the second name is already taken and moves
    // on by a millisecond. The creation date moves with it, which keeps the newest-first order
    // right.
    auto a = m_manager->createNewLogFile();
    auto b = m_manager->createNewLogFile();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->fileName, b->fileName);
    EXPECT_NEAR(b->creationDate - a->creationDate, 0.001, 1e-6);
    EXPECT_EQ(names().front(), b->fileName);
}

// A bad day, as the log saw one: every second a retry loop says the same
// failure fifty times and thirty requests fail, each its own line. What a
// minute takes stays within its budget, the repeats become one count line,
// what was left out is said at the next minute, and over half an hour the
// files stay within their quota.
TEST_F(LogFileRollingTest, ABadDayIsBoundedByTheMinuteAndByTheFiles)
{
    // Room for the first minutes, which are measured; a small disk's
    // quota from then on.
    m_manager->setMaximumFileSize(64u << 10);
    // Nothing may be deleted during the measured minutes, because the growth is taken as the
    // difference of two unsigned totals.
    m_manager->setMaximumNumberOfLogFiles(100);
    m_manager->setLogFilesDiskQuota(10u << 20);
    JVFileLogSink sink(m_manager);
    const std::uint64_t budget = JVLogBurstLimit::kDefaultBytesPerMinute;
    const std::string failure = "MQTT publish failed: the broker did not answer";
    auto onDisk = [&] {
        std::uint64_t total = 0;
        for (const auto& info : m_manager->sortedLogFileInfos())
            total += info.fileSize;
        return total;
    };
    // The files are joined newest first, so this text is good for counting lines but not for
    // judging their order.
    auto everything = [&] {
        std::string text;
        for (const auto& name : names())
            text += contents(name);
        return text;
    };
    auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };

    // The running number makes each request line different, so none is folded and only the budget
    // holds them back. Thirty lines of about 200 bytes a second come to some 360,000 bytes a
    // minute.
    std::int64_t request = 0;
    std::uint64_t before = 0;
    for (int minute = 0; minute < 30; ++minute) {
        for (int second = 0; second < 60; ++second) {
            for (int i = 0; i < 50; ++i)
                sink.logMessage(line(failure));
            for (int i = 0; i < 30; ++i)
                sink.logMessage(line("request " + std::to_string(++request) + " failed: " + std::string(180, 'e')));
            m_clock->advance(1);
        }
        // From here on old files are deleted, so the total no longer shows what a minute added and
        // the measurement above stops at minute 2.
        if (minute == 3) {
            m_manager->setMaximumNumberOfLogFiles(3);
            m_manager->setLogFilesDiskQuota(192u << 10);
        }
        if (minute < 3) {
            // Before old files go: what this minute added.
            std::uint64_t now = onDisk();
            EXPECT_LE(now - before, budget + 256) << "minute " << minute;
            EXPECT_GT(now - before, budget / 2) << "minute " << minute << " was not silenced";
            before = now;
        }
        if (minute == 1) {
            std::string text = everything();
            // The text covers two minutes, that is 120 bursts. A burst of fifty may leave the
            // failure itself once, and the other 49 are told in one count line.
            EXPECT_LE(count(text, failure + "\n"), 2u * 60) << "each burst is one line and its count";
            EXPECT_GE(count(text, "(the line before was repeated 49 more times)"), 1u);
            // The second minute has reported what the first left out. Its own losses are told only
            // once the third begins, so there is exactly one such line.
            EXPECT_EQ(count(text, "were left out of the minute before: the log takes at most "
                    + std::to_string(budget) + " bytes a minute)"), 1u);
        }
    }
    sink.flush();
    // The quota is applied when a file is started, and that file may then grow to its full size.
    // The bound is therefore 192 KiB plus 64 KiB.
    EXPECT_LE(onDisk(), m_manager->logFilesDiskQuota() + m_manager->maximumFileSize());
    EXPECT_LE(names().size(), 3u);
}
