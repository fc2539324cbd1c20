/*
 * Carries notification names between processes as small files in a shared folder. Posting writes a
 * file; a repeating timer on a serial queue lists the folder, picks out files not seen before and
 * passes on the names registered here. Each such name first travels as a local carrier
 * notification, which the constructor's observer re-posts under the name itself. Polling starts
 * with the first registered name, so a centre that only posts never polls.
 */
#include "sdk/base/interprocess/JVDarwinNotificationCenter.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/helpers/NSNumberJVSDKRandom.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SandboxPaths.h"
#include "sdk/base/env/JVEnvConfig.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".note";

// Process id, counter and random part keep names from colliding across processes and threads. The
// time comes first because poll() sorts by name and reads the age from it, as in
// "1700000000.250000-412-1-0000beef.note".
std::string uniqueFileName()
{
    static std::atomic<std::uint64_t> counter { 0 };
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.6f-%d-%llu-%08x", Clock::current().wallNow(),
        ProcessInfo::processInfo()->processIdentifier(), static_cast<unsigned long long>(++counter), jvsdk_randomSample());
    return std::string(buffer) + std::string(kSuffix);
}

// Parsing stops at the first "-", so the name above gives 1700000000.25. A name that does not
// start with a number gives 0 and so looks long expired.
double fileTime(const std::string& fileName)
{
    return std::strtod(fileName.c_str(), nullptr);
}

} // namespace

std::shared_ptr<JVDarwinNotificationCenter> JVDarwinNotificationCenter::defaultCenter()
{
    // Never destroyed: a network answer on a worker thread may still save the
    // session, and post through here, while the process exits.
    static const auto* center = new std::shared_ptr<JVDarwinNotificationCenter>(std::make_shared<JVDarwinNotificationCenter>());
    return *center;
}

// The token is both the observer and the sender listened for, so several centres in one process
// each re-post only what they received themselves, not each other's carriers.
JVDarwinNotificationCenter::JVDarwinNotificationCenter(std::string directory)
    : m_directory(std::move(directory))
    , m_queue(DispatchQueue::serial("jv.darwin-notification"))
{
    // Carrier names arrive as "JVDarwinNotificationName" and are re-posted
    // under their own name.
    NSNotificationCenter::defaultCenter().addObserver(m_observerToken, JVDarwinNotificationName,
        [](const NSNotification& note) {
            std::string name = note.userInfo[JVDarwinNotificationUserInfoKey].stringValue();
            if (!name.empty())
                NSNotificationCenter::defaultCenter().post(name);
        },
        m_observerToken);
}

JVDarwinNotificationCenter::~JVDarwinNotificationCenter()
{
    if (m_timer)
        m_timer->invalidate();
    NSNotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

// Takes m_lock, which is not recursive, so it must never be called with that lock held. The folder
// is worked out on each call, so an app group configured later is picked up.
std::string JVDarwinNotificationCenter::carrierDirectory() const
{
    std::lock_guard lock(m_lock);
    if (!m_directory.empty())
        return m_directory;
    std::string group = JVEnvConfig::sharedInstance()->appGroupName();
    if (auto container = appGroupContainerDirectory(group); container && !group.empty())
        return *container + "/DarwinNotifications";
    return NSTemporaryDirectory() + "/DarwinNotifications";
}

void JVDarwinNotificationCenter::registerName(const std::string& name)
{
    {
        std::lock_guard lock(m_lock);
        m_names.insert(name);
    }
    // Called after the name is stored and the lock released: start() takes the lock itself, and
    // its first poll must already know the name.
    start();
}

void JVDarwinNotificationCenter::start()
{
    std::string directory = carrierDirectory();
    std::lock_guard lock(m_lock);
    if (m_started)
        return;
    // Set under the lock, so registrations racing on several threads still create one timer.
    m_started = true;
    // What was posted before this centre listened is not for it.
    std::error_code error;
    fs::create_directories(directory, error);
    for (const auto& entry : fs::directory_iterator(directory, error))
        m_seenFiles.insert(entry.path().filename().string());
    // A strong capture would make the centre and its timer keep each other alive. The centre must
    // be owned by a shared_ptr, or the weak pointer is empty and no poll runs.
    std::weak_ptr<JVDarwinNotificationCenter> weak = weak_from_this();
    m_timer = NSTimer::scheduledTimer(kPollInterval, true, m_queue, [weak] {
        if (auto self = weak.lock())
            self->poll();
    });
}

void JVDarwinNotificationCenter::postNotificationName(const std::string& name)
{
    std::string directory = carrierDirectory();
    std::error_code error;
    fs::create_directories(directory, error);
    std::string file = uniqueFileName();
    // The leading dot and ".tmp" ending keep poll() from picking up a half-written file. The
    // stream's block closes it before the rename, which then shows the complete file in one step.
    // The name is not added to m_seenFiles, which is how the poster receives its own post.
    fs::path temporary = fs::path(directory) / ("." + file + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << name;
    }
    fs::rename(temporary, fs::path(directory) / file, error);
}

void JVDarwinNotificationCenter::removeObserver(const void* observer, const std::string& name)
{
    NSNotificationCenter::defaultCenter().removeObserver(observer, name);
}

void JVDarwinNotificationCenter::poll()
{
    std::string directory = carrierDirectory();
    std::vector<std::pair<std::string, std::string>> arrived;
    std::set<std::string> present;
    double now = Clock::current().wallNow();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        std::string file = entry.path().filename().string();
        if (!file.ends_with(kSuffix))
            continue;
        present.insert(file);
        // With a lifetime of 60, a file stamped 1000.0 is still delivered at 1059 but removed
        // unread at 1061.
        if (now - fileTime(file) > kFileLifetime) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
            continue;
        }
        {
            std::lock_guard lock(m_lock);
            if (m_seenFiles.contains(file))
                continue;
            // Marked before the name is read or checked, so a file is handled once at most, and
            // registering its name later does not bring an old post back.
            m_seenFiles.insert(file);
        }
        std::ifstream in(entry.path(), std::ios::binary);
        arrived.emplace_back(file, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    // Directory listings come in no particular order; sorting by file name restores the order of
    // posting.
    std::sort(arrived.begin(), arrived.end());
    std::set<std::string> names;
    {
        std::lock_guard lock(m_lock);
        // Forgetting files that have left the folder keeps this set from growing for as long as
        // the process runs.
        std::erase_if(m_seenFiles, [&present](const std::string& f) { return !present.contains(f); });
        // Delivery works from a copy with the lock released, because an observer may call
        // addObserver(), which needs the same lock.
        names = m_names;
    }
    for (const auto& [file, name] : arrived)
        if (names.contains(name))
            didReceiveDarwinNotification(name);
}

void JVDarwinNotificationCenter::didReceiveDarwinNotification(const std::string& name)
{
    if (name.empty())
        return;
    // Sent with the token as sender, which is what the constructor's observer filters on.
    NSNotificationCenter::defaultCenter().post(JVDarwinNotificationName, m_observerToken,
        Value::dict({ { JVDarwinNotificationUserInfoKey, name } }));
}
