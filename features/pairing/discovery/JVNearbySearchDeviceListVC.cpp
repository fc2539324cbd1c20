/*
 * Shows found devices in a grouped table and carries the user's ticks to the shared add context.
 * setUp supplies the groups before the view loads; row taps change the entries' selected flags,
 * and a header's button sends the ticked entries of its group to the context. The context answers
 * through updateDevices_successArr_currentType_hasAdd, which replaces the list and opens the add
 * page. Entries left over are remembered apart from the visible list, so that the last add or
 * Cancel can hand them back to the activator service.
 */
#include "features/pairing/discovery/JVNearbySearchDeviceListVC.h"

#include <algorithm>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/discovery/JVNearbyDeviceListCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVNearbySearchDeviceListVC);
JV_INSTANCE_VARIABLES(JVNearbySearchDeviceListVC, m_tableView)

std::string JVNearbySearchDeviceListVC::titleOfGroup(const JVSearchActivatorDeviceListModel& group)
{
    // The header view's title wins; the group's own title is used only when that gives none.
    return JVNearbyDeviceListHeaderView::titleOfGroup(group).value_or(group.title);
}

// Call before the view loads, since viewDidLoad registers this page with the context. m_original
// keeps the groups as they were found, because m_groups shrinks with each add and the reset needs
// the full list.
void JVNearbySearchDeviceListVC::setUp(std::vector<JVSearchActivatorDeviceListModel> groups,
    JVSearchActivatorConfig config, std::shared_ptr<JVNearbyDeviceAddContext> context)
{
    m_groups = std::move(groups);
    m_original = m_groups;
    m_config = std::move(config);
    m_context = std::move(context);
}

void JVNearbySearchDeviceListVC::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("config_nearby_device_all")));
    // Leaving drops the search: the back is a word, and jv_naviBackItemAction handles it.
    auto cancel = JVNavigationBarItem::itemWithTitle(jv_localized("jv_cancel"));
    cancel->setAccessibilityIdentifier("nearby_list_cancel");
    setJv_topBarBackItem(*this, cancel);
    auto background = JVTheme::themedColor(&JVTheme::app_bg_color, 0xF4F5F7);
    view()->setBackgroundColor(background);
    double top = JV_NaviBarHeight();
    CGRect area = view()->bounds();
    // The table starts under the navigation bar and loses that height, so its bottom edge meets
    // the view's.
    m_tableView = std::make_shared<UITableView>(CGRect::make(0, top, area.size.width, area.size.height - top), UITableViewStyle::Grouped);
    m_tableView->setBackgroundColor(background);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->registerClass<JVNearbyDeviceListCell>(JVNearbyDeviceListCell::kIdentifier);
    m_tableView->registerHeaderFooterFactory(JVAHeaderSectionBaseView::identifier<JVNearbyDeviceListHeaderView>(), [] {
        return JVNearbyDeviceListHeaderView::initWithReuseIdentifier(JVAHeaderSectionBaseView::identifier<JVNearbyDeviceListHeaderView>());
    });
    // The page owns the table, so the table gets weak references back; strong ones would keep both
    // alive.
    m_tableView->setDataSource(weakFromThis<JVNearbySearchDeviceListVC>());
    m_tableView->setDelegate(weakFromThis<JVNearbySearchDeviceListVC>());
    view()->addSubview(m_tableView);
    // Done once the table exists, because the context's answers reload it.
    if (m_context)
        m_context->setDelegate(std::dynamic_pointer_cast<JVNearbyDeviceAddContextDelegate>(shared_from_this()));
    reloadList();
}

void JVNearbySearchDeviceListVC::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // A swipe back would skip the stop and the hand-back of what was left.
    setJv_topBarPopGestureType(*this, 0);
}

// Needs the table made in viewDidLoad.
void JVNearbySearchDeviceListVC::reloadList()
{
    m_tableView->reloadData();
    // Rows are tapped as soon as they show: place them now.
    m_tableView->layoutIfNeeded();
}

long JVNearbySearchDeviceListVC::numberOfSectionsInTableView(UITableView&) { return long(m_groups.size()); }

long JVNearbySearchDeviceListVC::tableView_numberOfRowsInSection(UITableView&, long section)
{
    // The sign is tested first, as a negative section would turn into a huge index in the cast.
    if (section < 0 || std::size_t(section) >= m_groups.size())
        return 0;
    return long(m_groups[std::size_t(section)].deviceModels.size());
}

std::shared_ptr<UITableViewCell> JVNearbySearchDeviceListVC::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    // The casts may wrap for negative values, so g and r are not used as indexes until the check
    // below has passed.
    std::size_t g = std::size_t(indexPath.section()), r = std::size_t(indexPath.row());
    // The table may ask for a row the lists no longer hold while they change.
    if (indexPath.section() < 0 || indexPath.row() < 0 || g >= m_groups.size() || r >= m_groups[g].deviceModels.size()) {
        // Filler cells have their own reuse identifier, so a hidden one is not handed out later as
        // a device cell.
        auto blank = tableView.dequeueReusableCellWithIdentifier("UITableViewCell");
        if (!blank)
            blank = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "UITableViewCell");
        blank->setHidden(true);
        return blank;
    }
    auto cell = JVNearbyDeviceListCell::cellWithTableView(tableView);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setModel(m_groups[g].deviceModels[r]);
    // Cells are reused, so the identifier is renewed with the position: the third device of the
    // first group gets nearby_list_icon_0_2.
    cell->iconImageView()->setAccessibilityIdentifier("nearby_list_icon_" + std::to_string(g) + "_" + std::to_string(r));
    return cell;
}

std::optional<double> JVNearbySearchDeviceListVC::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    std::size_t g = std::size_t(indexPath.section()), r = std::size_t(indexPath.row());
    if (indexPath.section() < 0 || indexPath.row() < 0 || g >= m_groups.size() || r >= m_groups[g].deviceModels.size())
        return 0.01;
    // The flag marks the group's last row: with three devices it is true for r = 2 only.
    return JVNearbyDeviceListCell::cellHeight(r + 1 == m_groups[g].deviceModels.size());
}

std::optional<double> JVNearbySearchDeviceListVC::tableView_heightForHeaderInSection(UITableView&, long section)
{
    if (section < 0 || std::size_t(section) >= m_groups.size())
        return 0.01;
    return JVNearbyDeviceListHeaderView::headerViewHeight();
}

// Nearly zero rather than zero, since a grouped table in UIKit can take zero as a wish for its
// default gap.
std::optional<double> JVNearbySearchDeviceListVC::tableView_heightForFooterInSection(UITableView&, long) { return 0.01; }

std::shared_ptr<UIView> JVNearbySearchDeviceListVC::tableView_viewForHeaderInSection(UITableView& tableView, long section)
{
    if (section < 0 || std::size_t(section) >= m_groups.size())
        return std::make_shared<UIView>();
    auto header = JVNearbyDeviceListHeaderView::headerViewWithTableView(tableView);
    // Headers are reused too, so group and delegate are set each time one is handed out.
    header->setListModel(m_groups[std::size_t(section)]);
    header->setDelegate(std::static_pointer_cast<JVNearbyDeviceListHeaderViewDelegate>(
        std::static_pointer_cast<JVNearbySearchDeviceListVC>(shared_from_this())));
    return header;
}

std::shared_ptr<UIView> JVNearbySearchDeviceListVC::tableView_viewForFooterInSection(UITableView&, long)
{
    return std::make_shared<UIView>();
}

void JVNearbySearchDeviceListVC::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // The tick shows the choice, so the table's own selection is dropped at once and the same row
    // can be tapped again.
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
    if (indexPath.section() >= 0 && indexPath.row() >= 0)
        tapRow(std::size_t(indexPath.section()), std::size_t(indexPath.row()));
}

// Matches on type and on the same entries in the same order. If the groups changed after the
// header got its copy, nothing matches and the tap has no effect.
void JVNearbySearchDeviceListVC::headerView_didClickBtnWithModel(JVNearbyDeviceListHeaderView&, const JVSearchActivatorDeviceListModel& group)
{
    // The header holds a copy of its group: find the section by its devices.
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        if (m_groups[g].type == group.type && m_groups[g].deviceModels == group.deviceModels)
            return addGroup(g);
}

// Both range tests rely on the numeric order of the kinds. In a one-pick group with A ticked,
// tapping B clears A and ticks B; tapping B again leaves nothing ticked. Kinds above
// JVActivatorKindSubDevice get no tick from a tap.
void JVNearbySearchDeviceListVC::tapRow(std::size_t group, std::size_t row)
{
    if (group >= m_groups.size() || row >= m_groups[group].deviceModels.size())
        return;
    auto& entries = m_groups[group].deviceModels;
    auto kind = m_groups[group].type;
    // These technologies pair one device at a time: one pick per section.
    if (kind >= JVActivatorKindWiredGateway && kind <= JVActivatorKindSigMesh)
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (i != row)
                entries[i]->selected = false;
    if (kind <= JVActivatorKindSubDevice)
        entries[row]->selected = !entries[row]->selected;
    reloadList();
}

// Splits the group by its ticks: of five entries with three ticked, three go to the context and
// two are remembered. With nothing ticked it returns before touching the context or the remembered
// list.
void JVNearbySearchDeviceListVC::addGroup(std::size_t index)
{
    if (!m_context || index >= m_groups.size())
        return;
    JVActivatorDeviceModels chosen, unticked;
    for (const auto& entry : m_groups[index].deviceModels)
        (entry->selected ? chosen : unticked).push_back(entry);
    if (chosen.empty())
        return;
    if (!unticked.empty()) {
        // A copy of the group keeps its type and title with the unticked entries. It is stored
        // before addDevices, so it is already there when the context's answer leads to a reset.
        JVSearchActivatorDeviceListModel left = m_groups[index];
        left.deviceModels = unticked;
        m_leftUnticked.push_back(std::move(left));
    }
    m_context->activatorService()->setNoNeedChangeDeviceStatus(true);
    // The context gets the current groups and configuration before the add that works on them.
    m_context->setDeviceArray(m_groups);
    m_context->setActivatorConfig(m_config);
    m_context->addDevices(chosen, m_groups[index].type);
}

// Changes to a single entry do not redraw the list; it is refreshed by taps and by the context's
// list update.
void JVNearbySearchDeviceListVC::contextDeviceUpdate(const JVActivatorDeviceModelPtr&) {}

void JVNearbySearchDeviceListVC::updateDevices_successArr_currentType_hasAdd(
    const std::vector<JVSearchActivatorDeviceListModel>& remaining, const JVActivatorDeviceModels& added, std::uint64_t,
    bool hasAdd)
{
    // The answer can arrive before the view is loaded; the groups are stored anyway and the table
    // picks them up when it is made.
    m_groups = remaining;
    if (isViewLoaded())
        reloadList();
    // Without added devices there is no page to open, and the call only refreshes the list.
    if (added.empty())
        return;
    auto page = std::make_shared<JVNearbyDeviceAddViewController>();
    page->setSelectDeviceArray(added);
    page->setBackSearchListVC(hasAdd);
    page->setFromSearchList(true);
    page->setDelegate(std::dynamic_pointer_cast<JVNearbyDeviceAddViewControllerDelegate>(shared_from_this()));
    auto homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    // Rooms are passed on only when a current home is set and found; otherwise the page opens
    // without a room list from here.
    if (auto home = homeId > 0 ? JarvoSmartHome::homeWithHomeId(homeId) : nullptr)
        page->setRoomArray(home->roomList());
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
    // The last add: whatever was found and not added goes back at once.
    if (!hasAdd)
        resetUnbindDevices();
}

// Collects what was found but not added and hands it to the activator service in one call. It runs
// after the last add and again on Cancel, so the remembered lists are emptied at the end.
void JVNearbySearchDeviceListVC::resetUnbindDevices()
{
    if (!m_context)
        return;
    auto reset = JVNearbyDeviceAddContext::getResetArr(m_context->allSuccessDevices(), m_original);
    // An entry is covered when it is already in the reset list or was added. The lambda reads
    // reset by reference, so it also sees groups pushed during the loop below.
    auto covered = [&](const JVActivatorDeviceModelPtr& entry) {
        auto holds = [&](const std::vector<JVSearchActivatorDeviceListModel>& groups) {
            return std::any_of(groups.begin(), groups.end(), [&](const JVSearchActivatorDeviceListModel& g) {
                return std::find(g.deviceModels.begin(), g.deviceModels.end(), entry) != g.deviceModels.end();
            });
        };
        return holds(reset) || holds(m_context->allSuccessDevices());
    };
    // Two adds from one group can remember the same entry. After adding A and then B from A, B, C,
    // the lists are {B, C} and {C}: the first shrinks to {C}, and the second becomes empty, so C
    // goes back once.
    for (auto& left : m_leftUnticked) {
        std::erase_if(left.deviceModels, covered);
        if (!left.deviceModels.empty())
            reset.push_back(left);
    }
    // Reset once: a later back must not send them again.
    m_leftUnticked.clear();
    m_original.clear();
    if (!reset.empty())
        m_context->activatorService()->activatorInitial(reset);
}

void JVNearbySearchDeviceListVC::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    // Cancel leaves the whole search, radar included. What was found and
    // not added goes back, and everything but the meshes stops with the
    // engine's cache cleared.
    // The pop may drop the stack's hold on this page.
    auto self = weakFromThis<JVNearbySearchDeviceListVC>().lock();
    // The members are still used after this pop, which is why self has to live until the end of
    // the method.
    if (auto nav = navigationController())
        nav->popToRootViewControllerAnimated(false);
    // The hand-back comes before the stop. If the last add already did it, the remembered lists
    // are empty by now.
    resetUnbindDevices();
    if (m_context)
        m_context->activatorService()->stopConfig(kStopOnLeaving, m_config, true);
}
