// The panel-configuration cache file on its own: python's plistlib reads
// what it writes, a writer killed half-way leaves the previous file whole,
// and files of the wrong shape read as an empty cache or lose only their
// bad entries.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "features/camera/settings/JarvoSmartCameraPanelConfigCache.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "platform/foundation/NSFileManager.h"
#include "tests/support/SelfChild.h"
#include "tests/support/TestSupport.h"

namespace {

// Drives the panel-configuration cache through real files in temporary directories and checks the
// outcome from several sides: the cache's own getters, a second cache opened on the same path, and
// python's plistlib. The crash test runs this test program again as a child that dies inside a
// write, and the environment variable named here carries the file's path to it. The last two tests
// feed the cache damaged files and values that a property list cannot hold.
const char* kChildFileVariable = "JV_PANEL_CONFIG_CHILD_FILE";

// Loads the file in python as d, evaluates the expression and returns what print wrote, newline
// included, so expected strings end in "\n". Errors land in the same output file and come back
// after "python failed: ", which puts the reason into the failed comparison. The expression sits
// inside double quotes in the shell command, so its own strings must use single quotes.
std::string plistlibRead(const std::string& path, const std::string& expression, const std::filesystem::path& out)
{
    std::string command = "python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); print(" + expression
        + ")\" '" + path + "' > '" + out.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        return "python failed: " + testsupport::readFile(out);
    return testsupport::readFile(out);
}

} // namespace

TEST(CameraPanelConfigCache, PlistlibReadsTheEntriesUnderTheDeviceIdsMD5)
{
    testsupport::TempDir dir;
    std::string path = (dir / JarvoSmartCameraPanelConfigCache::kFileName).string();
    JarvoSmartCameraPanelConfigCache cache(path);
    ASSERT_TRUE(cache.setConfig(Value::dict({ { "settingPanelVersion", 1 }, { "settingTheme", "1" } }), "cam-one"));
    ASSERT_TRUE(cache.setConfig(Value::dict({ { "settingPanelVersion", 0 } }), "cam-two"));
    EXPECT_EQ(JarvoSmartCameraPanelConfigCache::keyForDevice("cam-one"), jv_md5String("cam-one"));
    EXPECT_EQ(JarvoSmartCameraPanelConfigCache::keyForDevice("cam-one").size(), 32u);
    // The expression gives print three arguments, which it separates by spaces: the key
    // comparison, cam-one's theme and cam-two's version, hence "True 1 0".
    std::string expression = "sorted(d.keys()) == sorted(['" + jv_md5String("cam-one") + "','" + jv_md5String("cam-two")
        + "']), d['" + jv_md5String("cam-one") + "']['settingTheme'], d['" + jv_md5String("cam-two")
        + "']['settingPanelVersion']";
    EXPECT_EQ(plistlibRead(path, expression, dir / "out.txt"), "True 1 0\n");

    // Removing an entry rewrites the file without it.
    ASSERT_TRUE(cache.setConfig(Value(), "cam-two"));
    // A nil Value is how an entry is removed; of the two entries only cam-one's is left.
    EXPECT_EQ(plistlibRead(path, "len(d)", dir / "out.txt"), "1\n");
    // An empty id changes nothing.
    ASSERT_TRUE(cache.setConfig(Value::dict({ { "settingTheme", "1" } }), ""));
    EXPECT_EQ(plistlibRead(path, "len(d)", dir / "out.txt"), "1\n");
}

// Run only as the child of the test below, on the file it names.
TEST(CameraPanelConfigCacheChild, DISABLED_DiesHalfWayThroughAWrite)
{
    // The variable is unset when this disabled test is started by hand; the assertion then returns
    // before any file is touched.
    const char* path = std::getenv(kChildFileVariable);
    ASSERT_TRUE(path);
    JarvoSmartCameraPanelConfigCache cache(path);
    // _exit ends the process inside the hook without running destructors, so nothing in the child
    // can tidy up after the broken write. Status 42 tells the parent that the hook was reached; a
    // write that ran to its end would leave with 0 instead.
    cache.setAfterPartialWrite([] { ::_exit(42); });
    std::string big(20000, 'x');
    (void)cache.setConfig(Value::dict({ { "note", big } }), "cam-two");
    ::_exit(0);
}

TEST(CameraPanelConfigCache, AWriterKilledHalfWayLeavesThePreviousFileWhole)
{
    testsupport::TempDir dir;
    std::string path = (dir / JarvoSmartCameraPanelConfigCache::kFileName).string();
    {
        // The inner scope destroys this cache before the child starts, so only the child has a
        // cache on the file while it writes.
        JarvoSmartCameraPanelConfigCache cache(path);
        ASSERT_TRUE(cache.setConfig(Value::dict({ { "settingTheme", "1" }, { "settingPanelVersion", 1 } }), "cam-one"));
    }
    std::string before = testsupport::readFile(path);
    int status = testsupport::runSelf("CameraPanelConfigCacheChild.DISABLED_DiesHalfWayThroughAWrite",
        { std::string(kChildFileVariable) + "=" + path });
    // WEXITSTATUS means something only for a process that exited normally, so that is asserted
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42) << "the writer died half-way";
    EXPECT_EQ(testsupport::readFile(path), before);
    EXPECT_EQ(plistlibRead(path, "d['" + jv_md5String("cam-one") + "']['settingTheme'], len(d)", dir / "out.txt"), "1 1\n");
    // This cache did not see the earlier writes, so its answers have to come from the file:
    // cam-one is intact and nothing of cam-two got in.
    JarvoSmartCameraPanelConfigCache reread(path);
    EXPECT_EQ(reread.configForDevice("cam-one")["settingTheme"].stringValue(), "1");
    EXPECT_TRUE(reread.configForDevice("cam-two").isNil());
}

TEST(CameraPanelConfigCache, FilesOfTheWrongShapeLoseOnlyWhatIsWrong)
{
    std::string good = jv_md5String("cam-one");
    // Only the first entry may survive. The second has a key that is no digest, the third a text
    // where a dictionary belongs, and the fourth a key of the right length but in capitals, with
    // an empty dictionary as its value.
    Value entries = Value::dict({ { good, Value::dict({ { "settingTheme", "1" } }) },
        { "not-a-digest", Value::dict({ { "settingTheme", "1" } }) },
        { jv_md5String("cam-two"), "a text, not a configuration" },
        { std::string(32, 'A'), Value::dict({}) } });
    auto read = JarvoSmartCameraPanelConfigCache::readEntries(*entries.toPlist(Value::PlistFormat::Binary));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dictionaryValue().size(), 1u);
    EXPECT_EQ((*read)[good]["settingTheme"].stringValue(), "1");

    struct Case {
        const char* what;
        Bytes file;
    };
    std::string text = "not a property list";
    // The array is a well-formed property list, but its root is no dictionary, so it is refused
    // just like the unreadable files.
    for (const auto& c : std::vector<Case> { { "text", Bytes(text.begin(), text.end()) }, { "empty", Bytes() },
             { "array", *Value::array({ 1, 2 }).toPlist(Value::PlistFormat::XML) },
             { "cut", [] {
                  // A binary property list ends in a trailer that locates its objects, so dropping
                  // the second half leaves a proper beginning that cannot be read.
                  Bytes b = *Value::dict({ { "a", "b" } }).toPlist(Value::PlistFormat::Binary);
                  b.resize(b.size() / 2);
                  return b;
              }() } }) {
        EXPECT_FALSE(JarvoSmartCameraPanelConfigCache::readEntries(c.file)) << c.what;
    }
    // A cache over such a file starts empty and the next write replaces it.
    testsupport::TempDir dir;
    std::string path = (dir / "ipc_panelConfig").string();
    testsupport::writeFile(path, text);
    JarvoSmartCameraPanelConfigCache cache(path);
    EXPECT_TRUE(cache.entries().isEmpty());
    ASSERT_TRUE(cache.setConfig(Value::dict({ { "settingTheme", "0" } }), "cam-one"));
    EXPECT_EQ(JarvoSmartCameraPanelConfigCache(path).configForDevice("cam-one")["settingTheme"].stringValue(), "0");
}

TEST(CameraPanelConfigCache, AnAnswerAPlistCannotHoldNeverStopsLaterWrites)
{
    testsupport::TempDir dir;
    std::string path = (dir / "ipc_panelConfig").string();
    JarvoSmartCameraPanelConfigCache cache(path);
    // JSON nulls have no property-list form: they are left out, the rest kept.
    Value odd = *Value::fromJSON(R"({"settingTheme": "1", "gone": null, "list": [1, null, {"x": null, "y": 2}]})");
    ASSERT_TRUE(cache.setConfig(odd, "cam-one"));
    // Nulls go at every depth: the list's second element disappears and the dictionary after it
    // moves from index 2 to 1, keeping only "y".
    EXPECT_EQ(cache.configForDevice("cam-one").toJSON(), R"({"list":[1,{"y":2}],"settingTheme":"1"})");
    // A key that is no UTF-8 text cannot be written: the old entry stays, and later writes still go out.
    Value badKey = Value::dict({ { std::string("\xff\xfe"), 1 }, { "settingTheme", "0" } });
    EXPECT_FALSE(cache.setConfig(badKey, "cam-one"));
    // The refusal must also leave the entry in memory as it was. If the bad value stayed there,
    // writing cam-two next would fail on it as well.
    EXPECT_EQ(cache.configForDevice("cam-one")["settingTheme"].stringValue(), "1");
    ASSERT_TRUE(cache.setConfig(Value::dict({ { "settingTheme", "0" } }), "cam-two"));
    JarvoSmartCameraPanelConfigCache reread(path);
    EXPECT_EQ(reread.configForDevice("cam-one")["settingTheme"].stringValue(), "1");
    EXPECT_EQ(reread.configForDevice("cam-two")["settingTheme"].stringValue(), "0");
    // Nesting past the limit is cut, not refused.
    Value deep = Value::dict({ { "settingTheme", "1" } });
    Value* at = &deep;
    Value chain = Value(1);
    // Wraps the number 1 in kMaxNesting + 5 dictionaries, so the value is too deep by at least
    // five levels, while "settingTheme" sits at the top and must survive the cut.
    for (std::size_t i = 0; i < JarvoSmartCameraPanelConfigCache::kMaxNesting + 5; ++i)
        chain = Value::dict({ { "n", chain } });
    at->set("deep", chain);
    ASSERT_TRUE(cache.setConfig(deep, "cam-three"));
    EXPECT_EQ(cache.configForDevice("cam-three")["settingTheme"].stringValue(), "1");
}
