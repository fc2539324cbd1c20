/*
 * Runs the push settings page and its "more" page from one table of switches, each with a key, a
 * title and its own read and write calls. readAll asks for every state, the answers land in
 * m_states, and reloadRows rebuilds the table from there, so m_states and m_dndCount are what the
 * rows follow. A flip travels from the cell through its section's name to a key, then to flip,
 * which writes it and settles the state on the answer. The do-not-disturb list reports its changes
 * back through the delegate methods, which only update those two and reload. Callbacks hold the
 * page weakly, as it may be closed before they come.
 */
#include "features/messages/center/JVMessageSettingViewController.h"

#include <algorithm>
#include <utility>

#include "features/messages/center/JVMCSettingInfoCell.h"
#include "features/messages/center/JVMessageCenterModuleConfigProtocol.h"
#include "features/messages/dnd/JVMessageDNDAddTimerViewController.h"
#include "features/messages/dnd/JVMessageDNDListViewController.h"
#include "features/messages/dnd/JVDNDService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/services/JVSplashProtocol.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVMessageSettingViewController);
JV_REGISTER_CLASS(JVMCMoreSettingVC);

namespace {

// Serves as both the switch's key and the name of its localised title.
constexpr const char* kMarketingKey = "jv_message_more_other_push";
// A grouped table's smallest positive section header.
constexpr double kSmallestHeight = 0.01;

} // namespace

std::vector<JVMessageSettingViewController::Switch> JVMessageSettingViewController::switches(Page page)
{
    // The shared SDK is looked up at each call, not when the table is built.
    auto sdk = [] { return JarvoSmartSDK::sharedInstance(); };
    // The read and write calls take the success handler first and the failure handler second, in
    // both tables.
    if (page == Page::More)
        return { { kMarketingKey, kMarketingKey, [sdk](auto done, auto failed) { sdk()->getMarketingPushStatusWithSuccess(done, failed); },
            [sdk](bool on, auto done, auto failed) { sdk()->setMarketingPushStatusWithStauts(on, done, failed); } } };
    return {
        { "message_push_phone", "jv_message_push_enable",
            [sdk](auto done, auto failed) { sdk()->getPushStatusWithSuccess(done, failed); },
            [sdk](bool on, auto done, auto failed) { sdk()->setPushStatusWithStatus(on, done, failed); } },
        { "message_push_alarm", "jv_message_alarm_enable",
            [sdk](auto done, auto failed) { sdk()->getDevicePushStatusWithSuccess(done, failed); },
            [sdk](bool on, auto done, auto failed) { sdk()->setDevicePushStatusWithStauts(on, done, failed); } },
        { "message_push_family", "jv_message_family_enable",
            [sdk](auto done, auto failed) { sdk()->getFamilyPushStatusWithSuccess(done, failed); },
            [sdk](bool on, auto done, auto failed) { sdk()->setFamilyPushStatusWithStauts(on, done, failed); } },
        { "message_push_notice", "jv_message_notice_enable",
            [sdk](auto done, auto failed) { sdk()->getNoticePushStatusWithSuccess(done, failed); },
            [sdk](bool on, auto done, auto failed) { sdk()->setNoticePushStatusWithStauts(on, done, failed); } },
        // Whether the periods apply; switched on the periods' own list.
        { "message_push_nodisturb", "",
            [](auto done, auto failed) { JVDNDService::getDeviceDNDSettingSuccess(done, failed); },
            [](bool on, auto done, auto failed) { JVDNDService::setDeviceDNDSetting(on, done, failed); } },
    };
}

JVMessageSettingViewController::JVMessageSettingViewController(Page page)
    : m_page(page)
{
    // Read by the navigation controller at the push, so it has to be set before then.
    setHidesBottomBarWhenPushed(true);
}

void JVMessageSettingViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF5F6F8));
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(
                                        jv_localized(m_page == Page::More ? "jv_message_more_push_setting_title" : "jv_message_push_title")) });
    m_table = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
    m_table->setAccessibilityIdentifier("message_push_list");
    // The names "switch" and "info" are the ones mainRows and moreRows ask for; a new kind of row
    // must be registered here first.
    m_table->jv_config_bundle([](JVTableViewMaker& m) {
        m.cls("switch", JVMessageSettingSwitchCell::kClassName)
            .cls("info", JVMCSettingInfoCell::kClassName);
    },
        "JVMessageCenterModule");
    view()->addSubview(m_table);
    // The table and the switch list must both exist before readAll, which walks the list and fills
    // the table.
    m_switches = switches(m_page);
    readAll();
}

void JVMessageSettingViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    m_table->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

std::optional<bool> JVMessageSettingViewController::stateOf(const std::string& key) const
{
    // A key never stored and a key stored without a value both mean an unknown state, which rowOf
    // shows as a disabled switch.
    auto it = m_states.find(key);
    return it == m_states.end() ? std::nullopt : it->second;
}

void JVMessageSettingViewController::readAll()
{
    std::weak_ptr<JVMessageSettingViewController> weak = weakFromThis<JVMessageSettingViewController>();
    m_readErrors.clear();
    // Set in full before the first read starts, so that an answer arriving at once cannot end the
    // count early. The main page waits for six answers, five switches and the list of periods; the
    // other page waits for one.
    m_readsLeft = int(m_switches.size()) + (m_page == Page::Main ? 1 : 0);
    JVProgressHUD::showHUDAddedTo(view());
    for (const auto& s : m_switches) {
        // Forgets the old state, so the switch stays disabled until its answer comes.
        m_states[s.key] = std::nullopt;
        std::string key = s.key;
        s.read(
            [weak, key](bool on) {
                if (auto self = weak.lock()) {
                    self->m_states[key] = on;
                    self->readDone(std::nullopt);
                }
            },
            [weak](const NSError& error) {
                if (auto self = weak.lock())
                    self->readDone(error);
            });
    }
    // The periods are counted apart from the switch that puts them in force. A failed read leaves
    // m_dndCount as it was.
    if (m_page == Page::Main)
        JVDNDService::getDNDListSuccess(
            [weak](std::vector<JVDNDTimerModel> periods) {
                if (auto self = weak.lock()) {
                    self->m_dndCount = long(periods.size());
                    self->readDone(std::nullopt);
                }
            },
            [weak](const NSError& error) {
                if (auto self = weak.lock())
                    self->readDone(error);
            });
    reloadRows();
}

// Must run exactly once for each read, whether it worked or failed, or the progress view would
// stay up or go too soon.
void JVMessageSettingViewController::readDone(std::optional<NSError> error)
{
    if (error)
        m_readErrors.push_back(*error);
    // Each answer shows at once, so one slow read does not hold back the other switches.
    reloadRows();
    if (--m_readsLeft > 0)
        return;
    // Reached on the last answer only; errors wait until here so that they appear after the
    // progress view has gone.
    JVProgressHUD::hideAllHUDFor(view());
    for (const auto& e : filterSameErrorFromErrors(m_readErrors))
        JXProgressUtils::showError(e);
    m_readErrors.clear();
}

std::vector<NSError> JVMessageSettingViewController::filterSameErrorFromErrors(const std::vector<NSError>& errors)
{
    std::vector<NSError> kept;
    for (const auto& e : errors) {
        bool differs = kept.empty()
            || std::any_of(kept.begin(), kept.end(), [&](const NSError& k) { return k.code() != e.code(); });
        if (differs)
            kept.push_back(e);
    }
    return kept;
}

// A negative count means the periods are not known and gives no text. Zero is settled before the
// switch is looked at, as without periods its state does not matter. Two periods with the switch
// off give the "off" text, and with its state unknown nothing.
std::string JVMessageSettingViewController::dndSummary(long count, std::optional<bool> enabled)
{
    if (count < 0)
        return "";
    if (count == 0)
        return jv_localized("jv_message_alarm_dnd_schedule_none");
    if (!enabled)
        return "";
    return jv_localized(*enabled ? "jv_message_alarm_dnd_schedule_on" : "jv_message_alarm_dnd_schedule_off");
}

void JVMessageSettingViewController::refreshMarketingSplash()
{
    // An app without this service has nothing to refresh.
    if (auto splash = JVModule::serviceOfProtocol<JVSplashProtocol>())
        splash->refreshMarketingSplashSwitch();
}

void JVMessageSettingViewController::openPeriods()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto list = std::make_shared<JVMessageDNDListViewController>();
    // The list reports to this page, while the editor below reports to the list.
    list->setDelegate(std::static_pointer_cast<JVMessageDNDListAddTimerDelegate>(sharedFromThis<JVMessageSettingViewController>()));
    // Only a known zero opens the editor; a negative, unknown count goes to the list.
    if (m_dndCount != 0) {
        nav->pushViewController(list, true);
        return;
    }
    // No period yet: the editor first, with the list already under it.
    auto period = std::make_shared<JVMessageDNDAddTimerViewController>();
    period->setDelegate(std::static_pointer_cast<JVMessageDNDAddTimerDelegate>(list));
    auto editor = JVNavigationController::initWithRootViewController(period);
    // The list goes under first, so closing the editor always lands on it.
    nav->pushViewController(list, false);
    nav->presentViewController(editor, true);
}

void JVMessageSettingViewController::addTimerSuccess(const std::vector<JVDNDTimerModel>& periods)
{
    // The count is taken from the list handed over, which must therefore hold all periods and not
    // just the new one.
    m_dndCount = long(periods.size());
    reloadRows();
}

void JVMessageSettingViewController::removeTimerSuccess(const std::vector<JVDNDTimerModel>& periods)
{
    // Removing the last period brings the count to 0, so the next tap on the row opens the editor
    // again.
    m_dndCount = long(periods.size());
    reloadRows();
}

void JVMessageSettingViewController::alarmDNDEnableStatusChanged(bool open)
{
    // Only records the state; no write is sent from here.
    m_states["message_push_nodisturb"] = open;
    reloadRows();
}

// Writes a switch's new state and settles it when the answer comes. A state that is unknown, or a
// key this page does not have, is ignored. The earlier state is kept so that a failure can put it
// back.
void JVMessageSettingViewController::flip(const std::string& key, bool on)
{
    auto before = stateOf(key);
    auto it = std::find_if(m_switches.begin(), m_switches.end(), [&](const Switch& s) { return s.key == key; });
    if (!before || it == m_switches.end())
        return;
    // This phone's pushes and the marketing switch change only once the
    // cloud took them; the others show at once.
    const bool waits = key == "message_push_phone" || key == kMarketingKey;
    // A waiting key keeps its old state in m_states, so the reload below moves the switch back
    // until the cloud agrees.
    if (waits)
        JVProgressHUD::showHUDAddedTo(view());
    else
        m_states[key] = on;
    // Answers may come back out of order: only the latest flip's decides.
    std::uint64_t flip = ++m_flips[key];
    // The "More" row follows the notices only once the cloud took them.
    if (key != "message_push_notice")
        reloadRows();
    std::weak_ptr<JVMessageSettingViewController> weak = weakFromThis<JVMessageSettingViewController>();
    // The block carries its own flip number. After two quick flips m_flips holds 2, so the first
    // answer, carrying 1, no longer touches the state.
    it->write(on, [weak, key, on, waits, flip] {
            auto self = weak.lock();
            if (!self)
                return;
            // The progress view is closed even for an outdated answer, since each waiting flip put
            // up its own.
            if (waits) {
                JVProgressHUD::hideHUDFor(self->view());
                if (self->m_flips[key] == flip) {
                    self->m_states[key] = on;
                    self->reloadRows();
                }
            }
            // The state was stored at the flip; this reload is what makes the "More" row come or
            // go.
            if (key == "message_push_notice" && self->m_flips[key] == flip)
                self->reloadRows();
            // Not tied to the flip number: each accepted write of these three keys asks the splash
            // to refresh.
            if (key == "message_push_phone" || key == "message_push_notice" || key == kMarketingKey)
                self->refreshMarketingSplash();
            if (key == "message_push_alarm" && on)
                self->rereadAlarmDoNotDisturb();
        },
        [weak, key, before, flip, waits](const NSError& error) {
            if (auto self = weak.lock()) {
                if (waits)
                    JVProgressHUD::hideHUDFor(self->view());
                // An outdated failure neither moves the switch nor shows an error, as a later flip
                // is already deciding.
                if (self->m_flips[key] != flip)
                    return;
                self->m_states[key] = before;
                self->reloadRows();
                JXProgressUtils::showError(error);
            }
        });
}

// Alarms turned back on may bring periods in force the page has not seen.
void JVMessageSettingViewController::rereadAlarmDoNotDisturb()
{
    std::weak_ptr<JVMessageSettingViewController> weak = weakFromThis<JVMessageSettingViewController>();
    // A failure is passed over silently, as the user did not ask for this read; the row then keeps
    // its last known text.
    JVDNDService::getDeviceDNDSettingSuccess(
        [weak](bool enabled) {
            auto self = weak.lock();
            // An unknown state differs from both true and false, so the first known answer is
            // always stored.
            if (!self || self->stateOf("message_push_nodisturb") == std::optional<bool>(enabled))
                return;
            self->m_states["message_push_nodisturb"] = enabled;
            self->reloadRows();
        },
        [](const NSError&) {});
}

std::weak_ptr<JVMessageSettingSwitchCellDelegate> JVMessageSettingViewController::asSwitchDelegate()
{
    // Needs the page to be held by a shared pointer. The result is weak, so rows and cells do not
    // keep the page alive.
    return std::static_pointer_cast<JVMessageSettingSwitchCellDelegate>(sharedFromThis<JVMessageSettingViewController>());
}

JVMessageSettingSwitchCell::Row JVMessageSettingViewController::rowOf(const Switch& s)
{
    auto state = stateOf(s.key);
    // An unknown state is shown as off and disabled, so the user cannot flip it before its read
    // has succeeded.
    return JVMessageSettingSwitchCell::Row { jv_localized(s.title), state.value_or(false), state.has_value(), asSwitchDelegate() };
}

void JVMessageSettingViewController::switchCellStatusDidChanged(JVMessageSettingSwitchCell& cell)
{
    // A cell can move between rows, so its place is looked up at the flip, and a cell no longer in
    // the table is ignored.
    auto where = m_table ? m_table->indexPathForCell(cell) : std::nullopt;
    auto section = where ? m_table->manager()->sectionAtIndex(where->section()) : nullptr;
    if (!section)
        return;
    // Each switch has a section of its own, named in mainRows and moreRows.
    constexpr std::pair<const char*, const char*> keyOfSection[] = { { "push", "message_push_phone" },
        { "alarm", "message_push_alarm" }, { "family", "message_push_family" }, { "notice", "message_push_notice" },
        { "other", kMarketingKey } };
    if (section->name() == "normal") {
        // Ordinary pushes cannot be turned off: the faint switch springs back on.
        reloadRows();
        return;
    }
    // A section name missing from the pairs does nothing, so a new switch needs its pair there as
    // well as its section. The cell already holds the new state.
    for (const auto& [name, key] : keyOfSection)
        if (section->name() == name)
            flip(key, cell.switchIsOn());
}

void JVMessageSettingViewController::reloadRows()
{
    // Delegate calls can arrive before the view is loaded; the state is kept and viewDidLoad
    // builds the rows later.
    if (!m_table)
        return;
    m_table->jv_setup([&](JVTableViewMaker& m) {
        if (m_page == Page::More)
            moreRows(m);
        else
            mainRows(m);
    });
}

void JVMessageSettingViewController::mainRows(JVTableViewMaker& m)
{
    std::weak_ptr<JVMessageSettingViewController> weak = weakFromThis<JVMessageSettingViewController>();
    // Unknown counts as off, so rows that depend on a switch appear only once it is known to be
    // on.
    auto on = [&](const char* key) { return stateOf(key).value_or(false); };
    // Cells go to the section opened last, so this one must be open before the loop meets the
    // phone switch, the first in the list.
    m.section("push").headerHeight(16);
    for (const auto& s : m_switches) {
        // The do-not-disturb switch has no title and so no row. While this phone's pushes are off,
        // only their own switch remains.
        if (s.title.empty() || (s.key != "message_push_phone" && !on("message_push_phone")))
            continue;
        // A section of its own for each switch.
        if (s.key == "message_push_alarm")
            m.section("alarm").headerHeight(16);
        if (s.key == "message_push_family")
            m.section("family").headerHeight(kSmallestHeight);
        if (s.key == "message_push_notice")
            m.section("notice").headerHeight(kSmallestHeight);
        m.cell("switch").height(56).rawModel(rowOf(s));
        // Placed in the alarm section, right under its switch, and gone while alarms are off.
        if (s.key == "message_push_alarm" && on("message_push_alarm"))
            m.cell("info").height(56).accessibilityIdentifier("message_dnd_schedule")
                .customData(Value::dict({ { "title", jv_localized("message_dnd_schedule") },
                    { "detail", dndSummary(m_dndCount, stateOf("message_push_nodisturb")) } }))
                .selectBlock([weak](const auto&) {
                    if (auto self = weak.lock())
                        self->openPeriods();
                });
    }
    // The extra settings hang on both switches: turning off either this phone's pushes or the
    // notices removes their row.
    if (!on("message_push_phone") || !on("message_push_notice"))
        return;
    // A brand may leave the more push settings out.
    auto config = JVModule::serviceOfProtocol<JVMessageCenterModuleConfigProtocol>();
    // Without the service, or when it gives no answer, the row is shown; only a clear false hides
    // it.
    if (config && !config->showMoreEnter().value_or(true))
        return;
    m.section("more").headerHeight(kSmallestHeight);
    m.cell("info").height(56).accessibilityIdentifier("message_push_more")
        .customData(Value::dict({ { "title", jv_localized("jv_message_more") }, { "detail", "" } }))
        .selectBlock([weak](const auto&) {
        if (auto self = weak.lock(); self && self->navigationController())
            self->navigationController()->pushViewController(std::make_shared<JVMCMoreSettingVC>(), true);
    });
}

void JVMessageSettingViewController::moreRows(JVTableViewMaker& m)
{
    // Ordinary pushes are always on (their flip springs back).
    m.section("normal").headerHeight(16);
    JVMessageSettingSwitchCell::Row normal { jv_localized("jv_message_more_normal_push"), true, true, asSwitchDelegate() };
    // The switch is faint yet stays enabled, so a tap still reaches switchCellStatusDidChanged,
    // which reloads the row as on.
    normal.alphaValue = 0.1;
    m.cell("switch").height(56).rawModel(normal);
    m.section("other").headerHeight(kSmallestHeight);
    // These rows share the "other" section, which maps to the marketing key alone. That holds
    // while this page has one switch; a second would need a section and a key pair of its own.
    for (const auto& s : m_switches)
        m.cell("switch").height(56).rawModel(rowOf(s));
}
