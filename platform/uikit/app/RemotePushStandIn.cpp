/*
 * Receives pushes as JSON files in an inbox folder whose name derives from the device token. A
 * timer started by attach() calls poll(), which takes one file at a time and passes it to
 * handle(); that runs the extension program if one is set, and finish() then shows the result, in
 * the app when it is in front and on the desktop otherwise. A busy flag keeps a second push from
 * starting before finish() has run. The token is created on first need and kept in a file, so the
 * inbox stays the same between runs.
 */
#include "platform/uikit/app/RemotePushStandIn.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSTask.h"
#include "platform/foundation/UNDesktopNotifications.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/app/UIApplication.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTokenSize = 32;

// The slot is allocated and never freed, so it stays usable while other static objects are
// destroyed at exit.
std::shared_ptr<RemotePushStandIn>& sharedSlot()
{
    static auto* slot = new std::shared_ptr<RemotePushStandIn>();
    return *slot;
}

// A file that cannot be opened reads as an empty string; callers then fail to decode or parse it.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the system shows for a push no extension changed.
UNNotificationRequest requestAsItCame(const Value& payload, const std::string& identifier)
{
    const Value& alert = payload["aps"]["alert"];
    UNNotificationRequest request;
    request.identifier = identifier;
    request.content.title = alert["title"].stringValue();
    // The alert may be a plain string or a dictionary. A plain string becomes the body.
    request.content.body = alert.isDictionary() ? alert["body"].stringValue() : alert.stringValue();
    request.content.sound = payload["aps"]["sound"].stringValue();
    request.content.userInfo = payload;
    return request;
}

// The date is part of the stamp so that a notification delivered again under the same identifier
// counts as new.
std::string stampOf(const UNNotification& n)
{
    return n.request.identifier + "@" + std::to_string(n.date);
}

std::set<std::string> stamps(const std::vector<UNNotification>& list)
{
    std::set<std::string> out;
    for (const auto& n : list)
        out.insert(stampOf(n));
    return out;
}

} // namespace

std::shared_ptr<RemotePushStandIn> RemotePushStandIn::make(Options options)
{
    return std::make_shared<RemotePushStandIn>(std::move(options));
}

RemotePushStandIn::RemotePushStandIn(Options options)
    : m_options(std::move(options))
{
}

std::shared_ptr<RemotePushStandIn> RemotePushStandIn::shared() { return sharedSlot(); }

void RemotePushStandIn::setShared(std::shared_ptr<RemotePushStandIn> standIn) { sharedSlot() = std::move(standIn); }

// Hashes the hex text of the token, not its raw bytes; a sender must do the same, letter case
// included, to reach the same folder.
std::string RemotePushStandIn::inboxName(const std::string& tokenHex)
{
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(tokenHex.data()), tokenHex.size(), digest.data());
    return hexEncode(digest);
}

Result<Bytes> RemotePushStandIn::token()
{
    if (m_token)
        return *m_token;
    std::string kept = readText(m_options.tokenFile);
    // A kept token is used only if it decodes to the full size. A missing, damaged or shortened
    // file leads to a fresh token, and with it a different inbox.
    if (auto bytes = hexDecode(kept); bytes && bytes->size() == kTokenSize) {
        m_token = *bytes;
        return *m_token;
    }
    Bytes fresh(kTokenSize);
    if (RAND_bytes(fresh.data(), int(fresh.size())) != 1)
        return makeError("RemotePushErrorDomain", 1, "no random bytes for a push token");
    // The error code is not looked at here because a folder that could not be made shows up as a
    // failed write just below.
    std::error_code ec;
    fs::create_directories(m_options.tokenFile.parent_path(), ec);
    if (auto written = NSFileManager::writeAtomically(m_options.tokenFile.string(), bytesFromString(hexEncode(fresh)));
        !written)
        return std::unexpected(written.error());
    // Remembered only after the write succeeded, so a token that would be lost at the next start
    // is not handed out.
    m_token = fresh;
    return *m_token;
}

// Without a token the path is empty, which poll() takes as nothing to do until the next tick.
fs::path RemotePushStandIn::inbox()
{
    auto bytes = token();
    return bytes ? m_options.spool / inboxName(hexEncode(*bytes)) : fs::path();
}

void RemotePushStandIn::attach(const std::shared_ptr<UIApplication>& app)
{
    // The app and the timer keep these closures, so they hold this object weakly and do nothing,
    // or return an error, once it is gone.
    std::weak_ptr<RemotePushStandIn> weak = weak_from_this();
    if (app) {
        app->setRemoteNotificationRegistrar([weak]() -> Result<Bytes> {
            auto self = weak.lock();
            if (!self)
                return makeError("RemotePushErrorDomain", 2, "the push service has stopped");
            return self->token();
        });
    }
    // Attaching again replaces the earlier timer, so two never poll side by side.
    if (m_timer)
        m_timer->invalidate();
    m_timer = NSTimer::scheduledTimer(m_options.pollInterval, true, [weak] {
        if (auto self = weak.lock())
            self->poll();
    });
}

void RemotePushStandIn::stop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void RemotePushStandIn::showOnDesktop(const UNNotificationRequest& request)
{
    auto desktop = desktopNotifications();
    if (!desktop)
        return;
    // Installed on first use, and only when no handler is set, so one put there by others stays.
    if (!desktop->onActivated) {
        std::weak_ptr<RemotePushStandIn> weak = weak_from_this();
        desktop->onActivated = [weak](const std::string& identifier) {
            if (auto self = weak.lock())
                self->openFromDesktop(identifier);
        };
    }
    if (auto shown = desktop->show(m_options.appName, request))
        ++m_shownOnDesktop;
}

// The desktop hands back only an identifier; the payload comes from the centre's delivered list.
// If the notification is no longer there, the click does nothing.
void RemotePushStandIn::openFromDesktop(const std::string& identifier)
{
    auto centre = UNUserNotificationCenter::currentNotificationCenter();
    for (const auto& n : centre->deliveredNow()) {
        if (n.request.identifier != identifier)
            continue;
        // As a phone does for a tapped notification: the app comes to the
        // front, then its delegate is handed the push.
        auto app = UIApplication::sharedApplication();
        if (!app)
            return;
        app->becomeActive();
        app->deliverRemoteNotification(n.request.content.userInfo, nullptr);
        return;
    }
}

std::shared_ptr<UNDesktopNotifications> RemotePushStandIn::desktopNotifications() const
{
    if (m_options.desktop)
        return m_options.desktop;
    return m_options.useDesktop ? UNDesktopNotifications::shared() : nullptr;
}

void RemotePushStandIn::poll()
{
    // Comes before the busy check so that clicks on open notifications are still noticed while an
    // extension is running.
    if (auto desktop = desktopNotifications(); desktop && desktop->hasOpen())
        desktop->poll();
    if (m_busy)
        return;
    fs::path folder = inbox();
    if (folder.empty())
        return;
    std::error_code ec;
    std::vector<fs::path> files;
    // With an error code passed in, a folder that does not exist yet gives an empty loop instead
    // of an exception. Names starting with a dot are passed over, so a sender can write under such
    // a name and rename the file when it is complete.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && !name.starts_with(".") && name.ends_with(".json")
            && !m_undeletable.contains(entry.path()))
            files.push_back(entry.path());
    }
    if (files.empty())
        return;
    // Directory order is unspecified; sorting makes the order follow the file names. Only the
    // first is taken, and finish() asks for the next.
    std::sort(files.begin(), files.end());
    handle(files.front());
}

void RemotePushStandIn::handle(const fs::path& file)
{
    m_busy = true;
    auto centre = UNUserNotificationCenter::currentNotificationCenter();
    // Taken before the extension starts, so finish() can tell what was delivered while it ran.
    std::set<std::string> before = stamps(centre->deliveredNow());
    // The file name without its extension becomes the notification's identifier: "a1.json" gives
    // "a1".
    std::string requestId = file.stem().string();
    if (m_options.extension.empty()) {
        finish(file, requestId, before, false);
        return;
    }
    std::vector<std::string> args = m_options.extensionArguments;
    // The file's name is the push's: after "--" it is only ever a file.
    args.insert(args.end(), { "--request-id=" + requestId, "--", file.string() });
    std::weak_ptr<RemotePushStandIn> weak = weak_from_this();
    // Control returns at once and the busy flag stays set until the callback reaches finish(). A
    // launch error and an exit status other than 0 both count as failure.
    NSTask::launch(m_options.extension, args, m_options.extensionTimeLimit,
        [weak, file, requestId, before](const Result<int>& status) {
            if (auto self = weak.lock())
                self->finish(file, requestId, before, status && *status == 0);
        });
}

void RemotePushStandIn::discard(const fs::path& file)
{
    std::error_code removed;
    std::error_code ignored;
    // Also returns when the file is already gone, since all that matters is that it is not found
    // again.
    if (fs::remove(file, removed) || !fs::exists(file, ignored))
        return;
    // Handled already: under a hidden name the inbox's look passes it by.
    std::error_code moved;
    // "a1.json" becomes ".a1.json.undeletable", which fails both the leading-dot and the ".json"
    // test in poll().
    fs::rename(file, file.parent_path() / ("." + file.filename().string() + ".undeletable"), moved);
    std::string problem = "push inbox: cannot delete " + file.filename().string() + " (" + removed.message() + "); ";
    if (moved) {
        // The last resort is to remember the path in memory. Without it, poll() would pick the
        // same file again and show the push over and over.
        m_undeletable.insert(file);
        problem += "nor move it aside (" + moved.message() + "); it is not handled again";
    } else {
        problem += "moved aside";
    }
    m_problems.push_back(problem);
    std::fprintf(stderr, "RemotePushStandIn: %s\n", problem.c_str());
}

void RemotePushStandIn::finish(const fs::path& file, const std::string& requestId, const std::set<std::string>& before,
    bool extensionListed)
{
    auto centre = UNUserNotificationCenter::currentNotificationCenter();
    auto after = centre->deliveredNow();
    // An exit status of 0 is not enough: the extension must also have left a notification under
    // this push's identifier, or the push is shown as it came.
    bool listed = std::any_of(after.begin(), after.end(),
        [&](const UNNotification& n) { return n.request.identifier == requestId; });
    auto app = UIApplication::sharedApplication();
    bool inFront = app && app->applicationState() == UIApplicationState::Active;
    if (!extensionListed || !listed) {
        // The system shows the push as it came when its extension fails.
        auto payload = Value::fromJSON(readText(file));
        // The payload has to be read before this, as the file is gone afterwards. A file that does
        // not hold a JSON dictionary is discarded with nothing shown, so it cannot block the
        // inbox.
        discard(file);
        if (payload && payload->isDictionary()) {
            auto request = requestAsItCame(*payload, requestId);
            centre->addNotificationRequest(request, nullptr);
            if (!inFront)
                showOnDesktop(request);
        }
    } else {
        discard(file);
        // Goes through everything new, not just this push's identifier, so other notifications
        // delivered in the meantime are shown as well.
        for (const auto& n : after) {
            if (before.contains(stampOf(n)))
                continue;
            // In front the app presents it; behind, the desktop shows it.
            if (inFront)
                centre->presentNotification(n);
            else
                showOnDesktop(n.request);
        }
    }
    ++m_handled;
    // Must be cleared before the next poll(), which returns early while it is set.
    m_busy = false;
    // The next one, if any, without waiting for the timer.
    std::weak_ptr<RemotePushStandIn> weak = weak_from_this();
    // Going through the queue ends this call first. Without an extension, poll(), handle() and
    // finish() would otherwise nest one level deeper for each waiting file.
    DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock())
            self->poll();
    });
}
