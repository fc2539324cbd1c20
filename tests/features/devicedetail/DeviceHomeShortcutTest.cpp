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
#include "tests/support/ScopedEnv.h"
#include "tools/cloud/CloudPictures.h"
#include "uikit/base/JXKitTheme.h"

namespace {

// A desktop's reading of one entry: keys of the [Desktop Entry] group with
// their string escapes undone; a line outside "key=value" fails.
std::optional<std::map<std::string, std::string>> readEntry(const std::string& text)
{
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line;
    bool group = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line == "[Desktop Entry]") {
            group = true;
            continue;
        }
        auto eq = line.find('=');
        if (!group || eq == std::string::npos || keys.contains(line.substr(0, eq)))
            return std::nullopt;
        std::string raw = line.substr(eq + 1), value;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                value += raw[i];
                continue;
            }
            if (++i == raw.size())
                return std::nullopt;
            switch (raw[i]) {
            case 's': value += ' '; break;
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            case '\\': value += '\\'; break;
            default: return std::nullopt;
            }
        }
        keys[line.substr(0, eq)] = value;
    }
    return keys;
}

// Exec's words: quoted words with '"', '`', '$' and '\' escaped inside;
// reserved characters outside quotes, or a field code other than "%%",
// fail (a launcher would expand or refuse them).
std::optional<std::vector<std::string>> execWords(const std::string& exec)
{
    static const std::string kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (c == ' ') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"') {
            for (++i; i < exec.size() && exec[i] != '"'; ++i) {
                if (exec[i] == '\\') {
                    if (++i == exec.size() || std::string("\"`$\\").find(exec[i]) == std::string::npos)
                        return std::nullopt;
                }
                if (exec[i] == '%') {
                    if (++i == exec.size() || exec[i] != '%')
                        return std::nullopt;
                }
                word += exec[i];
            }
            if (i == exec.size())
                return std::nullopt;
            continue;
        }
        if (kReserved.find(c) != std::string::npos)
            return std::nullopt;
        if (c == '%') {
            if (++i == exec.size() || exec[i] != '%')
                return std::nullopt;
        }
        word += c;
    }
    if (inWord)
        words.push_back(word);
    return words;
}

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
        JVDesktopEntry entry { .name = text, .comment = text, .icon = "/icons/" + text + ".png",
            .program = "/opt/kalvor smart/bin/kalvorsmart", .arguments = { "--data-root", "/d/" + text, "--open", text } };
        auto keys = readEntry(entry.text());
        ASSERT_TRUE(keys) << entry.text();
        EXPECT_EQ((*keys)["Type"], "Application");
        EXPECT_EQ((*keys)["Name"], text);
        EXPECT_EQ((*keys)["Comment"], text);
        EXPECT_EQ((*keys)["Icon"], "/icons/" + text + ".png");
        auto words = execWords((*keys)["Exec"]);
        ASSERT_TRUE(words) << (*keys)["Exec"];
        EXPECT_EQ(*words, (std::vector<std::string> { "/opt/kalvor smart/bin/kalvorsmart", "--data-root", "/d/" + text,
                              "--open", text }))
            << (*keys)["Exec"];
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
    const Case cases[] = {
        { "lamp-1", "kalvorsmart-panel-6c616d702d31.desktop", "kalvorsmart://panelEx?devId=lamp-1" },
        { "../../.bashrc", "kalvorsmart-panel-2e2e2f2e2e2f2e626173687263.desktop",
            "kalvorsmart://panelEx?devId=..%2F..%2F.bashrc" },
        { "a b&c=\"d\"\n--x", "", "" },
    };
    for (const auto& c : cases) {
        std::string file = JVDesktopEntry::fileNameFor(JVDeviceHomeShortcut::kFilePrefix, c.devId);
        EXPECT_TRUE(std::all_of(file.begin(), file.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '.'; }))
            << file;
        EXPECT_EQ(file.size(), std::string("kalvorsmart-panel-.desktop").size() + 2 * c.devId.size());
        if (!c.link.empty()) {
            EXPECT_EQ(file, c.file);
            EXPECT_EQ(JVDeviceHomeShortcut::panelURL("kalvorsmart", c.devId), c.link);
        }
        // The id cannot end its parameter or the link: it comes back whole.
        auto link = JVDeviceHomeShortcut::panelURL("kalvorsmart", c.devId);
        EXPECT_EQ(link.find_first_of(" \n\"'&;="), link.find('=')) << link;
        EXPECT_EQ(jv_urlDecode(link.substr(link.find('=') + 1)).value_or(""), c.devId) << link;
    }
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
        return arrived([&] { return shows(toast); }) || (ADD_FAILURE() << "no toast \"" << toast << "\"", false);
    }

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
    auto keys = readEntry(fileText(lampEntry()));
    ASSERT_TRUE(keys) << fileText(lampEntry());
    EXPECT_EQ((*keys)["Name"], "lamp-1");
    auto words = execWords((*keys)["Exec"]);
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, (std::vector<std::string> { "/usr/bin/kalvorsmart", "--bundle", "/b", "--data-root",
                          (dir / "root").string(), "--cloud", "/c/ready.json", "--open", "kalvorsmart://panelEx?devId=lamp-1" }));
    // The picture was fetched into the data root, and is a PNG.
    std::filesystem::path icon = (*keys)["Icon"];
    EXPECT_EQ(icon.parent_path(), dir / "root" / "HomeShortcuts");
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
        std::filesystem::remove(lampEntry());
        ASSERT_TRUE(addToHomeScreen("Added “lamp-1” to the app launcher")) << url;
        auto keys = readEntry(fileText(lampEntry()));
        ASSERT_TRUE(keys) << url;
        EXPECT_EQ(std::filesystem::path((*keys)["Icon"]).filename(), "AppIcon60x60.png") << url;
        EXPECT_TRUE(std::filesystem::exists((*keys)["Icon"])) << url;
        nav->popToRootViewControllerAnimated(false);
        settle(3);
    }
}

TEST_F(DeviceHomeShortcutTest, AFolderThatCannotBeWrittenSaysSo)
{
    // A file where the entries' folder should be.
    std::ofstream(dir / "entries") << "not a folder";
    ASSERT_TRUE(addToHomeScreen("Could not add it to the app launcher"));
    EXPECT_FALSE(std::filesystem::is_directory(dir / "entries"));
}
