/*
 * Drives NSUserDefaults against real property list files in a temporary directory and reads those
 * files back independently, so what a store claims can be compared with what is on disk. Two
 * stores opened with withFile() on one path stand in for two writers; where real process
 * boundaries matter, this test program starts itself again on a DISABLED_ child test and passes
 * the file path through an environment variable. The fixture points the data root into its own
 * directory and afterwards takes back the process-wide settings. Changes also reach disk and
 * observers through queues, so the tests run the main run loop or settle the queues before they
 * count notifications or let go of their files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/SelfChild.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The parent passes this as NAME=path in the child's environment, and the child tests read it with
// getenv(). Both sides use the constant, so the name cannot drift apart between them.
const char* kChildFileVariable = "JV_DEFAULTS_CHILD_FILE";

// Runs one of the DISABLED_ child tests below in a new process (this test
// program again) and returns its wait status.
int runChild(const std::string& test, const std::string& file)
{
    // The caller gives the test name with its DISABLED_ prefix. An ordinary run of the suite skips
    // such tests, so the children do their work only when they are asked for by name.
    return testsupport::runSelf("NSUserDefaultsChildProcess." + test, { std::string(kChildFileVariable) + "=" + file });
}

// Reads the file without going through NSUserDefaults, so neither a value cached in a store nor a
// registered default can hide what was really written. Content that does not parse gives a default
// Value, which lets a comparison fail plainly instead of dereferencing an empty optional.
Value readPlistFile(const fs::path& path)
{
    auto parsed = Value::fromPlist(bytesFromString(readFile(path)));
    return parsed ? *parsed : Value();
}

// gtest builds a new fixture for each test, so each one gets its own m_dir and files of the same
// name do not meet.
class NSUserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string()); }
    // The order matters. Queued work is finished first, then the standard defaults are dropped
    // while the main bundle and the data root are still those of the test, because dropping them
    // writes pending changes to disk. m_dir is removed after this, when the fixture itself is
    // destroyed.
    void TearDown() override
    {
        // A flush that found another writer's change tells of it on the
        // main queue; it must not land in the next test.
        testsupport::settleQueues();
        NSUserDefaults::resetStandardUserDefaults();
        // The hook, the main bundle and the data root belong to the process and not to the
        // fixture, so left in place they would carry over into the next test.
        NSUserDefaults::setAfterPartialWriteHookForTesting(nullptr);
        NSBundle::setMainBundle(nullptr);
        ProcessInfo::processInfo()->setDataRoot({});
    }
    // Builds a path and creates nothing. Calls without an argument name the same file, which is
    // how two stores in one test come to share it.
    std::string file(const char* name = "suite.plist") const { return (m_dir / name).string(); }

    testsupport::TempDir m_dir;
};

} // namespace

// The reader is a second store opened on the same path after the writer has synchronized, so the
// values it returns have gone through the file.
TEST_F(NSUserDefaultsTest, EveryKindRoundTripsThroughTheFile)
{
    // Mixes integer, string, double and boolean inside containers, since a kind could survive at
    // the top level and still be changed when nested.
    Value nested = Value::dict({ { "list", Value::array({ 1, "two", 3.5 }) }, { "flag", false } });
    auto writer = NSUserDefaults::withFile(file());
    ASSERT_TRUE(writer->setObject(Value(true), "bool"));
    writer->setInteger(-42, "int");
    // 2.25 has an exact binary form, as has the half second in the date below, so both can be
    // compared with plain equality and no tolerance.
    writer->setDouble(2.25, "double");
    writer->setObject(Value("text \xE4\xB8\xAD"), "string");
    // Includes a zero byte and bytes that are not valid UTF-8, so a path that treated data as text
    // would cut or change it.
    writer->setObject(Value(Bytes { 0, 1, 254, 255 }), "data");
    writer->setObject(Value::date(1'700'000'000.5), "date");
    writer->setObject(Value::array({ "a", 1 }), "array");
    writer->setObject(nested, "dict");
    ASSERT_TRUE(writer->synchronize());

    // The first eight bytes of a binary property list are its magic and version, which shows that
    // the store writes the binary format and not XML.
    EXPECT_EQ(readFile(file()).substr(0, 8), "bplist00");
    auto reader = NSUserDefaults::withFile(file());
    EXPECT_TRUE(reader->boolForKey("bool"));
    EXPECT_EQ(reader->integerForKey("int"), -42);
    EXPECT_EQ(reader->doubleForKey("double"), 2.25);
    EXPECT_EQ(reader->stringForKey("string"), "text \xE4\xB8\xAD");
    EXPECT_EQ(reader->dataForKey("data"), (Bytes { 0, 1, 254, 255 }));
    EXPECT_EQ(reader->objectForKey("date"), Value::date(1'700'000'000.5));
    EXPECT_EQ(reader->arrayForKey("array"), Value::array({ "a", 1 }));
    EXPECT_EQ(reader->dictionaryForKey("dict"), nested);

    // Missing keys and other kinds read as the platform's defaults.
    EXPECT_FALSE(reader->boolForKey("missing"));
    EXPECT_EQ(reader->integerForKey("missing"), 0);
    EXPECT_EQ(reader->doubleForKey("missing"), 0.0);
    EXPECT_FALSE(reader->stringForKey("missing"));
    EXPECT_TRUE(reader->arrayForKey("missing").isNil());
    EXPECT_TRUE(reader->objectForKey("missing").isNil());
    // A number does convert to a string, while the array asked for as a string further down does
    // not. Reading a string as an array or as data gives nothing either.
    EXPECT_EQ(reader->stringForKey("int"), "-42");
    EXPECT_TRUE(reader->arrayForKey("string").isNil());
    EXPECT_TRUE(reader->dictionaryForKey("array").isNil());
    EXPECT_FALSE(reader->dataForKey("string"));
    EXPECT_FALSE(reader->stringForKey("array"));

    // Values a property list cannot hold are refused whole.
    EXPECT_FALSE(writer->setObject(Value::null(), "null"));
    // One null inside is enough to refuse the entire array. The check of "array" after these calls
    // shows that a refused set leaves the earlier value in place.
    EXPECT_FALSE(writer->setObject(Value::array({ 1, Value::null() }), "array"));
    EXPECT_FALSE(writer->setObject(Value(std::make_shared<NSObject>()), "object"));
    // The value is fine here; it is the empty key that is refused.
    EXPECT_FALSE(writer->setObject(Value(1), ""));
    EXPECT_EQ(writer->arrayForKey("array"), Value::array({ "a", 1 }));

    writer->removeObjectForKey("string");
    // Setting a nil Value acts as a removal, so this has the same effect on "int" as the line
    // above has on "string".
    writer->setObject(Value(), "int");
    ASSERT_TRUE(writer->synchronize());
    // This is the reader opened before the removals. It has not been synchronized or reopened, so
    // it must notice the changed file by itself when it is read.
    EXPECT_FALSE(reader->stringForKey("string"));
    EXPECT_TRUE(reader->objectForKey("int").isNil());
    EXPECT_TRUE(reader->boolForKey("bool"));
}

TEST_F(NSUserDefaultsTest, RegisteredDefaultsAreFallbacksAndStayInMemory)
{
    // Registration is a static call and serves a store created afterwards. The regTest. prefix
    // keeps these keys apart from those used in other tests.
    NSUserDefaults::registerDefaults(Value::dict({ { "regTest.limit", 5 }, { "regTest.flag", true } }));
    auto defaults = NSUserDefaults::withFile(file());
    EXPECT_EQ(defaults->integerForKey("regTest.limit"), 5);
    EXPECT_TRUE(defaults->boolForKey("regTest.flag"));
    // A stored value hides the registered one, and removing it uncovers the registered one again:
    // the key reads 5, then 7, then 5.
    defaults->setInteger(7, "regTest.limit");
    EXPECT_EQ(defaults->integerForKey("regTest.limit"), 7);
    defaults->removeObjectForKey("regTest.limit");
    EXPECT_EQ(defaults->integerForKey("regTest.limit"), 5);
    // A stored false must win over a registered true. A lookup that took false for "not set" would
    // fall through and answer true.
    defaults->setBool(false, "regTest.flag");
    EXPECT_FALSE(defaults->boolForKey("regTest.flag"));

    // The representation merges both layers: limit comes from the registered values, since its
    // stored value was removed, and flag comes from the store.
    Value all = defaults->dictionaryRepresentation();
    EXPECT_EQ(all["regTest.limit"], Value(5));
    EXPECT_EQ(all["regTest.flag"], Value(false));

    ASSERT_TRUE(defaults->synchronize());
    Value onDisk = readPlistFile(file());
    // If registered values were written out, they would turn into stored ones and hide whatever a
    // later launch registers.
    EXPECT_FALSE(onDisk.contains("regTest.limit"));
    EXPECT_EQ(onDisk["regTest.flag"], Value(false));
}

TEST_F(NSUserDefaultsTest, TwoWritersOfOneFileKeepEachOthersKeys)
{
    // Separate stores stand for two processes.
    auto app = NSUserDefaults::withFile(file());
    auto extension = NSUserDefaults::withFile(file());
    app->setObject(Value("app"), "fromApp");
    // Both stores now hold unsaved changes, made before either wrote the file. When the extension
    // synchronizes, it must merge its keys into what the app has written by then, or "fromApp"
    // would be lost.
    extension->setObject(Value("ext"), "fromExtension");
    app->setObject(Value(1), "shared");
    ASSERT_TRUE(app->synchronize());
    // Set after the app has written 1, so this later write decides the value: both stores must end
    // with 2.
    extension->setObject(Value(2), "shared");
    ASSERT_TRUE(extension->synchronize());

    // Each sees the other's writes on its next read, without synchronizing.
    EXPECT_EQ(app->stringForKey("fromExtension"), "ext");
    EXPECT_EQ(extension->stringForKey("fromApp"), "app");
    EXPECT_EQ(app->integerForKey("shared"), 2);

    // A removal travels too, and touches only its key.
    app->removeObjectForKey("fromExtension");
    ASSERT_TRUE(app->synchronize());
    EXPECT_FALSE(extension->stringForKey("fromExtension"));
    EXPECT_EQ(extension->stringForKey("fromApp"), "app");
    // Of the three keys written, "fromExtension" was removed, which leaves "fromApp" and "shared".
    // A store that wrote back its old view of the file would bring the third one back.
    EXPECT_EQ(readPlistFile(file()).count(), 2u);
}

TEST_F(NSUserDefaultsTest, ChangesReachTheFileWithoutSynchronize)
{
    auto defaults = NSUserDefaults::withFile(file());
    defaults->setObject(Value("soon"), "later");
    // The file is polled while the run loop turns, because the write happens some time after
    // setObject() returns. Early polls may find no usable file, which simply counts as not there
    // yet.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return readPlistFile(file())["later"] == Value("soon"); }));
}

TEST_F(NSUserDefaultsTest, ThreadsSharingOneSuiteLoseNothing)
{
    auto defaults = NSUserDefaults::withFile(file());
    std::vector<std::thread> threads;
    // Four threads with 50 keys each write 200 distinct keys, so any lost update shows up as a
    // smaller count at the end.
    for (int t = 0; t < 4; ++t) {
        // The store and t are captured by value. A reference to t would see the loop's later
        // values, and the threads would write each other's keys.
        threads.emplace_back([defaults, t] {
            for (int i = 0; i < 50; ++i) {
                defaults->setInteger(i, "t" + std::to_string(t) + "." + std::to_string(i));
                // Flushes at i = 0, 10, 20, 30 and 40, so writes to disk overlap with the other
                // threads' sets and reads instead of all coming at the end.
                if (i % 10 == 0)
                    defaults->synchronize();
                (void)defaults->integerForKey("t0.0");
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Sets made after a thread's last flush may still be pending, so one more synchronize comes
    // after the joins and before the file is read.
    ASSERT_TRUE(defaults->synchronize());
    Value onDisk = readPlistFile(file());
    EXPECT_EQ(onDisk.count(), 200u);
    EXPECT_EQ(onDisk["t3.49"], Value(49));
    // The notifications of other threads' changes arrive on the main queue.
    NSRunLoop::runUntilIdle();
}

// A plain TEST without the fixture: it uses the file its parent names and leaves the clearing up
// to the parent. A failed assertion makes the process exit with a nonzero status, which is how the
// parent hears of it.
TEST(NSUserDefaultsChildProcess, DISABLED_WritesItsOwnKeys)
{
    const char* path = std::getenv(kChildFileVariable);
    ASSERT_TRUE(path);
    auto defaults = NSUserDefaults::withFile(path);
    for (int i = 0; i < 25; ++i) {
        defaults->setInteger(i, "child." + std::to_string(i));
        // Synchronizing after each key gives 25 separate read-merge-write rounds that can
        // interleave with the parent's; one flush at the end would hardly test that.
        ASSERT_TRUE(defaults->synchronize());
    }
}

TEST(NSUserDefaultsChildProcess, DISABLED_DiesHalfWayThroughAWrite)
{
    const char* path = std::getenv(kChildFileVariable);
    ASSERT_TRUE(path);
    auto defaults = NSUserDefaults::withFile(path);
    // _exit() skips destructors and exit handlers, so nothing can finish or tidy the write, much
    // as if the process had been killed. Status 3 tells the parent that the hook ran; 4 would mean
    // that the write went past it.
    NSUserDefaults::setAfterPartialWriteHookForTesting([] { ::_exit(3); });
    // The value is large enough that a temporary file shorter than 4096 bytes cannot contain it
    // whole, which the parent uses to tell that the write was cut short.
    defaults->setObject(Value(std::string(4096, 'x')), "fromDyingWriter");
    defaults->synchronize();
    ::_exit(4); // never reached: the hook ended the process
}

TEST_F(NSUserDefaultsTest, AnotherProcessWritingAtTheSameTimeLosesNothing)
{
    auto defaults = NSUserDefaults::withFile(file());
    // Written before the child starts, so the child meets an existing file and has to keep a key
    // it never set.
    defaults->setObject(Value("before"), "parent.start");
    ASSERT_TRUE(defaults->synchronize());

    // The child writes while this process writes its own keys.
    pid_t pid = testsupport::startSelf("NSUserDefaultsChildProcess.DISABLED_WritesItsOwnKeys",
        { std::string(kChildFileVariable) + "=" + file() });
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 25; ++i) {
        defaults->setInteger(i, "parent." + std::to_string(i));
        ASSERT_TRUE(defaults->synchronize());
    }
    int status = testsupport::waitChild(pid);
    // An exit status has meaning only for a process that ended normally, so this check must come
    // before WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    Value onDisk = readPlistFile(file());
    // One starting key, 25 from the parent and 25 from the child make 51. A lost merge on either
    // side would lower the count.
    EXPECT_EQ(onDisk.count(), 51u);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(onDisk["parent." + std::to_string(i)], Value(i));
        EXPECT_EQ(onDisk["child." + std::to_string(i)], Value(i));
        // The parent's own store must also answer for keys it never wrote, besides the file
        // holding them.
        EXPECT_EQ(defaults->integerForKey("child." + std::to_string(i)), i);
    }
}

TEST_F(NSUserDefaultsTest, AWriterKilledHalfWayLeavesThePreviousFile)
{
    auto defaults = NSUserDefaults::withFile(file());
    defaults->setObject(Value("old"), "keep");
    ASSERT_TRUE(defaults->synchronize());
    // Kept as raw bytes, so the later comparison notices even a rewrite that would parse to the
    // same values.
    std::string before = readFile(file());

    int status = runChild("DISABLED_DiesHalfWayThroughAWrite", file());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the child should have died inside the write";
    // The half-written temporary file is there; the defaults file is untouched.
    auto leftovers = [&] {
        // Scans the directory afresh on each call, so the same lambda first finds the leftover and
        // later shows that it is gone.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(fs::path(file()).parent_path()))
            if (entry.path().filename().string().starts_with(".suite.plist.tmp."))
                found.push_back(entry.path());
        return found;
    };
    // An assertion and not an expectation, because front() on an empty vector below would be
    // undefined.
    ASSERT_EQ(leftovers().size(), 1u);
    EXPECT_LT(fs::file_size(leftovers().front()), 4096u);
    EXPECT_EQ(readFile(file()), before);

    auto after = NSUserDefaults::withFile(file());
    EXPECT_EQ(after->stringForKey("keep"), "old");
    EXPECT_FALSE(after->stringForKey("fromDyingWriter"));
    // The lock died with the child: the next write goes through.
    after->setObject(Value("new"), "next");
    ASSERT_TRUE(after->synchronize());
    // Comparing the whole dictionary also shows that nothing from the dying writer was picked up
    // from its temporary file.
    EXPECT_EQ(readPlistFile(file()), Value::dict({ { "keep", "old" }, { "next", "new" } }));
    // Under the lock the dead writer's temporary file is cleared away.
    EXPECT_TRUE(leftovers().empty());
}

// Whatever sits beside the settings file under the names a writer might
// use, a file or a link to one elsewhere, is never written through.
TEST_F(NSUserDefaultsTest, AWriteNeverGoesThroughALinkPlantedBesideTheFile)
{
    testsupport::TempDir elsewhere;
    const fs::path victim = elsewhere / "victim";
    writeFile(victim.string(), "untouched");
    // Opening this name for writing would follow the link and overwrite the victim in the other
    // directory.
    fs::create_symlink(victim, file() + ".tmp");
    auto defaults = NSUserDefaults::withFile(file());
    defaults->setObject(Value("value"), "key");
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(readFile(victim.string()), "untouched");
    EXPECT_EQ(readPlistFile(file()), Value::dict({ { "key", "value" } }));
    // Renaming the planted link into place would leave the settings path itself a link, so the
    // result has to be checked for that as well.
    EXPECT_FALSE(fs::is_symlink(file()));
}

TEST_F(NSUserDefaultsTest, ACorruptFileIsSetAsideAndTheSuiteStartsEmpty)
{
    // Starts like a binary property list on purpose: looking at the header alone would accept it,
    // and it takes real parsing to reject it.
    const std::string garbage = "bplist00 this is not a property list \x01\x02";
    writeFile(file(), garbage);
    auto defaults = NSUserDefaults::withFile(file());
    EXPECT_TRUE(defaults->objectForKey("anything").isNil());
    // The damaged bytes are kept unchanged under the new name, and the old name is free, so the
    // next write starts a fresh file and does not destroy what was there.
    EXPECT_EQ(readFile(file() + ".corrupt"), garbage);
    EXPECT_FALSE(fs::exists(file()));

    defaults->setObject(Value(1), "fresh");
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(readPlistFile(file()), Value::dict({ { "fresh", 1 } }));

    // A file holding a plist that is not a dictionary counts as corrupt too.
    auto array = Value::array({ 1, 2 }).toPlist(Value::PlistFormat::Binary);
    ASSERT_TRUE(array);
    // This file parses without error; it is the array at its root that makes it unusable as a
    // store of keys.
    writeFile(file("array.plist"), stringFromBytes(*array));
    auto other = NSUserDefaults::withFile(file("array.plist"));
    other->setObject(Value("x"), "y");
    ASSERT_TRUE(other->synchronize());
    EXPECT_EQ(readPlistFile(file("array.plist")), Value::dict({ { "y", "x" } }));
    EXPECT_TRUE(fs::exists(file("array.plist") + ".corrupt"));
}

TEST_F(NSUserDefaultsTest, ChangesPostTheDidChangeNotification)
{
    auto defaults = NSUserDefaults::withFile(file());
    // The int is never read. The object serves as the observer's identity, given as a shared
    // pointer here and as a raw pointer when the observer is removed at the end.
    auto observer = std::make_shared<int>(0);
    std::vector<std::shared_ptr<NSObject>> senders;
    NSNotificationCenter::defaultCenter().addObserver(observer, NSUserDefaults::kDidChangeNotification,
        [&](const NSNotification& n) {
            // Other tests' defaults may still be finishing their writes.
            if (n.object == defaults)
                senders.push_back(n.object);
        });

    defaults->setObject(Value(1), "a");
    defaults->removeObjectForKey("a");
    NSRunLoop::runUntilIdle();
    // Setting and removing the same key are two changes and give two notifications. They are not
    // merged, although the key ends where it began.
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_EQ(senders[0], defaults);

    // A change made by another writer is noticed on the next read.
    defaults->synchronize();
    senders.clear();
    auto other = NSUserDefaults::withFile(file());
    other->setObject(Value(2), "b");
    other->synchronize();
    NSRunLoop::runUntilIdle();
    // Cleared again after the loop has run, so anything posted while the other store was writing
    // is dropped and the count below belongs to the read alone.
    senders.clear();
    EXPECT_EQ(defaults->integerForKey("b"), 2);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], defaults);
    // Reading again without a change posts nothing.
    EXPECT_EQ(defaults->integerForKey("b"), 2);
    // The change was already taken in by the first read, so the count stays at one.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(senders.size(), 1u);
    NSNotificationCenter::defaultCenter().removeObserver(observer.get());
}

TEST_F(NSUserDefaultsTest, SuitesLiveUnderTheDataRoot)
{
    auto bundleDir = m_dir / "App.app";
    writeFile(bundleDir / "Info.plist",
        "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>com.example.app</string></dict></plist>");
    // The bundle identifier from Info.plist becomes the file name of the standard defaults. The
    // reset that follows makes sure they are created anew for this bundle and not kept from an
    // earlier one.
    NSBundle::setMainBundle(NSBundle::bundleWithPath(bundleDir.string()));
    NSUserDefaults::resetStandardUserDefaults();

    std::string root = (m_dir / "root").string();
    auto standard = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(standard->filePath(), root + "/Library/Preferences/com.example.app.plist");
    EXPECT_EQ(NSUserDefaults::standardUserDefaults(), standard);
    // An empty suite name and the app's own identifier both lead to the standard file and not to a
    // second one beside it.
    EXPECT_EQ(NSUserDefaults::initWithSuiteName("")->filePath(), standard->filePath());
    EXPECT_EQ(NSUserDefaults::initWithSuiteName("com.example.app")->filePath(), standard->filePath());

    auto group = NSUserDefaults::initWithSuiteName("group.com.example.app");
    ASSERT_TRUE(group);
    // The group. prefix sends a suite into a container of its own under AppGroups, while a plain
    // name stays in the common Preferences directory.
    EXPECT_EQ(group->filePath(),
        root + "/AppGroups/group.com.example.app/Library/Preferences/group.com.example.app.plist");
    auto plain = NSUserDefaults::initWithSuiteName("com.example.settings");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->filePath(), root + "/Library/Preferences/com.example.settings.plist");

    // A suite name becomes part of a path, so separators and dot-dot must not get through. A
    // reserved domain name and a name with a space are refused too; each gives a null object.
    for (const char* bad : { "../evil", "group.a/b", "..", "NSGlobalDomain", "a b" })
        EXPECT_FALSE(NSUserDefaults::initWithSuiteName(bad)) << bad;

    // Objects of one suite in one process share their store at once.
    auto sameGroup = NSUserDefaults::initWithSuiteName("group.com.example.app");
    // The two objects differ but stand on one store, so the value set next is visible through the
    // other without any synchronize.
    EXPECT_NE(sameGroup, group);
    group->setObject(Value("id-1"), "JVUniqueIdentifier");
    EXPECT_EQ(sameGroup->stringForKey("JVUniqueIdentifier"), "id-1");
    EXPECT_FALSE(standard->stringForKey("JVUniqueIdentifier"));

    // The standard defaults are written out when reset.
    standard->setObject(Value(3.5), "JVTimeOffset");
    NSUserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(readPlistFile(root + "/Library/Preferences/com.example.app.plist")["JVTimeOffset"], Value(3.5));
    // The reset dropped the old object, so this is a new one that has to find the value in the
    // file.
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->doubleForKey("JVTimeOffset"), 3.5);
}

// A full disk refuses the write, and says so; the change is not lost with
// the last object of its suite but written once there is room again.
TEST_F(NSUserDefaultsTest, AChangeAFullDiskRefusedIsWrittenOnceThereIsRoom)
{
    testsupport::SmallDisk disk;
    // Not every machine lets the test mount a small disk, so the test is skipped there with the
    // reason given.
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    // Replaces the data root from SetUp, so that the suite's file lies on the disk that is about
    // to be filled.
    ProcessInfo::processInfo()->setDataRoot((disk.path() / "root").string());
    const char* suite = "group.com.example.full";
    std::string path;
    {
        auto defaults = NSUserDefaults::initWithSuiteName(suite);
        ASSERT_TRUE(defaults);
        path = defaults->filePath();
        defaults->setObject(Value(101), "JVCurrentHome");
        // Puts 101 safely on disk before the space runs out, which gives the refused write a
        // previous file to leave intact.
        ASSERT_TRUE(defaults->save());
    }
    ASSERT_TRUE(disk.fill());
    {
        auto defaults = NSUserDefaults::initWithSuiteName(suite);
        defaults->setObject(Value(102), "JVCurrentHome");
        // save() returns the error itself, so the test can tell a lack of space from other
        // failures; synchronize() below reports the same refusal only as false.
        auto saved = defaults->save();
        ASSERT_FALSE(saved) << "the full disk took the write";
        EXPECT_TRUE(NSFileManager::isOutOfSpace(saved.error())) << saved.error().message();
        EXPECT_FALSE(defaults->synchronize());
    }
    testsupport::settleQueues();
    EXPECT_EQ(readPlistFile(path)["JVCurrentHome"], Value(101)) << "the previous file is whole";
    // This object is new, as the ones that made the change went away with their scope. It reads
    // 102 while the file still says 101, so the pending change is held for the process and not by
    // one object.
    EXPECT_EQ(NSUserDefaults::initWithSuiteName(suite)->integerForKey("JVCurrentHome"), 102)
        << "this process still sees its change";

    disk.makeRoom();
    // Nothing is set on this object before saving, so the 102 that reaches the file can only be
    // the change refused earlier.
    ASSERT_TRUE(NSUserDefaults::initWithSuiteName(suite)->save());
    EXPECT_EQ(readPlistFile(path)["JVCurrentHome"], Value(102)) << "the next launch reads the change";
}
