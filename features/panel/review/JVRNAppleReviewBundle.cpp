#include "features/panel/review/JVRNAppleReviewBundle.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/foundation/TarGzArchive.h"
#include "platform/script/ScriptRuntime.h"

namespace fs = std::filesystem;

namespace {

struct Settings {
    std::mutex lock;
    std::string archive;
    std::string sha1;
    std::string moduleName { "JVApp" };
};

Settings& settings()
{
    static Settings& s = *new Settings();
    return s;
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string lower(std::string text)
{
    for (auto& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void install(const std::string& archive)
{
    std::error_code ec;
    fs::path copy = fs::path(cachesDirectory()) / "rnReview.tar.gz";
    fs::path folder = fs::path(documentsDirectory()) / "rnr";
    // Unpacked beside the working app and swapped in whole, so an archive that
    // fails to unpack leaves the app that runs, and its digest, as they were.
    fs::path unpacking = fs::path(documentsDirectory()) / "rnr.unpacking";
    fs::create_directories(copy.parent_path(), ec);
    fs::copy_file(archive, copy, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        fs::remove_all(unpacking, ec);
        fs::create_directories(unpacking, ec);
        auto done = TarGzArchive::extract(copy.string(), unpacking.string());
        auto bytes = done ? readFile((unpacking / "main.jsbundle").string()) : std::nullopt;
        if (!done) {
            ScriptRuntime::log("warn", "review bundle not installed: " + done.error().message());
        } else if (!bytes) {
            ScriptRuntime::log("warn", "review bundle not installed: the archive holds no main.jsbundle");
        } else {
            // A replaced app leaves nothing of the old one behind.
            fs::remove_all(folder, ec);
            fs::rename(unpacking, folder, ec);
            if (ec) {
                ScriptRuntime::log("warn", "review bundle not installed: " + ec.message());
                JVSLKVOperator::setStringValue_forKey(Value(""), kJVReviewBundleDigestKey);
            } else {
                JVSLKVOperator::setStringValue_forKey(Value(jv_sha1String(*bytes)), kJVReviewBundleDigestKey);
            }
        }
        fs::remove_all(unpacking, ec);
    }
    fs::remove(copy, ec);
}

} // namespace

std::shared_ptr<JVRNAppleReviewBundle> JVRNAppleReviewBundle::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVRNAppleReviewBundle>());
    return instance;
}

void JVRNAppleReviewBundle::setupWithRNTarFile(const std::string& archivePath, const std::string& sha1,
    const std::string& moduleName)
{
    {
        std::lock_guard lock(settings().lock);
        settings().archive = archivePath;
        settings().sha1 = lower(sha1);
        if (!moduleName.empty())
            settings().moduleName = moduleName;
    }
    auto installed = readFile(installedBundlePath());
    bool stale = installed && !sha1.empty() && jv_sha1String(*installed) != lower(sha1);
    if ((!installed || stale) && !archivePath.empty())
        install(archivePath);
}

std::string JVRNAppleReviewBundle::moduleName()
{
    std::lock_guard lock(settings().lock);
    return settings().moduleName;
}

std::string JVRNAppleReviewBundle::installedBundlePath()
{
    return documentsDirectory() + "/rnr/main.jsbundle";
}

std::optional<std::string> JVRNAppleReviewBundle::checkedBundleCode()
{
    auto bytes = readFile(installedBundlePath());
    if (!bytes)
        return std::nullopt;
    std::string digest = jv_sha1String(*bytes);
    std::string recorded = lower(JVSLKVOperator::stringValueForKey(kJVReviewBundleDigestKey).stringValue());
    std::string configured;
    {
        std::lock_guard lock(settings().lock);
        configured = settings().sha1;
    }
    if (recorded.empty() || digest != recorded || (!configured.empty() && digest != configured))
        return std::nullopt;
    return bytes;
}

std::string JVRNAppleReviewBundle::bundleURLForBridge(ScriptBridge&)
{
    return checkedBundleCode() ? "file://" + installedBundlePath() : std::string();
}

void JVRNAppleReviewBundle::loadSourceForBridge(ScriptBridge&,
    std::function<void(std::optional<NSError>, ScriptSource)> done)
{
    // Checked on every load, and the bytes checked are the bytes that run.
    auto code = checkedBundleCode();
    if (!code) {
        done(NSError(kScriptErrorDomain, 3, "the review app's bundle failed its check"), {});
        return;
    }
    done(std::nullopt, ScriptSource { "file://" + installedBundlePath(), std::move(*code) });
}
