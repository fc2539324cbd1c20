/*
 * Builds the desktop entry text from the main bundle, the launch command of the device shortcuts
 * and the given shortcut items, then writes it only if it differs from the file already in place.
 * install gathers the name and scheme and calls text, which looks up each picture through
 * iconFile. Nothing is kept between calls: the file on disk is the only memory of the last entry.
 */
#include "app/application/JVAppLauncherEntry.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "features/devicedetail/shortcut/JVDesktopEntry.h"
#include "features/devicedetail/shortcut/JVDeviceHomeShortcut.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/app/UIApplicationShortcutItem.h"

namespace {

constexpr const char* kErrorDomain = "JVAppLauncherEntry";
constexpr const char* kAppIcon = "AppIcon60x60.png";

NSError failure(int code, const std::string& message) { return NSError(kErrorDomain, code, message); }

// An action id may hold letters, digits and '-' only.
std::string actionId(const std::string& type)
{
    // Each other byte becomes '-', so "add_device.v2" gives "add-device-v2"; the cast keeps
    // isalnum defined for bytes above 127.
    std::string id;
    for (char c : type)
        id += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '-';
    return id;
}

std::string readAll(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as empty text, so install sees a difference and writes
    // the entry.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

} // namespace

std::string JVAppLauncherEntry::iconFile(const std::string& bundlePath, const std::string& name)
{
    if (bundlePath.empty() || name.empty())
        return {};
    for (const char* suffix : { "@3x.png", "@2x.png", ".png" }) {
        auto path = std::filesystem::path(bundlePath) / (name + suffix);
        // The error_code form reports an unreadable path as no file instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            return path.lexically_normal().string();
    }
    return {};
}

std::string JVAppLauncherEntry::text(const std::string& appName, const std::string& scheme, const Items& items)
{
    if (scheme.empty())
        return {};
    auto bundle = NSBundle::mainBundle();
    std::string bundlePath = bundle ? bundle->bundlePath() : std::string();
    auto launch = JVDeviceHomeShortcut::launch();
    JVDesktopEntry entry;
    entry.name = appName;
    entry.icon = iconFile(bundlePath, std::filesystem::path(kAppIcon).stem().string());
    entry.program = launch.program;
    entry.arguments = launch.options;
    for (const auto& item : items) {
        if (!item || item->type().empty())
            continue;
        JVDesktopEntry::Action action;
        action.id = actionId(item->type());
        action.name = item->localizedTitle();
        action.icon = iconFile(bundlePath, item->iconName());
        action.arguments = launch.options;
        action.arguments.push_back("--open");
        // The type goes in as it stands, because the receiving side takes all the text after
        // "type=" as the item type; only the action id is rewritten.
        action.arguments.push_back(scheme + "://shortcut?type=" + item->type());
        entry.actions.push_back(std::move(action));
    }
    return entry.text();
}

Result<std::filesystem::path> JVAppLauncherEntry::install(const Items& items)
{
    auto config = JVCustomConfig::sharedInstance();
    auto scheme = config ? config->appScheme() : std::nullopt;
    if (!scheme || scheme->empty())
        return std::unexpected(failure(1, "the app has no URL scheme"));
    auto bundle = NSBundle::mainBundle();
    Value name = bundle ? bundle->objectForInfoDictionaryKey("CFBundleDisplayName") : Value();
    std::string entryText = text(name.isString() ? *name.asString() : std::string("Kalvor Smart"), *scheme, items);
    auto path = JVDeviceHomeShortcut::entriesDirectory() / kFileName;
    if (readAll(path) == entryText)
        return path;
    if (auto written = JVDeviceHomeShortcut::writeWhole(path, entryText.data(), entryText.size()); !written)
        return std::unexpected(failure(written.error().code(), written.error().message()));
    return path;
}
