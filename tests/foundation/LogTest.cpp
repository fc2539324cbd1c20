/*
 * Sends log calls from their entry points through the notification, the dispatcher and the
 * formatters to the encrypted lines on disk, and checks what comes out at each stage. The fixture
 * starts the log on a temporary directory with a fixed clock, and files are read back only after a
 * flush of the dispatcher, since records may still be queued. Lines are decrypted with the
 * project's own AES code or, where the format itself is at stake, with the openssl command. The
 * key provider, the time zone and the user defaults are shared by the whole process, so a test
 * that changes one puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/log/JVConsoleLogSink.h"
#include "foundation/log/JVLogDispatcher.h"
#include "foundation/log/JVLogger.h"
#include "foundation/log/JVLoggerConsoleFormatter.h"
#include "foundation/log/JVLoggerDebugFileFormatter.h"
#include "foundation/log/JVLoggerFileFormatter.h"
#include "foundation/log/JVLoggerImpl.h"
#include "foundation/log/JVLoggerService.h"
#include "foundation/log/JVLogSettings.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/support/TestSupport.h"
#include "tests/support/LogLinesCapture.h"

namespace {

// The sixteen characters are themselves the sixteen bytes of the AES-128 key. They are not read as
// hex, although they look like it.
constexpr const char* kDefaultKey = "3c91d0a7b4e8f260";

// Decrypts one hex line with the openssl command line, which proves the
// file format without our own AES code.
std::optional<std::string> opensslDecrypt(const std::string& hexLine, const std::string& key)
{
    // A line that is not hex ends here, before any file is written or process started.
    auto cipher = hexDecode(hexLine);
    if (!cipher)
        return std::nullopt;
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "line.bin", stringFromBytes(*cipher));
    // The command takes its key in hex, so the key's characters are encoded once more. ECB mode
    // uses no initialisation vector, hence no further option.
    std::string command = "openssl enc -d -aes-128-ecb -K " + hexEncode(bytesFromString(key)) + " -in '"
        + (dir / "line.bin").string() + "' -out '" + (dir / "line.json").string() + "' 2>/dev/null";
    // A wrong key mostly shows as bad padding and a non-zero exit. About one wrong key in 256
    // yields valid padding by chance, so success alone does not prove the key.
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    return testsupport::readFile(dir / "line.json");
}

// Keeps the records as the dispatcher hands them over, before any formatter has turned them into
// text. The vector has no lock, so a test reads it only after flushing the dispatcher.
class CapturingSink : public JVLogSink {
public:
    void logMessage(const JVLogRecord& record) override { records.push_back(record); }
    std::vector<JVLogRecord> records;
};

JVLogRecord logRecord(JVLogFlag flag, std::string message, Value params = Value::dict({ { "module", "Home" } }))
{
    JVLogRecord r;
    r.flag = flag;
    r.message = std::move(message);
    r.function = "load";
    // The fraction of .9 shows in the console tests that the time is cut to whole seconds, not
    // rounded: the line says 23 seconds, not 24.
    r.timestamp = 1'700'000'123.9;
    r.params = std::move(params);
    return r;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_clock = ManualClock::install(1'700'000'123.75);
        m_manager = std::make_shared<JVLogFileManager>((m_dir / "Logs").string(), "com.test.app");
        // Comes after the clock and the manager, because the log writes through this manager from
        // here on.
        JVLoggerImpl::startLogWithFileManager(m_manager);
    }
    void TearDown() override
    {
        // The dispatcher is shared by all tests of the program. A sink left installed would go on
        // receiving the records of later tests.
        JVLoggerImpl::stopLog();
        JVLogDispatcher::shared().removeLogger(m_capture);
    }

    // Every line of every log file, oldest file first.
    std::vector<std::string> lines()
    {
        // Without the flush, records still in the queue would be absent from the files, and a test
        // would fail or pass by timing.
        JVLogDispatcher::shared().flush();
        std::vector<std::string> out;
        auto paths = m_manager->sortedLogFilePaths();
        // The manager lists the newest file first, so walking backwards gives the lines in the
        // order they were written.
        for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
            std::istringstream in(testsupport::readFile(*it));
            for (std::string line; std::getline(in, line);)
                out.push_back(line);
        }
        return out;
    }
    // A line that cannot be decrypted or parsed becomes a default Value and is not skipped. The
    // size of the result is thus still the number of lines on disk, and the comparison in the test
    // fails on the bad one.
    std::vector<Value> decodedLines(const std::string& key = kDefaultKey)
    {
        std::vector<Value> out;
        for (const auto& line : lines())
            out.push_back(Value::fromJSON(jv_AES128DecryptWithKey(line, key).value_or("")).value_or(Value()));
        return out;
    }
    // Meant to be called once in a test: m_capture remembers only the last sink, and TearDown
    // removes only that one.
    std::shared_ptr<CapturingSink> capture()
    {
        m_capture = std::make_shared<CapturingSink>();
        JVLogDispatcher::shared().addLogger(m_capture, JVLogLevelAll);
        return m_capture;
    }

    testsupport::TempDir m_dir;
    std::shared_ptr<ManualClock> m_clock;
    std::shared_ptr<JVLogFileManager> m_manager;
    std::shared_ptr<CapturingSink> m_capture;
};

} // namespace

TEST_F(LogTest, AnInfoLineIsEncryptedJSONThatOpenSSLReads)
{
    JVLogger_impl(1, "Home", "HomeList.cpp", "reload", 12, "loaded %d homes", 3);
    auto all = lines();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].find_first_not_of("0123456789abcdef"), std::string::npos) << "lower-case hex only";

    auto json = opensslDecrypt(all[0], kDefaultKey);
    ASSERT_TRUE(json) << "openssl could not decrypt the line";
    // These two searches work because the logged text itself has no comma or quoted colon followed
    // by a space.
    EXPECT_EQ(json->find("\": "), std::string::npos) << "compact JSON: " << *json;
    EXPECT_EQ(json->find(", "), std::string::npos) << "compact JSON: " << *json;
    auto parsed = Value::fromJSON(*json);
    ASSERT_TRUE(parsed) << *json;
    // Of the call's arguments the file name and line number do not reach the JSON. The level
    // becomes a name, and the clock's 1'700'000'123.75 is cut to whole seconds.
    EXPECT_EQ(*parsed, Value::dict({
                           { "level", "INFO" },
                           { "module", "Home" },
                           { "payload", Value::array({ Value::dict({ { "func", "reload" } }), Value::dict({ { "log", "loaded 3 homes" } }) }) },
                           { "timestamp", 1'700'000'123 },
                       }));
}

TEST_F(LogTest, TextOutsideASCIISurvivesTheRoundTrip)
{
    JVLogger_impl(2, "Scene", "f", "g", 1, "%s", "客厅 ✓ Grüße");
    auto all = lines();
    ASSERT_EQ(all.size(), 1u);
    auto json = opensslDecrypt(all[0], kDefaultKey);
    ASSERT_TRUE(json);
    EXPECT_NE(json->find("客厅 ✓ Grüße"), std::string::npos) << "raw UTF-8 in the JSON: " << *json;
    EXPECT_EQ((*Value::fromJSON(*json))["level"], Value("WARN"));
}

TEST_F(LogTest, OnlyInfoAndAboveReachTheFile)
{
    struct Case {
        long level;
        const char* expected; // nullptr: no line
    } cases[] = {
        { 0, nullptr }, { 1, "INFO" }, { 2, "WARN" }, { 3, "ERROR" }, { 7, nullptr }, { -1, nullptr },
    };
    for (const auto& c : cases) {
        // Lines of earlier cases stay in the file, so each message carries its level and is looked
        // up by its text, not by its position.
        std::string message = "level " + std::to_string(c.level);
        JVLogger_impl(c.level, "M", "f", "g", 1, "%s", message.c_str());
        auto decoded = decodedLines();
        auto it = std::find_if(decoded.begin(), decoded.end(),
            [&](const Value& v) { return v["payload"][1]["log"] == Value(message); });
        if (c.expected) {
            ASSERT_NE(it, decoded.end()) << message;
            EXPECT_EQ((*it)["level"], Value(c.expected));
        } else {
            EXPECT_EQ(it, decoded.end()) << message << " should not be written";
        }
    }
}

TEST_F(LogTest, EveryCallPostsTheNotification)
{
    // Made before the first call so that it hears all three.
    testsupport::LogLinesCapture posted;
    JVLogger_impl(0, "Pairing", "Ez.cpp", "send", 77, "round %d", 2);
    JVLogger_impl(7, "Pairing", "Ez.cpp", "send", 78, "odd");
    JVLogger_impl(1, "Pairing", "Ez.cpp", "send", 79, nullptr);
    auto seen = posted.entries();
    // Three calls but two entries: the one with a null format posts nothing.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Value::dict({
                           { "level", 0 },
                           { "module", "Pairing" },
                           { "file", "Ez.cpp" },
                           { "func", "send" },
                           { "line", 77 },
                           { "isSDK", false },
                           { "message", "round 2" },
                       }));
    // The notification carries the level as the caller gave it. Only the way to the file treats 7
    // as debug, which is why the log stays empty below.
    EXPECT_EQ(seen[1]["level"], Value(7));
    EXPECT_TRUE(lines().empty()) << "debug messages never reach the file";
}

TEST_F(LogTest, NotificationsWithMissingKeysUseTheirDefaults)
{
    auto sink = capture();
    auto& center = NSNotificationCenter::defaultCenter();
    // The three posts leave out ever fewer keys, so each default can be seen on its own.
    center.post(JarvoSmartLogNotification, nullptr, Value::dict({ { "message", "no level" } }));
    center.post(JarvoSmartLogNotification, nullptr, Value::dict({ { "level", 1 }, { "message", "no module" } }));
    center.post(JarvoSmartLogNotification, nullptr,
        Value::dict({ { "level", 1 }, { "module", "Cam" }, { "isSDK", true }, { "consoleLog", false }, { "message", "quiet" } }));
    JVLogDispatcher::shared().flush();

    ASSERT_EQ(sink->records.size(), 3u);
    EXPECT_EQ(sink->records[0].flag, JVLogFlagDebug);
    // An absent module is stored as an empty string. The name OtherModule is put in by the file
    // formatter, as the decoded lines below show.
    EXPECT_EQ(sink->records[0].params, Value::dict({ { "module", "" }, { "isSDK", false }, { "consoleLog", true } }));
    EXPECT_EQ(sink->records[2].params, Value::dict({ { "module", "Cam" }, { "isSDK", true }, { "consoleLog", false } }));

    auto decoded = decodedLines();
    // Three records but two lines: without a level the first counts as debug, which the file does
    // not take. A false consoleLog keeps a record off the console only, so the third is written.
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0]["module"], Value("OtherModule"));
    EXPECT_EQ(decoded[1]["module"], Value("Cam"));
}

TEST_F(LogTest, AMessageIsNeverFormattedTwice)
{
    // This function takes a finished text, so the percent signs are plain characters. A second
    // pass through printf-style formatting would read arguments nobody passed, and %n would even
    // write through one.
    JVLogger_notification(1, "M", "f", "g", 1, "100%d %s %@ %n");
    // Here one pass of formatting is due, for the outer %s. The %s inside the argument must come
    // through untouched.
    JVLogger_impl(1, "M", "f", "g", 1, "%s", "50%s done");
    auto decoded = decodedLines();
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0]["payload"][1]["log"], Value("100%d %s %@ %n"));
    EXPECT_EQ(decoded[1]["payload"][1]["log"], Value("50%s done"));
}

TEST_F(LogTest, ErrorsAreQueuedButKeepTheirOrder)
{
    // The error is logged first on purpose: if errors took a slower way than other lines, the info
    // line would overtake it and the order would be reversed.
    JVLogger_impl(3, "M", "f", "g", 1, "first, an error");
    JVLogger_impl(1, "M", "f", "g", 1, "then info");
    auto decoded = decodedLines();
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0]["payload"][1]["log"], Value("first, an error"));
    EXPECT_EQ(decoded[1]["payload"][1]["log"], Value("then info"));
}

TEST_F(LogTest, TextThatIsNotUTF8IsDroppedAlone)
{
    // The bytes FF and FE never occur in UTF-8. The record is dropped whole, with no replacement
    // characters, and the next one is written as usual.
    JVLogger_notification(1, "M", "f", "g", 1, "bad \xff\xfe bytes");
    JVLogger_impl(1, "M", "f", "g", 1, "good");
    auto decoded = decodedLines();
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0]["payload"][1]["log"], Value("good"));
}

TEST_F(LogTest, TheServiceLogsWithoutTheNotification)
{
    testsupport::LogLinesCapture posted;
    JVLoggerService::logWithLevel(3, "Boot", "main.cpp", "main", 5, "ready in %d ms", 120);
    JVLoggerService::logWithLevel(1, "Boot", "main.cpp", "main", 5, nullptr);
    // The capture was listening before both calls, so an empty list shows that the service reaches
    // the log by another way than the notification.
    EXPECT_EQ(posted.entries().size(), 0u);
    auto decoded = decodedLines();
    // Two calls but one line: a null format writes nothing here either.
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0]["level"], Value("ERROR"));
    EXPECT_EQ(decoded[0]["module"], Value("Boot"));
    EXPECT_EQ(decoded[0]["payload"][1]["log"], Value("ready in 120 ms"));
}

TEST_F(LogTest, TheOEMConfigurationMaySetTheLogKey)
{
    JVLogSettings::setProvider([](std::string_view name) -> std::optional<std::string> {
        if (name == JVLogSettings::kLogEncryptionKeySetting)
            return "brandkey-16bytes";
        return std::nullopt;
    });
    // The formatter takes its key when it is made: this one still encrypts with the brand key
    // below, after the provider has changed twice.
    JVLoggerFileFormatter branded;
    // These nine characters cannot be an AES-128 key, which needs sixteen, so the next formatter
    // falls back to the default key.
    JVLogSettings::setProvider([](std::string_view) -> std::optional<std::string> { return "too short"; });
    JVLoggerFileFormatter fallback;
    // Reset before the first assertion, so that a failing one cannot leave the provider in place
    // for later tests.
    JVLogSettings::setProvider(nullptr);

    auto line = branded.formatLogMessage(logRecord(JVLogFlagInfo, "branded"));
    ASSERT_TRUE(line);
    auto json = opensslDecrypt(*line, "brandkey-16bytes");
    ASSERT_TRUE(json);
    EXPECT_EQ((*Value::fromJSON(*json))["payload"][1]["log"], Value("branded"));
    auto wrongKey = opensslDecrypt(*line, kDefaultKey);
    // Either outcome is right for a wrong key: openssl mostly rejects the padding, but now and
    // then it accepts it and returns garbage.
    EXPECT_TRUE(!wrongKey || wrongKey->find("branded") == std::string::npos);

    auto plain = fallback.formatLogMessage(logRecord(JVLogFlagInfo, "fallback"));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(jv_AES128DecryptWithKey(*plain, kDefaultKey).has_value());
}

TEST_F(LogTest, ConsoleLinesAndTheirFilter)
{
    // Console lines show local time. The record's 22:15:23 UTC plus eight hours is 06:15:23 on the
    // following day, so the date has to change too.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600));
    EXPECT_EQ(JVLoggerConsoleFormatter::getFormatLogMessage(logRecord(JVLogFlagWarning, "low battery")),
        "2023-11-15 06:15:23 [WARN] <Home> low battery");
    // A verbose record has no level name of its own and shows as OTHER, and without a module the
    // line says OtherModule.
    EXPECT_EQ(JVLoggerConsoleFormatter::getFormatLogMessage(logRecord(JVLogFlagVerbose, "x", Value::dict())),
        "2023-11-15 06:15:23 [OTHER] <OtherModule> x");
    NSTimeZone::setDefaultTimeZone(std::nullopt);

    // A line is shown when consoleLog is not false and the record is at least as severe as the
    // console level. A null consoleLog counts as true, and a false one hides even an error at
    // debug level.
    struct Case {
        JVLogFlag flag;
        Value consoleLog;
        JVLogFlag consoleLevel;
        bool shown;
    } cases[] = {
        { JVLogFlagDebug, Value(), JVLogFlagDebug, true },
        { JVLogFlagDebug, Value(true), JVLogFlagInfo, false },
        { JVLogFlagInfo, Value(true), JVLogFlagInfo, true },
        { JVLogFlagError, Value(false), JVLogFlagDebug, false },
        { JVLogFlagWarning, Value(), JVLogFlagError, false },
        { JVLogFlagError, Value(), JVLogFlagError, true },
    };
    JVLoggerConsoleFormatter console;
    for (const auto& c : cases) {
        console.setConsoleLevel(c.consoleLevel);
        Value params = Value::dict({ { "module", "M" } });
        params.set("consoleLog", c.consoleLog);
        EXPECT_EQ(console.formatLogMessage(logRecord(c.flag, "m", params)).has_value(), c.shown)
            << "flag " << c.flag << " level " << c.consoleLevel;
    }
    // The debug-file formatter writes the same line without a filter.
    JVLoggerDebugFileFormatter debugFile;
    // The same debug record with consoleLog false would be hidden by the console formatter.
    EXPECT_TRUE(debugFile.formatLogMessage(logRecord(JVLogFlagDebug, "m", Value::dict({ { "consoleLog", false } }))));
}

TEST_F(LogTest, TheConsoleLevelComesFromTheUserDefaults)
{
    auto defaults = NSUserDefaults::standardUserDefaults();
    // With nothing stored the level is debug. A new formatter is made for each check, so none
    // carries a level over from the one before.
    EXPECT_EQ(JVLoggerConsoleFormatter().consoleLevel(), JVLogFlagDebug);
    defaults->setObject(Value(3), kJVLogCustomLevel);
    EXPECT_EQ(JVLoggerConsoleFormatter().consoleLevel(), JVLogFlagError);
    // 9 lies outside the levels 0 to 3 and falls back to debug, just as if nothing were stored.
    defaults->setObject(Value(9), kJVLogCustomLevel);
    EXPECT_EQ(JVLoggerConsoleFormatter().consoleLevel(), JVLogFlagDebug);
    // The stored level would otherwise apply to console formatters made in later tests.
    defaults->removeObjectForKey(kJVLogCustomLevel);

    JVLoggerConsoleFormatter console;
    // This setter takes the 0 to 3 scale of the log calls, where 2 is a warning, while
    // setConsoleLevel takes a severity flag.
    console.setConsoleJVLoggerLevel(2);
    EXPECT_EQ(console.consoleLevel(), JVLogFlagWarning);
}

TEST_F(LogTest, InstalledLoggersAreFoundByKind)
{
    ASSERT_TRUE(JVLoggerImpl::getJarvoFileLog());
    EXPECT_EQ(JVLoggerImpl::getJarvoFileLog()->logFileManager(), m_manager);
    EXPECT_FALSE(JVLoggerImpl::getJarvoConsoleLog());
    EXPECT_FALSE(JVLoggerImpl::getDebugFileLog());

    auto console = std::make_shared<JVConsoleLogSink>();
    console->setLogFormatter(std::make_shared<JVLoggerConsoleFormatter>());
    // This is the same sink class as the main file log, so the type alone cannot tell them apart.
    // Its formatter is set before the sink is added and marks it as the debug file.
    auto debugFile = std::make_shared<JVFileLogSink>(std::make_shared<JVLogFileManager>((m_dir / "Debug").string(), "dbg"));
    debugFile->setLogFormatter(std::make_shared<JVLoggerDebugFileFormatter>());
    JVLogDispatcher::shared().addLogger(console, 0);
    JVLogDispatcher::shared().addLogger(debugFile, 0);
    EXPECT_EQ(JVLoggerImpl::getJarvoConsoleLog(), console);
    EXPECT_EQ(JVLoggerImpl::getDebugFileLog(), debugFile);
    // Both were added by this test and not by startLogWithFileManager, so they are taken out here
    // by hand.
    JVLogDispatcher::shared().removeLogger(console);
    JVLogDispatcher::shared().removeLogger(debugFile);

    // TearDown calls stopLog again, so stopping a log that is already stopped has to work.
    JVLoggerImpl::stopLog();
    EXPECT_FALSE(JVLoggerImpl::getJarvoFileLog());
    JVLogger_impl(1, "M", "f", "g", 1, "after the stop");
    EXPECT_TRUE(lines().empty());
}

// Needs no fixture, since the mapping is a static function that uses no running log. Numbers
// outside 0 to 3, negative ones included, count as debug, which keeps them out of the file.
TEST(LogLevelTest, LevelsMapToSeverities)
{
    struct Case {
        long level;
        JVLogFlag flag;
    } cases[] = { { 0, JVLogFlagDebug }, { 1, JVLogFlagInfo }, { 2, JVLogFlagWarning }, { 3, JVLogFlagError },
        { 4, JVLogFlagDebug }, { -3, JVLogFlagDebug } };
    for (const auto& c : cases)
        EXPECT_EQ(JVLoggerImpl::flagWithJVLoggerLevel(c.level), c.flag) << c.level;
}
