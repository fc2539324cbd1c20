#pragma once
// UNUserNotificationCenter: the phone's list of delivered notifications,
// shared by the app and its notification extension, and the delegate that
// decides how a notification arriving in the foreground is presented.
//
//   UNUserNotificationCenter::setSharedContainerGroup("group.com.kalvor.smart");
//   auto centre = UNUserNotificationCenter::currentNotificationCenter();
//   centre->addNotificationRequest(request, [](const std::optional<NSError>& error) { ... });
//   centre->getDeliveredNotificationsWithCompletionHandler([](std::vector<UNNotification> list) { ... });
//
// A desktop has no notification centre of its own: the list is a JSON file
// in the app group's container ("Library/Notifications/delivered.json"),
// so the app and the extension, two processes, see one list. Without a
// group the file lies in the program's own Library. Every change takes an
// advisory lock on "<file>.lock", reads the file again and replaces it
// atomically. A request with the identifier of a delivered one replaces
// it, as the platform does; the list keeps the newest kMaxDelivered.
//
// Adding a request also posts kDidAddNotification (userInfo
// {"identifier"}) in this process, and, when a delegate is set, asks it how to
// present the notification, as the platform asks for one that arrives while
// the app is in the foreground.
//
// Thread-safety: every call is safe from any thread. Completions run on the
// centre's own serial queue, never on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class DispatchQueue;

// The texts and payload of one notification. `sound` "default" is the
// platform's default sound, an empty text none.
struct UNNotificationContent {
    std::string title;
    std::string body;
    std::string sound;
    Value userInfo;
};
using UNMutableNotificationContent = UNNotificationContent;

// A request without a trigger: shown at once.
struct UNNotificationRequest {
    std::string identifier;
    UNNotificationContent content;

    Value toValue() const;
    static std::optional<UNNotificationRequest> fromValue(const Value& value);
};

struct UNNotification {
    UNNotificationRequest request;
    // Seconds since 1970 when it was delivered.
    double date { 0 };
};

enum UNNotificationPresentationOptions : unsigned {
    UNNotificationPresentationOptionNone = 0,
    UNNotificationPresentationOptionBadge = 1 << 0,
    UNNotificationPresentationOptionSound = 1 << 1,
    UNNotificationPresentationOptionAlert = 1 << 2,
};

enum UNAuthorizationOptions : unsigned {
    UNAuthorizationOptionNone = 0,
    UNAuthorizationOptionBadge = 1 << 0,
    UNAuthorizationOptionSound = 1 << 1,
    UNAuthorizationOptionAlert = 1 << 2,
};

enum class UNAuthorizationStatus { NotDetermined = 0, Denied = 1, Authorized = 2 };

class UNUserNotificationCenter;

class UNUserNotificationCenterDelegate {
public:
    virtual ~UNUserNotificationCenterDelegate() = default;
    virtual void userNotificationCenter_willPresentNotification(const std::shared_ptr<UNUserNotificationCenter>& centre,
        const UNNotification& notification, std::function<void(unsigned options)> completionHandler) = 0;
};

class UNUserNotificationCenter : public std::enable_shared_from_this<UNUserNotificationCenter> {
public:
    static constexpr const char* kDidAddNotification = "UNUserNotificationCenterDidAddNotification";
    static constexpr std::size_t kMaxDelivered = 64;

    // The app group whose container holds the list; empty: the program's own.
    static void setSharedContainerGroup(std::string groupId);
    static std::string sharedContainerGroup();
    // The centre of the current group, made on first use for each group.
    static std::shared_ptr<UNUserNotificationCenter> currentNotificationCenter();
    // A centre over this file (tests standing in for the other process).
    static std::shared_ptr<UNUserNotificationCenter> withFile(std::string path);

    const std::string& path() const { return m_path; }

    void getDeliveredNotificationsWithCompletionHandler(std::function<void(std::vector<UNNotification>)> completion);
    void removeDeliveredNotificationsWithIdentifiers(std::vector<std::string> identifiers);
    void removeAllDeliveredNotifications();
    void addNotificationRequest(UNNotificationRequest request,
        std::function<void(const std::optional<NSError>&)> completion);

    // Asks the delegate, on the main queue, how to present a notification
    // that arrived while the app is in the foreground; adding a request
    // does it too. The push service calls it for what another process
    // (the extension) listed.
    void presentNotification(const UNNotification& notification);

    // Asks to show notifications with these options. The first answer is
    // kept for the process and later requests get it again; a desktop has
    // no prompt, so the answer is this machine's setting
    // (setAuthorizationAnswer, granted unless told otherwise). The
    // completion runs on the centre's queue.
    void requestAuthorizationWithOptions(unsigned options,
        std::function<void(bool granted, const std::optional<NSError>& error)> completion);
    static UNAuthorizationStatus authorizationStatus();
    // The options granted, 0 unless authorised.
    static unsigned authorizedOptions();
    static void setAuthorizationAnswer(bool granted);
    // What a request would be answered: a desktop keeps no permission from
    // an earlier run, so this stands for one while nothing was asked yet.
    static bool authorizationAnswer();
    // Undetermined again, the answer granted (tests).
    static void resetAuthorization();

    // Held weakly.
    void setDelegate(std::weak_ptr<UNUserNotificationCenterDelegate> delegate);
    std::shared_ptr<UNUserNotificationCenterDelegate> delegate() const;

    // The delivered list as it is on disk now, synchronously (tests, tools).
    std::vector<UNNotification> deliveredNow() const;
    // The options the delegate gave for the last added request; nullopt
    // before any or without a delegate (tests).
    std::optional<unsigned> lastPresentationOptions() const;

    explicit UNUserNotificationCenter(std::string path);

private:
    std::vector<UNNotification> readLocked() const;
    Status writeLocked(const std::vector<UNNotification>& list) const;
    void change(const std::function<void(std::vector<UNNotification>&)>& edit) const;

    std::string m_path;
    std::shared_ptr<DispatchQueue> m_queue;
    mutable std::mutex m_lock;
    std::weak_ptr<UNUserNotificationCenterDelegate> m_delegate;
    std::optional<unsigned> m_lastOptions;
};
