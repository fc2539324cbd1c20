/*
 * Fetches the upgrade offer, keeps the last valid reply in m_result and turns it into prompts. The
 * automatic check stores the reply and passes it to handleUpdate, which picks an alert by level;
 * the manual check stores it and leaves the prompt to its caller, through updateSoftManual. Every
 * upgrade button ends in updateSoft, which reads the link from m_result at the moment of the tap.
 * Replies go to the shared instance, so a reply must be stored before anything that judges or
 * shows the offer runs.
 */
#include "features/settings/JVAppUpgradeView.h"

#include <cctype>
#include <mutex>

#include "features/settings/JVAppVersion.h"
#include "features/settings/JVSettingsKeys.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

bool isHttpsAddress(const std::string& url)
{
    if (url.size() <= 8)
        return false;
    std::string scheme = url.substr(0, 8);
    for (auto& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "https://")
        return false;
    // Spaces, control characters and DEL are refused anywhere in the text. The unsigned type
    // matters: as a signed char, a byte above 0x7F would be negative and fall under the first
    // test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

std::shared_ptr<JVAlertAction> upgradeAction(const std::string& titleKey, const std::string& identifier,
    std::function<void()> block)
{
    auto action = JVAlertAction::actionWithTitle_alertAciton(jv_localized(titleKey), std::move(block));
    action->setAccessibilityIdentifier(identifier);
    return action;
}

} // namespace

std::shared_ptr<JVAppUpgradeView> JVAppUpgradeView::sharedInstance()
{
    static std::once_flag once;
    static std::shared_ptr<JVAppUpgradeView>& shared = *new std::shared_ptr<JVAppUpgradeView>();
    std::call_once(once, [] { shared = std::make_shared<JVAppUpgradeView>(); });
    return shared;
}

void JVAppUpgradeView::reset()
{
    m_result.reset();
    m_versionOverride.reset();
    m_forcedAlert.reset();
}

std::string JVAppUpgradeView::appVersion() const
{
    return m_versionOverride ? *m_versionOverride : JV_MainBundleVersion();
}

void JVAppUpgradeView::store(const Value& result) { m_result = result; }

void JVAppUpgradeView::checkVersion()
{
    // The callback holds the shared instance, so the object is still there when the answer
    // arrives.
    auto self = sharedInstance();
    m_checkService.checkVersionFromService(appVersion(),
        [self](const Value& result) {
            // A reply that is not a dictionary leaves the earlier offer in place and prompts
            // nothing.
            if (!result.isDictionary())
                return;
            // The order matters, since handleUpdate reads the offer from m_result and not from an
            // argument.
            self->store(result);
            self->handleUpdate();
        },
        [](const NSError&) {});
}

void JVAppUpgradeView::checkVersion(std::function<void(const Value&)> success, std::function<void(const NSError&)> failure)
{
    auto self = sharedInstance();
    m_checkService.checkVersionFromService(appVersion(),
        [self, success, failure](const Value& result) {
            // No answer at all means nothing is offered; anything else
            // that is not a record is a broken reply.
            Value record = result.isNil() || result.isNull() ? Value::dict() : result;
            // An empty reply has become an empty dictionary by now. It is stored like any other
            // and so clears an earlier offer: it has no version text, and isLatestVersion answers
            // true again.
            if (!record.isDictionary()) {
                if (failure)
                    failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "the version check answered no record"));
                return;
            }
            // Stored before the callback runs, so the caller can ask isLatestVersion or call
            // updateSoftManual from inside it.
            self->store(record);
            if (success)
                success(record);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

bool JVAppUpgradeView::isLatestVersion() const
{
    // Without a check, or with a reply that has no version text, the app counts as up to date,
    // which keeps the upgrade row off the about screen.
    if (!m_result || !(*m_result)["version"].isString())
        return true;
    return !JVAppVersion::isNewer((*m_result)["version"].stringValue(), appVersion());
}

void JVAppUpgradeView::handleUpdate()
{
    if (!m_result)
        return;
    const Value& r = *m_result;
    std::int32_t level = std::int32_t(r["upgradeLevel"].intValue());
    std::string version = r["version"].stringValue();
    // Level 0, a version that is not text, or one that is not newer ends the matter. Levels other
    // than 1 to 3 pass this test but match no branch below, so they show nothing either.
    if (level == 0 || !r["version"].isString() || !JVAppVersion::isNewer(version, appVersion()))
        return;
    if (level == 1) {
        // The remembered version is compared as plain text, so any differently written newer
        // version is offered again.
        if (JVSLKVOperator::stringValueForKey(JVSettingsKeys::kLastVersion).stringValue() == version)
            return;
        showOfferAlert(true, version);
    } else if (level == 2) {
        showOfferAlert(false, version);
    } else if (level == 3) {
        showForcedAlert();
    }
}

// Needs a stored offer, which handleUpdate has checked. Title and message are copied before
// queueing, so a new reply or a reset in the meantime cannot change or remove what the alert
// shows.
void JVAppUpgradeView::showOfferAlert(bool rememberAtOnce, const std::string& version)
{
    std::string title = (*m_result)["title"].stringValue();
    std::string message = (*m_result)["message"].stringValue();
    auto self = sharedInstance();
    DispatchQueue::main()->async([self, title, message, version, rememberAtOnce] {
        JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(title, message,
            jv_localized("later_on"), { jv_localized("immediate_updates") },
            [self, version, rememberAtOnce](const JVAlertView::Ptr&, long index) {
                // At level 2 the version is remembered on a button tap. Level 2 itself never reads
                // it, so the prompt returns at the next check, but a later level 1 offer of the
                // same version stays quiet.
                if (!rememberAtOnce)
                    JVSLKVOperator::setStringValue_forKey(Value(version), JVSettingsKeys::kLastVersion);
                if (index == 1)
                    self->updateSoft();
            });
        // At level 1 showing the alert is enough: the version is remembered without waiting for an
        // answer, so quitting with the alert open does not bring it back.
        if (rememberAtOnce)
            JVSLKVOperator::setStringValue_forKey(Value(version), JVSettingsKeys::kLastVersion);
    });
}

void JVAppUpgradeView::showForcedAlert()
{
    std::string title = (*m_result)["title"].stringValue();
    std::string message = (*m_result)["message"].stringValue();
    auto self = sharedInstance();
    DispatchQueue::main()->async([self, title, message] {
        auto alert = JVAlertView::initSimpleAlertWithTitle(title, message, JVAlertViewStyle::Alert);
        alert->setTag(kForcedAlertTag);
        // No button closes it, and the alert-clearing notification must not
        // either: the app may not be used until it is upgraded.
        alert->setDismissOnAction(false);
        alert->setKeepOnWindowWhenRecieveRemoveNotification(true);
        alert->addAlertAction(upgradeAction("immediate_updates", "check_upgrade_forced", [self] { self->updateSoft(); }));
        alert->show();
        // Held weakly, so forcedAlert returns null once the alert is gone; this member does not
        // keep it alive.
        self->m_forcedAlert = alert;
    });
}

// Prompts from the stored offer without looking at level or version, so the caller decides whether
// there is something to offer. Nothing is remembered, and a later level 1 check may still prompt.
void JVAppUpgradeView::updateSoftManual()
{
    if (!m_result)
        return;
    std::string title = (*m_result)["title"].stringValue();
    std::string message = (*m_result)["message"].stringValue();
    auto self = sharedInstance();
    DispatchQueue::main()->async([self, title, message] {
        auto alert = JVAlertView::initSimpleAlertWithTitle(title, message, JVAlertViewStyle::Alert);
        auto later = upgradeAction("later_on", "check_upgrade_later", nullptr);
        later->setIsCancel(true);
        alert->addAlertActions({ later, upgradeAction("immediate_updates", "check_upgrade_now", [self] { self->updateSoft(); }) });
        alert->show();
    });
}

bool JVAppUpgradeView::updateSoft()
{
    // With no offer the link is an empty text, which the address test refuses, so the method
    // returns false without touching the application object.
    std::string url = m_result ? (*m_result)["url"].stringValue() : std::string();
    if (!isHttpsAddress(url)) {
        JVLogger_impl(2, "JVSettingsModule", __FILE__, __func__, __LINE__, "upgrade link refused: not an https address");
        return false;
    }
    auto app = UIApplication::sharedApplication();
    if (!app || !app->canOpenURL(url))
        return false;
    app->openURL(url);
    return true;
}
