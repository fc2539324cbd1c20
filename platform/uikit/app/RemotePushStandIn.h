#pragma once
// RemotePushStandIn: the phone's push service on a desktop. A desktop has
// no push service of its own, so this stands in for it on both sides of
// the device token:
// - registration: its registrar gives UIApplication a random token of 32
//   bytes, made once per install and kept owner-only in `tokenFile`;
// - delivery: a sender (the local cloud) drops each push as a JSON payload
//   file into the token's inbox, "<spool>/<inboxName(token hex)>/", and
//   this takes them in name order, as the system does: it runs the
//   notification extension (`extension` with `extensionArguments`, then
//   "--request-id=<file stem>", "--" and the payload file), which adds what to
//   show to the notification list; without an extension, or when the
//   extension fails, the push is listed as it came. While the app is
//   active, each notification that run added is then presented: the
//   centre's delegate is asked how (a notification arriving in the
//   foreground). While it is not (another window in front, minimised),
//   the desktop's notification server shows it (UNDesktopNotifications),
//   and a click on it brings the app to the front and hands it the push
//   as a phone does for a tapped notification; without a session bus or
//   server this is logged once and the push is only listed. The payload
//   file is deleted once handled; one that cannot be deleted is moved
//   aside (a hidden name) or, failing that, remembered, so it is handled
//   once and its error said once.
//
//   auto push = RemotePushStandIn::make({ .spool = dir, .tokenFile = file, .extension = path });
//   push->attach(UIApplication::sharedApplication());   // registrar, then polling
//
// The inbox is looked at every `pollInterval` seconds on the platform
// clock; one push is handled at a time. The inbox's name is the SHA-256 of
// the token's hex text, so the token itself is in no file name.
//
// Thread-safety: main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class NSTimer;
class UIApplication;
class UNDesktopNotifications;
struct UNNotificationRequest;

class RemotePushStandIn : public std::enable_shared_from_this<RemotePushStandIn> {
public:
    struct Options {
        std::filesystem::path spool;
        std::filesystem::path tokenFile;
        // Empty: no extension; pushes are listed as they came.
        std::string extension;
        std::vector<std::string> extensionArguments;
        double pollInterval { 0.5 };
        double extensionTimeLimit { 35 };
        // The name desktop notifications carry.
        std::string appName { "Kalvor Smart" };
        // Desktop notifications: the session's server unless set (tests);
        // useDesktop false: none.
        std::shared_ptr<UNDesktopNotifications> desktop;
        bool useDesktop { true };
    };

    static std::shared_ptr<RemotePushStandIn> make(Options options);
    // The one the app runs with (set by the program, nullptr without).
    static std::shared_ptr<RemotePushStandIn> shared();
    static void setShared(std::shared_ptr<RemotePushStandIn> standIn);

    // lower-case hex SHA-256 of `tokenHex`.
    static std::string inboxName(const std::string& tokenHex);

    // This install's token, made on first use.
    Result<Bytes> token();
    std::filesystem::path inbox();

    // Gives `app` the registrar and starts looking at the inbox.
    void attach(const std::shared_ptr<UIApplication>& app);
    void stop();
    // Looks at the inbox now (tests).
    void poll();
    bool busy() const { return m_busy; }
    // Payloads handled so far (tests).
    std::size_t handledCount() const { return m_handled; }
    // Notifications the desktop showed (tests).
    std::size_t shownOnDesktopCount() const { return m_shownOnDesktop; }
    // What went wrong with the inbox, each said once (also on stderr).
    const std::vector<std::string>& problems() const { return m_problems; }
    // A click on the desktop's notification of request `identifier`.
    void openFromDesktop(const std::string& identifier);

    explicit RemotePushStandIn(Options options);

private:
    void handle(const std::filesystem::path& file);
    void showOnDesktop(const UNNotificationRequest& request);
    std::shared_ptr<UNDesktopNotifications> desktopNotifications() const;
    void finish(const std::filesystem::path& file, const std::string& requestId, const std::set<std::string>& before,
        bool extensionListed);
    void discard(const std::filesystem::path& file);

    Options m_options;
    std::optional<Bytes> m_token;
    std::shared_ptr<NSTimer> m_timer;
    bool m_busy { false };
    std::size_t m_handled { 0 };
    std::size_t m_shownOnDesktop { 0 };
    std::set<std::filesystem::path> m_undeletable;
    std::vector<std::string> m_problems;
};
