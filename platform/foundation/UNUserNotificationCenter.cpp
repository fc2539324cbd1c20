/*
 * Keeps delivered notifications as a JSON array in a file that processes can share, and reports
 * each new one to observers and a delegate. Additions and removals run on the centre's serial
 * queue and go through change(), which reads, edits and writes the file under one ListFileLock; no
 * copy of the list stays in memory. Authorization is separate: one decision for the whole process,
 * held in globals under its own lock and not written to the file.
 */
#include "platform/foundation/UNUserNotificationCenter.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/file.h>
#include <unistd.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SandboxPaths.h"

namespace {

// Guards gGroup and gCentres. It is not recursive, so code holding it must not call
// sharedContainerGroup().
std::mutex gGroupLock;
std::string gGroup;
std::map<std::string, std::shared_ptr<UNUserNotificationCenter>> gCentres;

// Held for one read-change-write, across processes.
class ListFileLock {
public:
    // Locks a file of its own beside the list, so the lock does not depend on how the list is
    // rewritten. flock() ties a lock to one open of the file, and each object opens it anew, so
    // threads of one process exclude each other too. A second lock on the same path in one thread
    // would wait for ever.
    explicit ListFileLock(const std::string& path)
    {
        m_fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            // A wait interrupted by a signal is retried. Any other error sets m_fd to -1, which
            // ends the loop and leaves the destructor nothing to release.
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
            }
        }
    }
    ~ListFileLock()
    {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    ListFileLock(const ListFileLock&) = delete;
    ListFileLock& operator=(const ListFileLock&) = delete;

private:
    int m_fd { -1 };
};

std::string listPathOfGroup(const std::string& group)
{
    std::string base;
    // No group, or one without a container directory, falls back to the app's own library folder.
    if (auto container = group.empty() ? std::nullopt : appGroupContainerDirectory(group))
        base = *container + "/Library";
    else
        base = libraryDirectory();
    std::string folder = base + "/Notifications";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder + "/delivered.json";
}

} // namespace

// A nil userInfo is written as an empty dictionary. fromValue() reads the same keys back, so the
// two must change together.
Value UNNotificationRequest::toValue() const
{
    return Value::dict({ { "identifier", identifier }, { "title", content.title }, { "body", content.body },
        { "sound", content.sound }, { "userInfo", content.userInfo.isNil() ? Value::dict({}) : content.userInfo } });
}

std::optional<UNNotificationRequest> UNNotificationRequest::fromValue(const Value& value)
{
    if (!value.isDictionary() || !value["identifier"].isString())
        return std::nullopt;
    UNNotificationRequest request;
    request.identifier = value["identifier"].stringValue();
    request.content.title = value["title"].stringValue();
    request.content.body = value["body"].stringValue();
    request.content.sound = value["sound"].stringValue();
    request.content.userInfo = value["userInfo"];
    return request;
}

// Affects later calls of currentNotificationCenter(); a centre already handed out keeps its path.
void UNUserNotificationCenter::setSharedContainerGroup(std::string groupId)
{
    std::lock_guard guard(gGroupLock);
    gGroup = std::move(groupId);
}

std::string UNUserNotificationCenter::sharedContainerGroup()
{
    std::lock_guard guard(gGroupLock);
    return gGroup;
}

namespace {

std::mutex g_authorizationLock;
bool g_authorizationAnswer = true;
UNAuthorizationStatus g_authorization = UNAuthorizationStatus::NotDetermined;
unsigned g_authorizedOptions = 0;

} // namespace

void UNUserNotificationCenter::requestAuthorizationWithOptions(unsigned options,
    std::function<void(bool granted, const std::optional<NSError>& error)> completion)
{
    bool granted = false;
    {
        std::lock_guard lock(g_authorizationLock);
        // Only the first request decides. If it asks with options 3 and is granted, a later one
        // with 4 is also told granted, but authorizedOptions() stays 3 until a reset.
        if (g_authorization == UNAuthorizationStatus::NotDetermined) {
            g_authorization = g_authorizationAnswer ? UNAuthorizationStatus::Authorized : UNAuthorizationStatus::Denied;
            g_authorizedOptions = g_authorizationAnswer ? options : 0;
        }
        granted = g_authorization == UNAuthorizationStatus::Authorized;
    }
    // Queued after the lock is released, so the completion may itself ask for the status.
    m_queue->async([completion = std::move(completion), granted] {
        if (completion)
            completion(granted, std::nullopt);
    });
}

UNAuthorizationStatus UNUserNotificationCenter::authorizationStatus()
{
    std::lock_guard lock(g_authorizationLock);
    return g_authorization;
}

unsigned UNUserNotificationCenter::authorizedOptions()
{
    std::lock_guard lock(g_authorizationLock);
    return g_authorization == UNAuthorizationStatus::Authorized ? g_authorizedOptions : 0;
}

// Leaves a decision already made as it is; the new answer counts for the next request that finds
// the status undetermined.
void UNUserNotificationCenter::setAuthorizationAnswer(bool granted)
{
    std::lock_guard lock(g_authorizationLock);
    g_authorizationAnswer = granted;
}

bool UNUserNotificationCenter::authorizationAnswer()
{
    std::lock_guard lock(g_authorizationLock);
    return g_authorizationAnswer;
}

void UNUserNotificationCenter::resetAuthorization()
{
    std::lock_guard lock(g_authorizationLock);
    g_authorizationAnswer = true;
    g_authorization = UNAuthorizationStatus::NotDetermined;
    g_authorizedOptions = 0;
}

std::shared_ptr<UNUserNotificationCenter> UNUserNotificationCenter::currentNotificationCenter()
{
    // Runs before gGroupLock is taken below, since sharedContainerGroup() locks it itself.
    std::string group = sharedContainerGroup();
    std::string path = listPathOfGroup(group);
    std::lock_guard guard(gGroupLock);
    // Keyed by path: a test that moves the data root gets a fresh centre.
    auto& centre = gCentres[path];
    // The lookup has inserted an empty pointer for a new path. Holding the lock across the check
    // keeps two threads from making two centres for it.
    if (!centre)
        centre = std::make_shared<UNUserNotificationCenter>(path);
    return centre;
}

// Makes a new centre each time, outside gCentres. Two centres on one path have separate queues and
// delegates; only the file lock orders their edits.
std::shared_ptr<UNUserNotificationCenter> UNUserNotificationCenter::withFile(std::string path)
{
    return std::make_shared<UNUserNotificationCenter>(std::move(path));
}

UNUserNotificationCenter::UNUserNotificationCenter(std::string path)
    : m_path(std::move(path))
    , m_queue(DispatchQueue::serial("jv.usernotifications"))
{
}

// The caller must hold the ListFileLock. A file that is missing or not a JSON array gives an empty
// list.
std::vector<UNNotification> UNUserNotificationCenter::readLocked() const
{
    std::vector<UNNotification> list;
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(m_path);
    if (!bytes)
        return list;
    auto parsed = Value::fromJSON(stringFromBytes(*bytes));
    if (!parsed || !parsed->isArray())
        return list;
    for (const auto& entry : parsed->arrayValue()) {
        // A record without a usable request is skipped, and so is gone from the file after the
        // next successful write.
        if (auto request = UNNotificationRequest::fromValue(entry["request"]))
            list.push_back(UNNotification { *request, entry["date"].doubleValue() });
    }
    return list;
}

Status UNUserNotificationCenter::writeLocked(const std::vector<UNNotification>& list) const
{
    Value out = Value::array();
    for (const auto& n : list)
        out.append(Value::dict({ { "request", n.request.toValue() }, { "date", n.date } }));
    return NSFileManager::writeAtomically(m_path, bytesFromString(out.toJSON()));
}

// The lock must span read, edit and write: if two processes both read [a] and wrote [a, b] and [a,
// c], one addition would be lost. `edit` must not call deliveredNow() or change() on the same
// path, which would wait for this lock.
void UNUserNotificationCenter::change(const std::function<void(std::vector<UNNotification>&)>& edit) const
{
    ListFileLock fileLock(m_path);
    auto list = readLocked();
    edit(list);
    // New entries go to the back, so the oldest are at the front. With two too many, the first two
    // are cut.
    if (list.size() > kMaxDelivered)
        list.erase(list.begin(), list.end() - std::ptrdiff_t(kMaxDelivered));
    (void)writeLocked(list);
}

// Reads on the calling thread, so additions and removals still queued are not in the result; the
// completion-handler form queues behind them.
std::vector<UNNotification> UNUserNotificationCenter::deliveredNow() const
{
    ListFileLock fileLock(m_path);
    return readLocked();
}

void UNUserNotificationCenter::getDeliveredNotificationsWithCompletionHandler(
    std::function<void(std::vector<UNNotification>)> completion)
{
    m_queue->async([self = shared_from_this(), completion = std::move(completion)] {
        auto list = self->deliveredNow();
        if (completion)
            completion(std::move(list));
    });
}

void UNUserNotificationCenter::removeDeliveredNotificationsWithIdentifiers(std::vector<std::string> identifiers)
{
    // Being on the same serial queue, a removal takes effect after every addition requested
    // earlier on this centre. Holding self keeps the centre alive until then.
    m_queue->async([self = shared_from_this(), identifiers = std::move(identifiers)] {
        self->change([&](std::vector<UNNotification>& list) {
            std::erase_if(list, [&](const UNNotification& n) {
                return std::find(identifiers.begin(), identifiers.end(), n.request.identifier) != identifiers.end();
            });
        });
    });
}

void UNUserNotificationCenter::removeAllDeliveredNotifications()
{
    m_queue->async([self = shared_from_this()] {
        self->change([](std::vector<UNNotification>& list) { list.clear(); });
    });
}

void UNUserNotificationCenter::addNotificationRequest(UNNotificationRequest request,
    std::function<void(const std::optional<NSError>&)> completion)
{
    m_queue->async([self = shared_from_this(), request = std::move(request), completion = std::move(completion)] {
        if (request.identifier.empty()) {
            if (completion)
                completion(NSError("UNErrorDomain", 1, "a notification request needs an identifier"));
            return;
        }
        UNNotification delivered { request, NSDate::now().timeIntervalSince1970() };
        self->change([&](std::vector<UNNotification>& list) {
            // Keeps one entry per identifier: adding a again to [a, b] gives [b, a], with the new
            // date.
            std::erase_if(list, [&](const UNNotification& n) { return n.request.identifier == request.identifier; });
            list.push_back(delivered);
        });
        // Posted after change() has returned and released the file lock, so an observer can read
        // the list.
        NSNotificationCenter::defaultCenter().postOnMain(kDidAddNotification, nullptr,
            Value::dict({ { "identifier", request.identifier } }));
        self->presentNotification(delivered);
        // Runs on m_queue without waiting for the delegate, which is called on the main queue.
        if (completion)
            completion(std::nullopt);
    });
}

void UNUserNotificationCenter::presentNotification(const UNNotification& notification)
{
    // The strong reference travels with the block, so the delegate cannot vanish before the main
    // queue reaches it. Without a delegate, m_lastOptions keeps its earlier value.
    auto delegate = this->delegate();
    if (!delegate)
        return;
    DispatchQueue::main()->async([self = shared_from_this(), delegate, notification] {
        // The delegate may keep the handler for later. Being weak, the handler does not keep the
        // centre alive, and does nothing once it is gone.
        std::weak_ptr<UNUserNotificationCenter> weak = self;
        delegate->userNotificationCenter_willPresentNotification(self, notification, [weak](unsigned options) {
            if (auto centre = weak.lock()) {
                std::lock_guard guard(centre->m_lock);
                centre->m_lastOptions = options;
            }
        });
    });
}

void UNUserNotificationCenter::setDelegate(std::weak_ptr<UNUserNotificationCenterDelegate> delegate)
{
    std::lock_guard guard(m_lock);
    m_delegate = std::move(delegate);
}

std::shared_ptr<UNUserNotificationCenterDelegate> UNUserNotificationCenter::delegate() const
{
    std::lock_guard guard(m_lock);
    // Null when no delegate was set or it has been destroyed; the centre does not own it.
    return m_delegate.lock();
}

// What the handler last received, for whichever notification; presenting another does not clear it
// first.
std::optional<unsigned> UNUserNotificationCenter::lastPresentationOptions() const
{
    std::lock_guard guard(m_lock);
    return m_lastOptions;
}
