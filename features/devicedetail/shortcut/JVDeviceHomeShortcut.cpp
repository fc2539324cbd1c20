/*
 * Writes a launcher file that reopens the app on one device's panel. create checks its input and
 * builds the whole entry except the icon, fetchIcon then supplies a picture path, and only after
 * that is the file written. A picture that cannot be had is replaced by the app's icon, so it does
 * not stop the launcher from being made. The launch command comes from the stored override if
 * there is one, otherwise from the running process.
 */
#include "features/devicedetail/shortcut/JVDeviceHomeShortcut.h"

#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

#include "features/devicedetail/shortcut/JVDesktopEntry.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/ProcessInfo.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

namespace {

// Two hex digits a byte: a longer id would pass the file system's 255.
constexpr std::size_t kMaxDevIdBytes = 100;
constexpr std::size_t kMaxIconBytes = 2 * 1024 * 1024;
constexpr double kIconTimeout = 15;
constexpr const char* kIconFolder = "HomeShortcuts";
constexpr const char* kAppIcon = "AppIcon60x60.png";

// Empty until setLaunch fills it; setting it back to nullopt makes launch() describe this process
// again.
std::optional<JVHomeShortcutLaunch>& storedLaunch()
{
    static std::optional<JVHomeShortcutLaunch> launch;
    return launch;
}

NSError failure(int code, const std::string& message) { return NSError(JVDeviceHomeShortcut::kErrorDomain, code, message); }

// A launcher may start the program in another working directory, so relative paths are resolved
// now. Run in /home/u/app, "../data" becomes /home/u/data. If resolving fails, the path is
// returned unchanged.
std::string absolute(const std::string& path)
{
    std::error_code ec;
    auto full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// A picture a desktop can show, by its first bytes.
const char* pictureExtension(const Bytes& data)
{
    if (data.size() >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G')
        return ".png";
    if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ".jpg";
    // Null makes fetchIcon fall back to the app's icon.
    return nullptr;
}

Status writeFileWhole(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return std::unexpected(failure(2, "cannot make " + path.parent_path().string() + ": " + ec.message()));
    // Written whole, then put in place: a launcher never reads half an entry.
    auto partial = path;
    // The suffix is added to the full name, so the temporary file sits in the same folder, where
    // the rename can replace an older file in one step, and its name does not end in .desktop
    // while it is incomplete.
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
        // Closing flushes the buffer, and a full disk may show only then. The check after it
        // therefore covers opening, writing and closing together.
        out.close();
        if (!out) {
            std::filesystem::remove(partial, ec);
            return std::unexpected(failure(3, "cannot write " + path.string()));
        }
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return std::unexpected(failure(3, "cannot write " + path.string()));
    }
    return {};
}

// The cloud file the app was given (the last one wins, as at launch).
std::optional<std::string> cloudOption(const std::vector<std::string>& args)
{
    std::optional<std::string> found;
    // Skips the program name and stops at "--". A "--cloud" with nothing after it is ignored. For
    // app --cloud a.json --cloud=b.json the result is b.json.
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
        if (args[i] == "--cloud" && i + 1 < args.size())
            found = args[++i];
        else if (args[i].starts_with("--cloud="))
            found = args[i].substr(8);
    }
    return found;
}

// Without a main bundle this is empty, and the entry then has no Icon line.
std::string appIconPath()
{
    auto bundle = NSBundle::mainBundle();
    return bundle ? (std::filesystem::path(bundle->bundlePath()) / kAppIcon).string() : std::string();
}

// Each path ends in one call of done with a path and no error. An address that is not http or
// https calls it before this function returns. The stem has no extension, because the type is
// known only from the downloaded bytes.
void fetchIcon(const std::string& url, const std::filesystem::path& stem, std::function<void(std::string)> done)
{
    if (!url.starts_with("https://") && !url.starts_with("http://"))
        return done(appIconPath());
    auto request = NSMutableURLRequest::requestWithURL(url);
    request->setTimeoutInterval(kIconTimeout);
    // The cloud's own authority and host addresses, as every SDK load has them.
    auto session = NSURLSession::sessionWithConfiguration(JarvoSmartSDK::sharedInstance()->sessionConfiguration());
    session->dataTaskWithRequest_completionHandler(request,
        [stem, done](const Bytes& data, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
            auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            const char* extension = pictureExtension(data);
            if (error || !http || http->statusCode() != 200 || data.size() > kMaxIconBytes || !extension)
                return done(appIconPath());
            auto path = stem;
            path += extension;
            if (!writeFileWhole(path, data.data(), data.size()))
                return done(appIconPath());
            done(path.string());
        })->resume();
}

} // namespace

// The id is encoded so that a '&' or '#' in it cannot end the parameter.
std::string JVDeviceHomeShortcut::panelURL(const std::string& scheme, const std::string& devId)
{
    return scheme + "://panelEx?devId=" + jv_urlEncode(devId);
}

void JVDeviceHomeShortcut::setLaunch(std::optional<JVHomeShortcutLaunch> launch) { storedLaunch() = std::move(launch); }

JVHomeShortcutLaunch JVDeviceHomeShortcut::launch()
{
    // A stored launch is used whole; none of this process's options are added to it.
    if (storedLaunch())
        return *storedLaunch();
    auto process = ProcessInfo::processInfo();
    JVHomeShortcutLaunch own;
    own.program = (std::filesystem::path(ProcessInfo::executableDirectory()) / process->processName()).string();
    own.options = { "--bundle", absolute(process->bundleDirectory()), "--data-root", absolute(process->dataRoot()) };
    // The command line goes before the environment. An empty "--cloud=" still counts as given: the
    // variable is not read, and no cloud option is added.
    auto cloud = cloudOption(process->arguments());
    if (!cloud)
        cloud = ProcessInfo::environmentValue("JV_CLOUD_FILE");
    if (cloud && !cloud->empty()) {
        own.options.push_back("--cloud");
        own.options.push_back(absolute(*cloud));
    }
    return own;
}

std::filesystem::path JVDeviceHomeShortcut::entriesDirectory()
{
    if (auto dir = ProcessInfo::environmentValue("JV_DESKTOP_ENTRIES"); dir && !dir->empty())
        return *dir;
    // A relative XDG_DATA_HOME is passed over, and the folder under HOME is used.
    if (auto data = ProcessInfo::environmentValue("XDG_DATA_HOME"); data && !data->empty() && data->front() == '/')
        return std::filesystem::path(*data) / "applications";
    auto home = ProcessInfo::environmentValue("HOME");
    return std::filesystem::path(home ? *home : std::string("/")) / ".local" / "share" / "applications";
}

std::filesystem::path JVDeviceHomeShortcut::entryPathFor(const std::string& devId)
{
    // At 100 bytes the name takes 18 + 200 + 8 = 226 characters, or 234 with ".partial", which
    // stays under 255. An empty id is refused because it would leave a name with no device in it.
    if (devId.empty() || devId.size() > kMaxDevIdBytes)
        return {};
    return entriesDirectory() / JVDesktopEntry::fileNameFor(kFilePrefix, devId);
}

void JVDeviceHomeShortcut::create(const std::shared_ptr<JarvoSmartDeviceModel>& device, Completion completion)
{
    // Every outcome goes through here, early failures included, so the completion is queued on the
    // main queue and a caller gets it the same way each time.
    auto finish = [completion](Result<std::filesystem::path> result) {
        DispatchQueue::main()->async([completion, result = std::move(result)] {
            if (completion)
                completion(result);
        });
    };
    auto config = JVCustomConfig::sharedInstance();
    auto scheme = config ? config->appScheme() : std::nullopt;
    if (!device || !scheme || scheme->empty())
        return finish(std::unexpected(failure(1, device ? "the app has no URL scheme" : "no device")));
    auto entryPath = entryPathFor(device->devId());
    if (entryPath.empty())
        return finish(std::unexpected(failure(1, "the device id does not fit a file name")));
    JVDesktopEntry entry;
    entry.name = device->name();
    entry.program = launch().program;
    entry.arguments = launch().options;
    entry.arguments.push_back("--open");
    entry.arguments.push_back(panelURL(*scheme, device->devId()));
    // The icon's name is made from the same id as the entry's, so making the shortcut again reuses
    // both names.
    auto stem = std::filesystem::path(ProcessInfo::processInfo()->dataRoot()) / kIconFolder
        / JVDesktopEntry::hex(device->devId());
    // The lambda is mutable because it moves the icon into its own copy of the entry. The path is
    // captured too, so the device is not needed once the download has started.
    fetchIcon(device->iconUrl(), stem, [entry, entryPath, finish](std::string icon) mutable {
        entry.icon = std::move(icon);
        std::string text = entry.text();
        if (auto written = writeFileWhole(entryPath, text.data(), text.size()); !written)
            return finish(std::unexpected(written.error()));
        finish(entryPath);
    });
}

Status JVDeviceHomeShortcut::writeWhole(const std::filesystem::path& path, const void* data, std::size_t size)
{
    return writeFileWhole(path, data, size);
}
