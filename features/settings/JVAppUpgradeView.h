#pragma once
// JVAppUpgradeView: the app version check and its prompts (not a view,
// despite the name). The automatic check (checkVersion, started by the app
// shell through the settings service) prompts by the offer's level:
// 1 optional, once per offered version; 2 recommended, at every check;
// 3 forced, an alert that no button closes. The about screen runs the
// manual check and shows its own prompt (updateSoftManual).
//
// An offer counts only when its version is newer than the app's, compared
// part by part; the upgrade link opens only over https.
//
//   JVAppUpgradeView::sharedInstance()->checkVersion();
//
// Thread-safety: main thread; prompts are queued on the main queue, so a
// check never waits on an alert.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/settings/JVAppCheckService.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVAlertView;

class JVAppUpgradeView {
public:
    static constexpr long kForcedAlertTag = 998;

    static std::shared_ptr<JVAppUpgradeView> sharedInstance();

    // Automatic check: a failure is dropped silently.
    void checkVersion();
    // Manual check: the result (a dictionary) or the error, once.
    void checkVersion(std::function<void(const Value&)> success, std::function<void(const NSError&)> failure);

    // True until a check found an offer newer than the app.
    bool isLatestVersion() const;
    const std::optional<Value>& result() const { return m_result; }

    void handleUpdate();
    void updateSoftManual();
    // Opens the offer's link; false when it is not an https address.
    bool updateSoft();

    // The app's own version; the bundle's short version unless a test sets one.
    std::string appVersion() const;
    void setAppVersionForTesting(std::optional<std::string> version) { m_versionOverride = std::move(version); }
    // The forced prompt on screen, when one is.
    std::shared_ptr<JVAlertView> forcedAlert() const { return m_forcedAlert.lock(); }
    void reset();

private:
    void store(const Value& result);
    void showOfferAlert(bool rememberAtOnce, const std::string& version);
    void showForcedAlert();

    JVAppCheckService m_checkService;
    std::optional<Value> m_result;
    std::optional<std::string> m_versionOverride;
    std::weak_ptr<JVAlertView> m_forcedAlert;
};
