/*
 * Base for pages that edit a Zigbee group: it builds the table, tips and Confirm item, tracks the
 * ticks and ends a save. Ticks move ids in and out of m_select; changesOfChoice compares that with
 * m_origin to give the run its work, and membersAfter turns the run's outcome into the list to
 * upload. Gateway answers arrive as notifications and reach the run through m_run. The save then
 * ends in stopWithError, showNothingSaved, uploadSaved or uploadRefused, which all clear m_saving
 * and hide the HUD.
 */
#include "features/group/zigbee/JVZigbeeGroupPage.h"

#include <algorithm>

#include "features/group/standard/JVAddGroupResultView.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

// The protocol number the observer in setUpPage lets through to the run; messages with another
// number are dropped.
constexpr std::int64_t kZigbeeGroupAnswer = 203;

} // namespace

// Needs a page already owned by a shared_ptr, as it calls sharedFromThis; a constructor is too
// early. It also adds an observer on each call, so it belongs in viewDidLoad, once.
void JVZigbeeGroupPage::setUpPage(const std::string& tipKey, const std::string& titleKey,
    const std::string& confirmIdentifier, std::string rowPrefix, std::function<void()> confirm)
{
    m_rowPrefix = std::move(rowPrefix);
    auto theme = JVTheme::theme();
    if (theme && theme->app_bg_color())
        view()->setBackgroundColor(theme->app_bg_color());
    const double top = JV_NaviBarHeight(), width = JV_ScreenWidth();
    auto table = tableView();
    table->setFrame(CGRect::make(0, top, width, JV_ScreenHeight() - top));
    table->setBackgroundColor(UIColor::clearColor());
    table->registerClass<JVAddGroupDeviceCell>(JVAddGroupDeviceCell::kIdentifier);
    view()->addSubview(table);
    // An empty header as tall as the tips strip, which covers the top of the table. With top at 88
    // the strip spans 88 to 118 and the first section starts at 118 instead of under it.
    auto header = std::make_shared<UIView>();
    header->setFrame(CGRect::make(0, 0, width, 30));
    header->setBackgroundColor(UIColor::clearColor());
    table->setTableHeaderView(header);

    m_tipsLabel = std::make_shared<UILabel>();
    m_tipsLabel->setText(jv_localized(tipKey));
    m_tipsLabel->setFont(UIFont::systemFontOfSize(13));
    m_tipsLabel->setTextColor(theme && theme->list_primary_color() ? theme->list_primary_color() : UIColor::blackColor());
    m_tipsLabel->setTextAlignment(NSTextAlignment::Center);
    m_tipsLabel->setFrame(CGRect::make(0, top, width, 30));
    m_tipsLabel->setBackgroundColor(UIColor::colorWithHex(0xD0E1FD)->colorWithAlphaComponent(0.9));
    // Added after the table so that it lies above the rows, which show faintly through its 0.9
    // alpha while scrolling.
    view()->addSubview(m_tipsLabel);

    setJv_naviBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized(titleKey)));
    m_confirmItem = JVNavigationBarItem::itemWithTitle(jv_localized("Confirm"));
    m_confirmItem->setAccessibilityIdentifier(confirmIdentifier);
    m_confirmItem->setTarget(sharedFromThis<NSObject>());
    m_confirmItem->setAction([confirm = std::move(confirm)](NSObject&, JVNavigationBarItem&) { confirm(); });
    setJv_naviBarRightItem(*this, m_confirmItem);

    // The gateways' answers: the run takes only its own gateway's.
    std::weak_ptr<JVZigbeeGroupPage> weak = sharedFromThis<JVZigbeeGroupPage>();
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kNotificationMQTTMessage,
        [weak](const NSNotification& n) {
            // m_run is null until the first save, and a notification may carry another kind of
            // object; both cases are ignored.
            auto self = weak.lock();
            auto message = std::dynamic_pointer_cast<JVMQTTMessageObject>(n.object);
            if (!self || !self->m_run || !message || message->message().protocol() != kZigbeeGroupAnswer)
                return;
            self->m_run->answer(message->message().devId(), message->message().message());
        });
}

long JVZigbeeGroupPage::tableView_numberOfRowsInSection(UITableView&, long section)
{
    return long(section == 0 ? m_online.size() : m_offline.size());
}

// Relies on the cell class registered in setUpPage. A row outside its list gets the cell back
// unfilled.
std::shared_ptr<UITableViewCell> JVZigbeeGroupPage::tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    auto cell = std::dynamic_pointer_cast<JVAddGroupDeviceCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(JVAddGroupDeviceCell::kIdentifier, path));
    const auto& list = path.section() == 0 ? m_online : m_offline;
    if (!cell || path.row() < 0 || std::size_t(path.row()) >= list.size())
        return cell;
    // The tag carries the row, by which didSelectCell_checked finds the entry again. Cells are
    // reused between sections, so the delegate is set or cleared each time; otherwise an offline
    // row could keep the delegate of an online one.
    cell->setTag(int(path.row()));
    cell->setAccessibilityIdentifier(m_rowPrefix + "_" + std::to_string(path.section()) + "_" + std::to_string(path.row()));
    // Offline rows are shown, not chosen.
    if (path.section() == 0)
        cell->setDelegate(std::static_pointer_cast<JVAddGroupDeviceCellDelegate>(sharedFromThis<JVZigbeeGroupPage>()));
    else
        cell->setDelegate({});
    cell->setItem(list[std::size_t(path.row())]);
    return cell;
}

// Ticks are ignored during a save, whose changes are already worked out. The id is compared as
// well as the row, because a cell filled before the lists were rebuilt may point at a row that now
// holds another device.
void JVZigbeeGroupPage::didSelectCell_checked(JVAddGroupDeviceCell& cell, bool checked)
{
    if (m_saving || cell.tag() < 0 || std::size_t(cell.tag()) >= m_online.size()
        || cell.model().devId != m_online[std::size_t(cell.tag())].devId)
        return;
    auto& entry = m_online[std::size_t(cell.tag())];
    entry.checked = checked;
    // Erasing first keeps each id in m_select once. Ticking a in [a, b] again gives [b, a].
    std::erase(m_select, entry.devId);
    if (checked)
        m_select.push_back(entry.devId);
}

// The pointer leads into m_online or m_offline and is valid only until those lists change, so
// callers copy what they need. Null when neither list has the id.
const JarvoSmartGroupDevListModel* JVZigbeeGroupPage::entry(const std::string& devId) const
{
    for (const auto& list : { &m_online, &m_offline })
        for (const auto& e : *list)
            if (e.devId == devId)
                return &e;
    return nullptr;
}

std::vector<JarvoSmartGroupDevListModel> JVZigbeeGroupPage::entriesOf(const std::vector<JVZigbeeGroupNode>& nodes) const
{
    std::vector<JarvoSmartGroupDevListModel> out;
    // Keeps the order of the nodes and drops those no longer listed.
    for (const auto& node : nodes)
        if (auto e = entry(node.devId))
            out.push_back(*e);
    return out;
}

// Works out who belongs to the group after the run. With m_origin [a, b] and m_select [b, c, d],
// if removing a and adding d both fail, d is left out and a is put back: [b, c, a].
std::vector<std::string> JVZigbeeGroupPage::membersAfter(const JVZigbeeGroupRun::Outcome& outcome) const
{
    std::vector<std::string> members;
    for (const auto& id : m_select) {
        bool failed = std::any_of(outcome.addFailures.begin(), outcome.addFailures.end(),
            [&](const JVZigbeeGroupNode& n) { return n.devId == id; });
        if (!failed)
            members.push_back(id);
    }
    // A device whose removal failed is still in the gateway's group, so it stays a member. The
    // search prevents a double entry.
    for (const auto& node : outcome.removeFailures)
        if (std::find(members.begin(), members.end(), node.devId) == members.end())
            members.push_back(node.devId);
    return members;
}

// With m_origin [a, b] and m_select [b, c] the removals are a and the additions c; b is in both
// and is not sent. An id without an entry is skipped, as its node id is unknown.
void JVZigbeeGroupPage::changesOfChoice(std::vector<JVZigbeeGroupNode>& removals, std::vector<JVZigbeeGroupNode>& additions) const
{
    auto listed = [](const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    removals.clear();
    additions.clear();
    for (const auto& id : m_origin)
        if (!listed(m_select, id))
            if (auto e = entry(id))
                removals.push_back({ e->devId, e->nodeId });
    for (const auto& id : m_select)
        if (!listed(m_origin, id))
            if (auto e = entry(id))
                additions.push_back({ e->devId, e->nodeId });
}

JVZigbeeGroupPage::~JVZigbeeGroupPage()
{
    // The card has a window of its own and would not disappear with the page's view. This way also
    // skips the done block.
    if (m_resultView)
        m_resultView->dismissNow();
}

JVAddGroupResultView& JVZigbeeGroupPage::result()
{
    // Made on first use and kept, so later failures reuse the same card and pages that never fail
    // build none.
    if (!m_resultView)
        m_resultView = std::make_shared<JVAddGroupResultView>();
    return *m_resultView;
}

std::string JVZigbeeGroupPage::queryText(const Value& query, const char* key)
{
    if (!query.isDictionary() || !query.contains(key))
        return {};
    return jv_string(query[key]).value_or("");
}

std::shared_ptr<JarvoSmartDeviceModel> JVZigbeeGroupPage::cachedDevice(const std::string& devId)
{
    return devId.empty() ? nullptr : JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
}

void JVZigbeeGroupPage::close()
{
    // Subclasses may override this to do more; the endings below call it virtually.
    if (auto top = JV_TopViewController())
        top->dismissViewControllerAnimated(true);
}

void JVZigbeeGroupPage::stopWithError(const NSError& error)
{
    m_saving = false;
    JXProgressUtils::hideHUDForView(nullptr, true);
    JXProgressUtils::showError(error);
}

void JVZigbeeGroupPage::showNothingSaved(const std::vector<JarvoSmartGroupDevListModel>& addFailures,
    const std::vector<JarvoSmartGroupDevListModel>& deleteFailures)
{
    m_saving = false;
    JXProgressUtils::hideHUDForView(nullptr, true);
    // No done block, so the page stays open after the card. m_origin is untouched, and the next
    // save tries the same changes again.
    result().showWithTitle(jv_localized("group_save_fail"), addFailures, deleteFailures, nullptr);
}

void JVZigbeeGroupPage::uploadSaved(const std::vector<std::string>& members,
    const std::vector<JarvoSmartGroupDevListModel>& addFailures, const std::vector<JarvoSmartGroupDevListModel>& deleteFailures)
{
    JXProgressUtils::hideHUDForView(nullptr, true);
    m_saving = false;
    // The uploaded members become the new start before didSave runs. After the outcome [b, c, a]
    // with m_select [b, c, d], the next comparison yields only the two failed steps: remove a, add
    // d.
    m_origin = members;
    didSave();
    if (addFailures.empty() && deleteFailures.empty())
        return close();
    std::weak_ptr<JVZigbeeGroupPage> weak = sharedFromThis<JVZigbeeGroupPage>();
    // The page closes only once the user has dismissed the card, and the weak pointer covers a
    // page that went before.
    result().showWithTitle(jv_localized("group_save_fail"), addFailures, deleteFailures, [weak] {
        if (auto page = weak.lock())
            page->close();
    });
}

// Leaves m_origin alone because the cloud did not take the members. The card appears even when
// both failure lists are empty, since its title carries the error text. With closeAfterwards
// false, dismissing it returns the user to the page with the choice intact.
void JVZigbeeGroupPage::uploadRefused(const NSError& error, const std::vector<JarvoSmartGroupDevListModel>& addFailures,
    const std::vector<JarvoSmartGroupDevListModel>& deleteFailures, bool closeAfterwards)
{
    JXProgressUtils::hideHUDForView(nullptr, true);
    m_saving = false;
    std::weak_ptr<JVZigbeeGroupPage> weak = sharedFromThis<JVZigbeeGroupPage>();
    result().showWithTitle(error.localizedDescription(), addFailures, deleteFailures, [weak, closeAfterwards] {
        if (auto page = weak.lock(); page && closeAfterwards)
            page->close();
    });
}
