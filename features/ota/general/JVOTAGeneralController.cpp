/*
 * Drives an upgrade around two pieces of state: m_running, the firmware type under way, and the
 * upgradeStatus of each list entry. A tap on start leads through the warning and the signal check
 * to startUpgrade, after which the cloud's answer and the device's reports may arrive in either
 * order. Success marks its entry as done and calls startUpgrade again while others wait, failure
 * reloads the list, and a time-out detaches from the device and leaves the screen. The models and
 * the device have to be set before viewDidLoad, because the first view and the resumed progress
 * are built from them there.
 */
#include "features/ota/general/JVOTAGeneralController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVOTAGeneralController);
JV_INSTANCE_VARIABLES(JVOTAGeneralController, m_alert)

namespace {

constexpr const char* kOTALog = "JVOTAGeneralModule";

// Fills "%@: V%@" with "New" and "1.2" as "New: V1.2". Inserted text is not scanned again, so a
// "%@" inside a firmware description stays as it is.
std::string formatted(const char* format, const std::string& a, const std::string& b = {}, const std::string& c = {},
    const std::string& d = {})
{
    // Formats hold only %@ placeholders, filled in order.
    std::string out;
    const std::string* args[] = { &a, &b, &c, &d };
    std::size_t next = 0;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == '@') {
            // There are four arguments at most; a fifth placeholder is dropped from the output.
            if (next < 4)
                out += *args[next++];
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

std::shared_ptr<JVOTAGeneralRequest> JVOTAGeneralController::request()
{
    if (!m_request)
        m_request = std::make_shared<JVOTAGeneralRequest>();
    return m_request;
}

void JVOTAGeneralController::viewDidLoad()
{
    JVOTAController::viewDidLoad();
    initView();
    initData();
}

// False without a device or model, so such a screen follows the percent path.
bool JVOTAGeneralController::isNBIoT() const
{
    auto model = m_device ? m_device->deviceModel() : nullptr;
    return model && model->deviceType() == 3;
}

// Keeps the list order, which matters because the callers take the front entry as the firmware to
// show or start next. Status 0 means nothing is left to do for an entry.
std::vector<JarvoSmartFirmwareUpgradeModel> JVOTAGeneralController::getNeedUpgradeModel() const
{
    std::vector<JarvoSmartFirmwareUpgradeModel> waiting;
    for (const auto& f : m_upgradeModels)
        if (f.upgradeStatus != 0)
            waiting.push_back(f);
    return waiting;
}

// Status 2 and 5 both count as under way; the first such entry decides whether the screen opens in
// its upgrading or its start form.
std::optional<JarvoSmartFirmwareUpgradeModel> JVOTAGeneralController::isUpgrading() const
{
    for (const auto& f : m_upgradeModels)
        if (f.upgradeStatus == 2 || f.upgradeStatus == 5)
            return f;
    return std::nullopt;
}

void JVOTAGeneralController::initView()
{
    if (m_isUpgradeForce || !m_isUpgradingControl)
        setJv_topBarPopGestureType(*this, 0);
    // Fixed here and not updated as firmware finishes. With two waiting it stays true after the
    // first is done, though only one is left, and startUpgrade needs that to recognise a
    // follow-on.
    m_isMutableUpgrade = getNeedUpgradeModel().size() > 1;
    if (isUpgrading())
        initUpgradingView();
    else
        initUpgradeView();
    setProgressDesc(jv_localized("ota_upgrading_firmware"));
}

// The limits are exclusive: 1024 gives "1024B", 1536 gives "1.50KB" and 1048576 still gives
// "1024.00KB". Zero is answered before the formatting.
std::string JVOTAGeneralController::sizeText(double bytes)
{
    char text[64];
    float s = float(bytes);
    if (s == 0)
        return "0B";
    if (s > 1048576)
        std::snprintf(text, sizeof text, "%.2fMB", s / 1024 / 1024);
    else if (s > 1024)
        std::snprintf(text, sizeof text, "%.2fKB", s / 1024);
    else
        std::snprintf(text, sizeof text, "%dB", int(s));
    return text;
}

// Shows all waiting firmware as one offer: the sizes are added up and the descriptions joined. A
// version appears in the title only when a single firmware waits, since several have no common
// one.
void JVOTAGeneralController::initUpgradeView()
{
    auto waiting = getNeedUpgradeModel();
    if (waiting.empty())
        return;
    const auto& first = waiting.front();
    if (waiting.size() > 1)
        setContentTitle(formatted("%@", jv_localized("ota_has_new_version")));
    else
        setContentTitle(formatted("%@: V%@", jv_localized("ota_has_new_version"), first.version));
    float sum = 0;
    // An empty size counts as 0, and so does text that does not start with a number, because
    // strtof returns 0 for it.
    for (const auto& f : waiting)
        sum += f.fileSize.empty() ? 0.0f : std::strtof(f.fileSize.c_str(), nullptr);
    setContentSubTitle(sizeText(sum));
    if (waiting.size() > 1) {
        std::string desc;
        for (const auto& f : waiting) {
            if (!desc.empty())
                desc += "\n";
            desc += formatted("%@ %@: V%@\n%@", f.typeDesc, jv_localized("ota_new_version"), f.version, f.desc);
        }
        setFirmwareDesc(desc);
    } else {
        setFirmwareDesc(formatted("%@ %@: \n%@", first.typeDesc, jv_localized("ota_new_version"), first.desc));
    }
}

void JVOTAGeneralController::initUpgradingView()
{
    auto waiting = getNeedUpgradeModel();
    if (waiting.empty())
        return;
    const auto& first = waiting.front();
    setContentTitle(formatted("%@: V%@", jv_localized("ota_upgrading_to"), first.version));
    // The limit lies between the two fixed NB-IoT steps: 95 selects the downloading text, while 30
    // is not above 30 and keeps the upgrading text.
    bool nbDownloading = isNBIoT() && progress().value_or(0) > 30;
    setContentSubTitle(nbDownloading ? first.downloadingDesc : first.upgradingDesc);
    if (waiting.size() < 2) {
        setProgressSubDesc("");
    } else {
        std::string format = jv_localized("ota_need_upgrade_count");
        char text[256];
        std::string c = format;
        // One integer placeholder, whatever its spelling in the strings file.
        auto at = c.find('%');
        // The number is spliced in and the localized text is not used as a printf format, so a
        // wrong placeholder in a translation cannot read a missing argument. With three waiting,
        // "%zu left" becomes "2 left": the search stops at z, and the u after it is skipped too.
        // The firmware being upgraded is not counted.
        if (at != std::string::npos && at + 1 < c.size()) {
            std::size_t end = c.find_first_of("dzlu@", at + 1);
            if (end != std::string::npos) {
                std::snprintf(text, sizeof text, "%zu", waiting.size() - 1);
                c = c.substr(0, at) + text + c.substr(end + 1 + (c[end] == 'z' || c[end] == 'l' ? 1 : 0));
            }
        }
        setProgressSubDesc(c);
    }
    setFirmwareDesc(formatted("%@ %@: \n%@", first.typeDesc, jv_localized("ota_new_version"), first.desc));
}

// Picks up an upgrade that was already under way when the screen opened. The device's delegate is
// set before that test, so that reports also arrive for an upgrade started later from this screen.
void JVOTAGeneralController::initData()
{
    if (m_device)
        m_device->setDelegate(std::dynamic_pointer_cast<JarvoSmartDeviceDelegate>(shared_from_this()));
    auto under = isUpgrading();
    if (!under)
        return;
    if (isNBIoT()) {
        // Status 2 becomes step 1 and shows 95, status 5 becomes step 0 and shows 30.
        setNBIoTProgress(under->upgradeStatus == 2 ? 1 : under->upgradeStatus == 5 ? 0 : -1, false);
        return;
    }
    setProgress(0.0, false);
    // From here the device's reports for this type count, as after a start call. m_otaStartTime
    // stays empty, so the end of a resumed upgrade sends no statistics event.
    m_running = under->type;
    startCountdownWithWaitingTime(kUpgradeWait);
    if (!m_device) {
        // Not in the home cache: the progress cannot be asked.
        return;
    }
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVOTAGeneralController> weak = weakFromThis<JVOTAGeneralController>();
    request()->getUpgradeProgressWithDevice(m_device->devId(), under->type,
        [weak](const Value& result) {
            // Hidden before the screen is looked up, so the spinner goes away even when the screen
            // no longer exists.
            JVProgressHUD::hideHUDForKeyWindow();
            auto self = weak.lock();
            // A device report that came first wins.
            if (self && self->progress().value_or(0) == 0)
                self->setProgress(double(result["progress"].intValue()), true);
        },
        [](const NSError& error) {
            JVProgressHUD::hideHUDForKeyWindow();
            JXProgressUtils::showError(error);
        });
}

// Steps other than 0 and 1 leave the shown progress alone.
void JVOTAGeneralController::setNBIoTProgress(std::int64_t step, bool animated)
{
    if (step == 0)
        setProgress(30.0, animated);
    else if (step == 1)
        setProgress(95.0, animated);
}

// The firmware that will start first chooses the text, even when several wait.
std::string JVOTAGeneralController::beginUpgradeWarning() const
{
    auto waiting = getNeedUpgradeModel();
    if (waiting.empty())
        return "";
    return jv_localized(waiting.front().controlType ? "ota_update_warning_text_can_control" : "ota_update_warning_txt");
}

void JVOTAGeneralController::startUpgradeButtonTapped()
{
    std::weak_ptr<JVOTAGeneralController> weak = weakFromThis<JVOTAGeneralController>();
    m_alert = JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ota_update_warning"), beginUpgradeWarning(), nullptr, JVAlertViewStyle::Alert,
        { jv_localized("ota_update_begin") }, jv_localized("cancel"), [weak](const JVAlertView::Ptr&, long index) {
            // Index 1 is the begin button; any other answer leaves everything as it was.
            if (auto self = weak.lock(); self && index == 1)
                self->chackDeviceEnvAndUpgrade();
        });
}

// Two requests run one after the other: the cloud's limit, then the device's signal. Failing to
// get the limit ends the attempt, but failing to get the signal does not: it is passed on as
// unknown and the upgrade goes ahead.
void JVOTAGeneralController::chackDeviceEnvAndUpgrade()
{
    auto waiting = getNeedUpgradeModel();
    if (waiting.size() == 1 && waiting.front().type == 1)
        return startUpgrade();
    if (!m_device) {
        JXProgressUtils::showError(jv_localized("equipment_network_error"));
        return;
    }
    // Each way on from here has to end the loading state again: the failure block below does it,
    // otherwise handleWifiSignalResultWithSignal.
    startUpgradeButtonBeginLoading();
    std::weak_ptr<JVOTAGeneralController> weak = weakFromThis<JVOTAGeneralController>();
    std::string devId = m_device->devId();
    request()->getRSSILimitWithDevice(devId,
        [weak, devId](const JVOTAGeneralRSSIModel& limit) {
            auto self = weak.lock();
            if (!self)
                return;
            // Stored on the screen because the comparison happens later, once the signal has
            // arrived.
            self->m_rssiModel = limit;
            if (!limit.supported) {
                JVLOG(1, kOTALog, "wifi signal device not support");
                return self->handleWifiSignalResultWithSignal(std::nullopt);
            }
            self->request()->getRSSIWithDevice(devId,
                [weak](std::int64_t signal) {
                    if (auto self = weak.lock())
                        self->handleWifiSignalResultWithSignal(
                            signal == JVOTAGeneralRequest::kNoSignal ? std::nullopt : std::optional(signal));
                },
                [weak](const NSError& error) {
                    JXProgressUtils::showError(error);
                    JVLOG(1, kOTALog, "-[device getWifiSignalStrengthWithSuccess] failure");
                    if (auto self = weak.lock())
                        self->handleWifiSignalResultWithSignal(std::nullopt);
                });
        },
        [weak](const NSError& error) {
            JXProgressUtils::showError(error);
            if (auto self = weak.lock())
                self->startUpgradeButtonEndLoading();
        });
}

// Warns only when a valid reading lies below the limit. With a limit of -70, a signal of -80 asks
// the user, while -70 and -60 start at once. A missing or positive value counts as no reading and
// does not hold the upgrade back.
void JVOTAGeneralController::handleWifiSignalResultWithSignal(std::optional<std::int64_t> signal)
{
    if (signal && *signal <= 0) {
        JVLOG(1, kOTALog, "device signal: %lld, rssi limited: %lld", (long long)*signal,
            (long long)m_rssiModel.rssiLimit);
        if (*signal < m_rssiModel.rssiLimit) {
            std::weak_ptr<JVOTAGeneralController> weak = weakFromThis<JVOTAGeneralController>();
            m_alert = JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
                jv_localized("ota_wifi_signal_weak_tips"), "", nullptr, JVAlertViewStyle::Alert,
                { jv_localized("ota_still_update") }, jv_localized("ota_I_know"),
                [weak](const JVAlertView::Ptr&, long index) {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    // The button keeps loading while the question is open and is released for both
                    // answers, so the user can try again after declining.
                    self->startUpgradeButtonEndLoading();
                    if (index == 1)
                        self->startUpgrade();
                });
            return;
        }
    } else {
        JVLOG(1, kOTALog, "device signal not invalid: %s", signal ? std::to_string(*signal).c_str() : "(null)");
    }
    startUpgradeButtonEndLoading();
    startUpgrade();
}

// Writes errorKey only when it returns false. A true result also means that there is a device with
// a model, which startUpgrade relies on when it uses m_device without a check.
bool JVOTAGeneralController::isOnlineForUpgrade(std::string& errorKey) const
{
    auto model = m_device ? m_device->deviceModel() : nullptr;
    // Tested before the plain online state, so that a device with both capabilities gets its own
    // message.
    if (model && model->capabilityIsSupport(0) && model->capabilityIsSupport(10)
        && !JVBLEOnlineStatus::sharedInstance()->isBLECloudOnline(model->devId())) {
        errorKey = "dualmode_equipment_network_error";
        return false;
    }
    if (!model || !model->isOnline()) {
        errorKey = "equipment_network_error";
        return false;
    }
    return true;
}

void JVOTAGeneralController::startUpgrade()
{
    std::string errorKey;
    if (!isOnlineForUpgrade(errorKey)) {
        JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
            jv_localized(errorKey), "", nullptr, JVAlertViewStyle::Alert, {}, jv_localized("ota_I_know"), nullptr);
        // A follow-on firmware that cannot start ends the upgrade.
        auto waiting = getNeedUpgradeModel();
        // Progress is exactly 100 here only because the success handler sets it just before it
        // calls this method again. On a first start the alert above is enough, as nothing has
        // begun that could fail.
        if (m_isMutableUpgrade && progress() && *progress() == 100 && !waiting.empty())
            handleFirmwareUpgradeFailure(waiting.front().type);
        return;
    }
    auto waiting = getNeedUpgradeModel();
    JVLOG(1, kOTALog, "1. ota need upgrade count: %zu", waiting.size());
    if (waiting.empty())
        return;
    const auto first = waiting.front();
    // A follow-on starts without a tap, so it shows no spinner, and a refused start is handled as
    // a failed upgrade instead of a plain error message.
    bool followOn = m_isMutableUpgrade && progress() && *progress() == 100;
    // The answer hides this spinner only: a device report that came first
    // may have put its success indicator above it.
    std::weak_ptr<JVProgressHUD> spinner;
    if (!followOn)
        spinner = JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVOTAGeneralController> weak = weakFromThis<JVOTAGeneralController>();
    std::int64_t type = first.type;
    // The device may report before the cloud's answer comes: its reports
    // count from the moment the start is asked for.
    m_running = type;
    m_reported = false;
    // The blocks below keep this number. If run 1 ends early and the user starts the same type
    // again as run 2, the late answer of run 1 finds 1 against 2 and leaves the new run alone;
    // comparing the type would not tell them apart.
    std::uint64_t run = ++m_run;
    startCountdownWithWaitingTime(kUpgradeWait);
    m_device->upgradeFirmware(type,
        [weak, type, followOn, run, spinner] {
            JVLOG(1, kOTALog, "2. start ota type: %lld", (long long)type);
            if (auto hud = spinner.lock())
                hud->hide();
            auto self = weak.lock();
            // Reports that came first may already have ended this run.
            if (self && self->m_run == run && self->m_running == type)
                self->updateFirmwareRequestSuccess();
        },
        [weak, type, followOn, run, spinner](const NSError& error) {
            auto self = weak.lock();
            bool current = self && self->m_run == run && self->m_running == type;
            if (!followOn) {
                if (auto hud = spinner.lock())
                    hud->hide();
                JXProgressUtils::showError(error);
                // Nothing was installed yet, so the run is closed and the start form stays for
                // another try.
                if (current)
                    self->endRun();
                return;
            }
            // The next firmware did not start: the upgrade has failed.
            if (current) {
                // The success before this cleared the start time, and without one the failure
                // handler would send no event. As it is set only now, the duration comes out as 0
                // and event leaves it out.
                self->m_otaStartTime = Clock::current().wallNow();
                self->handleFirmwareUpgradeFailure(type);
            }
        });
}

void JVOTAGeneralController::updateFirmwareRequestSuccess()
{
    // Measured from the cloud's answer, so the time spent on the warning, the signal check and the
    // start call is not part of the reported duration.
    m_otaStartTime = Clock::current().wallNow();
    if (isNBIoT())
        setNBIoTProgress(0, false);
    else if (!m_reported)
        setProgress(0.0, false);
    initUpgradingView();
    // The watchdog runs from the start call; the answer does not extend it.
    if (!isCountingDown())
        startCountdownWithWaitingTime(kUpgradeWait);
}

void JVOTAGeneralController::device_firmwareUpgradeProgress_progress(JarvoSmartDevice&, std::int64_t type,
    double percent)
{
    // Fractions are cut, not rounded: 42.9 shows as 42.
    auto cut = std::int64_t(percent);
    JVLOG(1, kOTALog, "3. ota progress changed :%lld", (long long)cut);
    if (isNBIoT())
        return;
    bool known = false;
    for (const auto& f : m_upgradeModels)
        known = known || f.type == type;
    // Two separate tests: a type from the list moves the bar, but only the running type counts as
    // a sign of life. Reports on another firmware therefore do not hold off the time-out.
    if (known) {
        setProgress(double(cut), true);
        if (m_running && *m_running == type) {
            m_reported = true;
            heartBeat();
        }
    }
    initUpgradingView();
}

// Status values without a case are ignored and change neither the run nor the screen.
void JVOTAGeneralController::device_type_upgradeStatus(JarvoSmartDevice&, std::int64_t type, std::int64_t status)
{
    switch (status) {
    case 2:
        return handleFirmwareUpgrading(type);
    case 3:
        return handleFirmwareUpgradeSuccess(type);
    case 4:
        return handleFirmwareUpgradeFailure(type);
    case 7:
        return handleFirmwareUpgradeTimeout(type);
    default:
        return;
    }
}

void JVOTAGeneralController::deviceInfoUpdate(JarvoSmartDevice& device)
{
    auto model = device.deviceModel();
    // A device that drops offline mid-upgrade has not finished it.
    if (m_running && model && !model->isOnline())
        handleFirmwareUpgradeFailure(*m_running);
}

void JVOTAGeneralController::handleFirmwareUpgrading(std::int64_t type)
{
    // m_alert holds the start warning, the weak signal question or the end alert, and an open one
    // is closed once the device reports that it is upgrading. The time-out and leave alerts are
    // not stored there and stay.
    if (m_alert)
        m_alert->dismiss();
    if (m_running && *m_running == type) {
        m_reported = true;
        heartBeat();
    }
    if (isNBIoT())
        setNBIoTProgress(1, true);
}

// With m_running empty, a repeated success report or a late answer to the start call no longer
// matches and has no effect.
void JVOTAGeneralController::endRun()
{
    m_running.reset();
    stopBeat();
}

void JVOTAGeneralController::handleFirmwareUpgradeSuccess(std::int64_t type)
{
    // Only the firmware the report names is done, and only while it runs.
    if (!m_running || *m_running != type)
        return;
    // The entry must still be waiting, so a firmware already marked as done is not counted as a
    // success twice.
    auto it = std::find_if(m_upgradeModels.begin(), m_upgradeModels.end(),
        [type](const auto& f) { return f.type == type && f.upgradeStatus != 0; });
    if (it == m_upgradeModels.end())
        return;
    JVLOG(1, kOTALog, "4. ota success type: %lld", (long long)type);
    // Has to come before startUpgrade below, which sets m_running and the countdown for the next
    // firmware; ending the run afterwards would wipe them.
    endRun();
    JVProgressHUD::showSuccessMessage(jv_localized("firmware_upgrade_success"), nullptr, nullptr);
    if (m_otaStartTime) {
        event(JV_EVENT_OTA_SUCCESS_3, *m_otaStartTime);
        m_otaStartTime.reset();
    }
    // Both lines prepare the next step: status 0 takes this firmware off the waiting list, or it
    // would be started again, and 100 marks the next start as a follow-on.
    it->upgradeStatus = 0;
    setProgress(100.0, true);
    if (!getNeedUpgradeModel().empty()) {
        JVLOG(1, kOTALog, "5. ota upgrade next firmware");
        startUpgrade();
        return;
    }
    JVLOG(1, kOTALog, "5. ota all success");
    auto self = sharedFromThis<JVOTAGeneralController>();
    // The block keeps the screen alive for this second. It pops only if the screen is still on
    // top, so a user who has already moved on does not lose another screen.
    DispatchQueue::main()->after(1.0, [self] {
        if (auto nav = self->navigationController())
            if (nav->topViewController() == self)
                nav->popViewControllerAnimated(true);
    });
}

// Closes the stored alert before it shows the new one, so that the two do not stack.
void JVOTAGeneralController::showEndAlert(const std::string& titleKey)
{
    if (m_alert)
        m_alert->dismiss();
    m_alert = JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized(titleKey), "", nullptr, JVAlertViewStyle::Alert, {}, jv_localized("ota_I_know"), nullptr);
}

// Without a run the failure goes through whatever its type. startUpgrade depends on this when a
// follow-on finds the device offline, because the run before has already been closed by then.
void JVOTAGeneralController::handleFirmwareUpgradeFailure(std::int64_t type)
{
    // A failure of a firmware that is not being upgraded is stale.
    if (m_running && *m_running != type)
        return;
    JVLOG(1, kOTALog, "4. ota failure type: %lld", (long long)type);
    endRun();
    if (m_otaStartTime) {
        event(JV_EVENT_OTA_FAILURE_3, *m_otaStartTime);
        m_otaStartTime.reset();
    }
    if (m_device) {
        std::weak_ptr<JVOTAGeneralController> weak = weakFromThis<JVOTAGeneralController>();
        request()->getSortFirmwareUpgradeInfoWithDevice(m_device->devId(),
            [weak, type](const std::vector<JarvoSmartFirmwareUpgradeModel>& list) {
                if (auto self = weak.lock()) {
                    self->m_upgradeModels = list;
                    // The cloud may hear the device's end after the app
                    // does: the failed firmware is offered again either way.
                    for (auto& f : self->m_upgradeModels)
                        if (f.type == type && (f.upgradeStatus == 2 || f.upgradeStatus == 5))
                            f.upgradeStatus = 1;
                    // Cleared before the view is built again. A 100 left from an earlier firmware
                    // would make the next tap look like a follow-on start.
                    self->setProgress(std::nullopt);
                    self->initView();
                }
            },
            [](const NSError& error) { JXProgressUtils::showError(error); });
    }
    showEndAlert("firmware_upgrade_failure");
}

// Reached when the countdown runs out. Without a run there is nothing to end, and no alert
// appears.
void JVOTAGeneralController::firmwareUpgradeTimeOut()
{
    JVOTAController::firmwareUpgradeTimeOut();
    if (m_running)
        handleFirmwareUpgradeTimeout(*m_running);
}

void JVOTAGeneralController::handleFirmwareUpgradeTimeout(std::int64_t)
{
    JVLOG(1, kOTALog, "5. ota timeout");
    endRun();
    // The screen stops listening, so a report that comes after the time-out can no longer change
    // it while the alert is open.
    if (m_device)
        m_device->setDelegate(nullptr);
    JVOTAController::firmwareUpgradeTimeOut();
    if (m_otaStartTime) {
        event(JV_EVENT_OTA_TIMEOUT_3, *m_otaStartTime);
        m_otaStartTime.reset();
    }
    std::weak_ptr<JVOTAGeneralController> weak = weakFromThis<JVOTAGeneralController>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ota_upgrade_timeout"), "", nullptr, JVAlertViewStyle::Alert, {}, jv_localized("ota_I_know"),
        [weak](const JVAlertView::Ptr&, long) {
            if (auto self = weak.lock())
                if (auto nav = self->navigationController())
                    nav->popViewControllerAnimated(true);
        });
}

// Works without a device, sending empty ids instead. If no service is registered for the protocol,
// the event is dropped silently.
void JVOTAGeneralController::event(const std::string& eventId, double startDate)
{
    auto model = m_device ? m_device->deviceModel() : nullptr;
    Value attributes = Value::dict({ { "pid", model ? model->productId() : std::string() },
        { "devid", m_device ? m_device->devId() : std::string() }, { "upgradeTimeLimit", 60 } });
    // The difference is cut to a whole number: 42.7 is sent as 42, while 0.4 becomes 0 and the
    // attribute is left out.
    auto duration = std::int64_t(Clock::current().wallNow() - startDate);
    if (duration != 0)
        attributes.set("duration", duration);
    if (auto apm = std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
            JVModule::serviceOfProtocol("JarvoSmartAPMEventProtocol")))
        apm->event(eventId, attributes);
}

// Leaves at once when nothing has progressed: a forced upgrade goes to the root screen, any other
// goes back one. With progress, a screen marked by m_isUpgradingControl also goes back one without
// asking, unless the upgrade is forced. The rest must confirm: at 40 percent, unforced and without
// that mark, the alert appears.
void JVOTAGeneralController::backButtonTapped()
{
    auto nav = navigationController();
    if (!nav)
        return;
    // Cut to a whole number, so no progress and 0.9 percent both count as not begun.
    auto p = std::int64_t(progress().value_or(0));
    bool leaveAlert = false;
    if (m_isUpgradeForce) {
        if (p == 0)
            return (void)nav->popToRootViewControllerAnimated(true);
        leaveAlert = true;
    } else if (m_isUpgradingControl || p == 0) {
        nav->popViewControllerAnimated(true);
        return;
    } else {
        leaveAlert = true;
    }
    if (!leaveAlert)
        return;
    std::weak_ptr<JVOTAGeneralController> weak = weakFromThis<JVOTAGeneralController>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ota_back_to_home_title"), jv_localized("ota_back_to_home_content"), nullptr,
        JVAlertViewStyle::Alert, { jv_localized("jv_confirm") }, jv_localized("cancel"),
        [weak](const JVAlertView::Ptr&, long index) {
            // Confirming goes to the root screen and not back one. The upgrade itself is not
            // cancelled here.
            if (auto self = weak.lock(); self && index == 1)
                if (auto nav = self->navigationController())
                    nav->popToRootViewControllerAnimated(true);
        });
}
