// "Add to home screen": the desktop entry's text read back as a desktop
// reads it (string escapes, then Exec's quoting and field codes), hostile
// names and ids kept inside their fields, and the settings page writing
// the lamp's entry with its picture against the local cloud.
#include "tests/features/devicedetail/DeviceDetailScreenFixture.h"

#include <fstream>
#include <map>
#include <sstream>

#include "features/devicedetail/shortcut/JVDesktopEntry.h"
#include "features/devicedetail/shortcut/JVDeviceHomeShortcut.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSBundle.h"
#include "tests/support/DesktopEntryReading.h"
#include "tests/support/ScopedEnv.h"
#include "tools/cloud/CloudPictures.h"
#include "uikit/base/JXKitTheme.h"

namespace {

// Reads the bytes as they are, because it is used on pictures as well as on entries. A file that
// cannot be opened gives an empty text.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(DesktopEntryTest, HostileNamesAndArgumentsStayInsideTheirFields)
{
    const std::vector<std::string> hostile {
        "Lamp",
        "Living room \"lamp\"",
        " leading space",
        "100% %u %f",
        "a; rm -rf ~ && echo $HOME `id`",
        "line one\nExec=/bin/sh -c evil\nName=x",
        "--flag --open https://evil.example/",
        "back\\slash \\n and 'single'",
        "tab\there\rcr",
        "灯 ☀",
    };
    for (const auto& text : hostile) {
        // The same text goes into the name, the comment, the icon path and two arguments, so one
        // pass tries the string escapes and Exec's quoting together.
        JVDesktopEntry entry { .name = text, .comment = text, .icon = "/icons/" + text + ".png",
            .program = "/opt/kalvor smart/bin/kalvorsmart", .arguments = { "--data-root", "/d/" + text, "--open", text } };
        auto keys = testsupport::readDesktopEntry(entry.text());
        ASSERT_TRUE(keys) << entry.text();
        EXPECT_EQ((*keys)["Type"], "Application");
        EXPECT_EQ((*keys)["Name"], text);
        EXPECT_EQ((*keys)["Comment"], text);
        EXPECT_EQ((*keys)["Icon"], "/icons/" + text + ".png");
        // Exec is undone in two steps: readDesktopEntry has already removed the string escapes,
        // and execWords now splits the words. A "%u" in a text has to come back as those two
        // characters, not as a field code.
        auto words = testsupport::execWords((*keys)["Exec"]);
        ASSERT_TRUE(words) << (*keys)["Exec"];
        EXPECT_EQ(*words, (std::vector<std::string> { "/opt/kalvor smart/bin/kalvorsmart", "--data-root", "/d/" + text,
                              "--open", text }))
            << (*keys)["Exec"];
        // Were the newline in "line one\nExec=..." written raw, what follows it would be read as
        // keys. The value checks above notice a key that was replaced, the count of 8 one that was
        // added.
        EXPECT_EQ(keys->size(), 8u) << "no key was added by the text: " << entry.text();
    }
}

TEST(DesktopEntryTest, FileNamesAndLinksAreMadeOfSafeCharacters)
{
    struct Case {
        std::string devId;
        std::string file;
        std::string link;
    };
    // The file name holds the id as two hex digits per byte: l is 6c and a is 61, so lamp-1
    // becomes 6c616d702d31. Slashes and dots of an id thus never reach the path. The last case
    // leaves file and link empty, so just the general checks run for it.
    const Case cases[] = {
        { "lamp-1", "kalvorsmart-panel-6c616d702d31.desktop", "kalvorsmart://panelEx?devId=lamp-1" },
        { "../../.bashrc", "kalvorsmart-panel-2e2e2f2e2e2f2e626173687263.desktop",
            "kalvorsmart://panelEx?devId=..%2F..%2F.bashrc" },
        { "a b&c=\"d\"\n--x", "", "" },
    };
    for (const auto& c : cases) {
        std::string file = JVDesktopEntry::fileNameFor(JVDeviceHomeShortcut::kFilePrefix, c.devId);
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can have.
        EXPECT_TRUE(std::all_of(file.begin(), file.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '.'; }))
            << file;
        EXPECT_EQ(file.size(), std::string("kalvorsmart-panel-.desktop").size() + 2 * c.devId.size());
        if (!c.link.empty()) {
            EXPECT_EQ(file, c.file);
            EXPECT_EQ(JVDeviceHomeShortcut::panelURL("kalvorsmart", c.devId), c.link);
        }
        // The id cannot end its parameter or the link: it comes back whole.
        auto link = JVDeviceHomeShortcut::panelURL("kalvorsmart", c.devId);
        // The first character from this set has to be the equals sign after devId. The next check
        // decodes what follows it and compares that with the id.
        EXPECT_EQ(link.find_first_of(" \n\"'&;="), link.find('=')) << link;
        EXPECT_EQ(jv_urlDecode(link.substr(link.find('=') + 1)).value_or(""), c.devId) << link;
    }
    // An id can be refused: one of 101 characters, which would need 202 hex digits, and an empty
    // one both give an empty path, so callers have to test for that.
    EXPECT_TRUE(JVDeviceHomeShortcut::entryPathFor(std::string(101, 'x')).empty());
    EXPECT_TRUE(JVDeviceHomeShortcut::entryPathFor("").empty());
}

class DeviceHomeShortcutTest : public DeviceDetailScreenFixture {
protected:
    void SetUp() override
    {
        DeviceDetailScreenFixture::SetUp();
        // The app's own configuration, with its link scheme.
        previousBundle = NSBundle::mainBundle();
        // The bundle is switched before the configuration is reset, so that the configuration is
        // next built from the new bundle.
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
        JVCustomConfig::resetSharedInstance();
        entries.emplace("JV_DESKTOP_ENTRIES", (dir / "entries").c_str());
        JVDeviceHomeShortcut::setLaunch(JVHomeShortcutLaunch { "/usr/bin/kalvorsmart",
            { "--bundle", "/b", "--data-root", (dir / "root").string(), "--cloud", "/c/ready.json" } });
    }

    void TearDown() override
    {
        // The toasts leave before the window does.
        settle(4);
        JVDeviceHomeShortcut::setLaunch(std::nullopt);
        entries.reset();
        NSBundle::setMainBundle(previousBundle);
        JVCustomConfig::resetSharedInstance();
        // The app bundle's brand colours were cached while it was the main
        // bundle; later screens in this program draw without them.
        JXKitTheme::setCurrent(nullptr);
        DeviceDetailScreenFixture::TearDown();
    }

    // Taps the row and waits for the toast that says how it went.
    bool addToHomeScreen(const std::string& toast)
    {
        if (!open(Value::dict({ { "devId", kLamp } })) || !tap("Add to home screen"))
            return false;
        // If the toast does not come, the comma expression records a failure that names it and
        // then yields false, so the caller's ASSERT stops the test.
        return arrived([&] { return shows(toast); }) || (ADD_FAILURE() << "no toast \"" << toast << "\"", false);
    }

    // Spells the prefix out instead of using kFilePrefix, so the tests miss the file if the prefix
    // changes.
    std::filesystem::path lampEntry() { return dir / "entries" / JVDesktopEntry::fileNameFor("kalvorsmart-panel-", kLamp); }

    std::optional<testsupport::ScopedEnv> entries;
    std::shared_ptr<NSBundle> previousBundle;
};

TEST_F(DeviceHomeShortcutTest, TheLampsEntryOpensItsPanelWithItsPicture)
{
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(kLamp,
        Value::dict({ { "iconUrl", CloudPictures::url(*cloud, "device_lamp.png") } })));
    sync(kLamp);
    settle();
    ASSERT_TRUE(addToHomeScreen("Added “lamp-1” to the app launcher"));
    auto keys = testsupport::readDesktopEntry(fileText(lampEntry()));
    ASSERT_TRUE(keys) << fileText(lampEntry());
    EXPECT_EQ((*keys)["Name"], "lamp-1");
    auto words = testsupport::execWords((*keys)["Exec"]);
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, (std::vector<std::string> { "/usr/bin/kalvorsmart", "--bundle", "/b", "--data-root",
                          (dir / "root").string(), "--cloud", "/c/ready.json", "--open", "kalvorsmart://panelEx?devId=lamp-1" }));
    // The picture was fetched into the data root, and is a PNG.
    std::filesystem::path icon = (*keys)["Icon"];
    EXPECT_EQ(icon.parent_path(), dir / "root" / "HomeShortcuts");
    // A PNG starts with the byte 0x89 followed by the letters PNG, so the comparison skips the
    // first byte.
    EXPECT_EQ(fileText(icon).substr(1, 3), "PNG");
    auto served = CloudPictures::picture("device_lamp.png");
    ASSERT_TRUE(served);
    EXPECT_EQ(fileText(icon), std::string(served->begin(), served->end()));
}

TEST_F(DeviceHomeShortcutTest, APictureThatCannotBeFetchedGivesTheAppsIcon)
{
    for (const char* url : { "", "https://127.0.0.1:1/none.png", "file:///etc/passwd" }) {
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(kLamp, Value::dict({ { "iconUrl", url } })));
        sync(kLamp);
        settle();
        // The entry from the pass before is deleted, so what is read below was written in this
        // pass.
        std::filesystem::remove(lampEntry());
        ASSERT_TRUE(addToHomeScreen("Added “lamp-1” to the app launcher")) << url;
        auto keys = testsupport::readDesktopEntry(fileText(lampEntry()));
        ASSERT_TRUE(keys) << url;
        EXPECT_EQ(std::filesystem::path((*keys)["Icon"]).filename(), "AppIcon60x60.png") << url;
        EXPECT_TRUE(std::filesystem::exists((*keys)["Icon"])) << url;
        nav->popToRootViewControllerAnimated(false);
        // The toast has the same text in each pass. It gets time to leave, or the next pass could
        // take the old one for its own.
        settle(3);
    }
}

TEST_F(DeviceHomeShortcutTest, AFolderThatCannotBeWrittenSaysSo)
{
    // A file where the entries' folder should be.
    std::ofstream(dir / "entries") << "not a folder";
    ASSERT_TRUE(addToHomeScreen("Could not add it to the app launcher"));
    // The file in the way must not have been replaced by a folder during the attempt.
    EXPECT_FALSE(std::filesystem::is_directory(dir / "entries"));
}
