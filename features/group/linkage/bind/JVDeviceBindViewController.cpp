/*
 * Shows and edits the group of one key at a time: the view model holds the rows and this page
 * draws them. Picking a key in the carousel starts a load, which ends in showGroup. Adding,
 * deleting and renaming change the model or the header first and then go through
 * saveMultiControlGroupDatas, which ends in showGroup as well. A key picked on another page
 * arrives as a notification and takes the same save path.
 */
#include "features/group/linkage/bind/JVDeviceBindViewController.h"

#include "features/group/linkage/bind/JVDeviceBindSelectListViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVDeviceBindViewController);
JV_INSTANCE_VARIABLES(JVDeviceBindViewController, m_headerView)

JVDeviceBindViewController::JVDeviceBindViewController()
{
    setTableViewStyle(UITableViewStyle::Grouped);
}

JVDeviceBindViewController::~JVDeviceBindViewController()
{
    // Matches the two addObserver calls in viewDidLoad, which register this same object.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<JVDeviceBindListViewModel> JVDeviceBindViewController::listViewModel()
{
    // Made on first use, so the other methods can call this without a null check; the same
    // instance then serves the page for its whole life.
    if (!m_listViewModel)
        m_listViewModel = std::make_shared<JVDeviceBindListViewModel>();
    return m_listViewModel;
}

void JVDeviceBindViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    // Until a load has come back the table must count one add row, not the model's rows, so the
    // model starts out marked empty.
    listViewModel()->setIsEmpty(true);
    view()->setBackgroundColor(UIColor::colorWithHex(0xF3F4F5));
    auto device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    // An unknown device gives a null model. The page still opens, with an empty title and no keys
    // in the carousel.
    auto model = device ? device->deviceModel() : nullptr;
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(model ? model->name() : ""));

    const double top = JV_NaviBarHeight();
    m_headerView = std::make_shared<JVDeviceBindHeaderView>(CGRect::make(0, top, JV_ScreenWidth(), JVDeviceBindHeaderView::kHeight));
    // shared_from_this needs an owner, so the page must already be held by a shared_ptr when its
    // view loads; this could not be done in the constructor.
    m_headerView->setDelegate(std::dynamic_pointer_cast<JVDeviceBindHeaderViewDelegate>(shared_from_this()));
    view()->addSubview(m_headerView);

    auto table = tableView();
    const double tableTop = top + JVDeviceBindHeaderView::kHeight;
    // The table starts where the carousel ends and leaves 16 points on each side: a screen 375
    // wide gives a table 343 wide, the same width its header gets below.
    table->setFrame(CGRect::make(16, tableTop, JV_ScreenWidth() - 32, JV_ScreenHeight() - tableTop));
    table->setBackgroundColor(UIColor::clearColor());
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setContentInset({ 16, 0, 0, 0 });
    table->registerClass<JVDeviceBindListCell>(JVDeviceBindListCell::kIdentifier);
    table->registerClass<JVDeviceBindEmptyActionCell>(JVDeviceBindEmptyActionCell::kIdentifier);
    table->registerClass<JVDeviceBindSwitchCell>(JVDeviceBindSwitchCell::kIdentifier);
    m_tableViewHeader = std::make_shared<JVDeviceBindTableViewHeader>(CGRect::make(0, 0, JV_ScreenWidth() - 32, 56));
    m_tableViewHeader->setDelegate(std::dynamic_pointer_cast<JVDeviceBindTableViewHeaderDelegate>(shared_from_this()));
    table->setTableHeaderView(m_tableViewHeader);
    view()->addSubview(table);

    // Observed before the keys are shown: the first key's load may end at once.
    std::weak_ptr<JVDeviceBindViewController> weak = sharedFromThis<JVDeviceBindViewController>();
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(shared_from_this(), kJVDeviceBindSelectDeviceNotificationName, [weak](const NSNotification& n) {
        if (auto self = weak.lock())
            self->reloadListView(JVNotificationPayload::valueOf(n));
    });
    center.addObserver(shared_from_this(), kNotificationMultiControlGroupStatusChanged, [weak](const NSNotification& n) {
        if (auto self = weak.lock())
            self->multiControlGroupStatusChange(JVNotificationPayload::valueOf(n)["enable"].boolValue());
    });

    if (model)
        m_datas = JVDeviceBindKeys::switchKeys(*model);
    // Runs last, when the header, the table and the observers are in place, because choosing a key
    // reaches all of them through reloadDataSource and showGroup.
    m_headerView->reloadViewForDatas(m_datas);
}

void JVDeviceBindViewController::cellSwitchDidSelectedDeviceDpId(const std::string& dpId)
{
    // Two copies of the key are kept: m_dpId is used by addDeviceAction to build the first member,
    // and m_currentDpId, set in reloadDataSource, ends the default group name.
    m_dpId = dpId;
    reloadDataSource(m_devId, dpId);
}

void JVDeviceBindViewController::reloadDataSource(const std::string& devId, const std::string& dpId)
{
    // Set before the request goes out, because showGroup reads it as soon as the answer comes.
    m_currentDpId = dpId;
    std::weak_ptr<JVDeviceBindViewController> weak = sharedFromThis<JVDeviceBindViewController>();
    listViewModel()->getCurrentDpBindOtherDeviceList(devId, dpId, view(), [weak] {
        if (auto self = weak.lock()) {
            ++self->m_loadsDone;
            self->showGroup(false);
        }
    });
}

// Redraws the name and the rows from the model. After a load the group's own name is used if it
// has one; after a save it is used only if at least two keys remain. Otherwise the title is the
// localized default followed by the key id, so key "2" gives that text with 2 at its end.
void JVDeviceBindViewController::showGroup(bool afterSave)
{
    auto model = listViewModel();
    auto table = tableView();
    table->setScrollEnabled(!model->isEmpty());
    const bool named = afterSave ? mcGroupExitDevice() : !model->groupName().empty();
    m_tableViewHeader->setGroupName(named ? model->groupName() : jv_localized("jv_device_bind_multi_control_group") + m_currentDpId);
    // A newly loaded group is shown from its top, while a save leaves the scroll position alone
    // because the user is still working on the same list.
    if (!afterSave)
        table->setContentOffset({ 0, 0 });
    table->reloadData();
}

bool JVDeviceBindViewController::mcGroupExitDevice()
{
    // One row alone is not yet a group: 1 row gives false, 2 rows give true. showGroup relies on
    // this to choose the name after a save.
    return listViewModel()->datas().size() > 1;
}

void JVDeviceBindViewController::addDeviceAction()
{
    auto model = listViewModel();
    // The limit counts all rows in the model, so with 3 rows one more key can be added and with 4
    // the request is refused before the chooser opens.
    if (model->datas().size() >= kMaxKeys) {
        JXProgressUtils::showError(jv_localized("jv_device_bind_max_device_count_error"));
        return;
    }
    if (model->isBindAuto()) {
        JXProgressUtils::showError(jv_localized("jv_device_bind_auto_error"));
        return;
    }
    auto chooser = std::make_shared<JVDeviceBindSelectListViewController>();
    // When the group has no rows yet, the page's own key is passed as its single member, so the
    // chooser always starts from at least one device.
    chooser->setSelectedDevices(model->datas().empty() ? std::vector { model->getDeviceModel(m_devId, m_dpId) } : model->datas());
    auto top = JV_TopViewController();
    if (auto nav = top ? top->navigationController() : nullptr)
        nav->pushViewController(chooser, true);
}

void JVDeviceBindViewController::reloadListView(const Value& chosen)
{
    std::weak_ptr<JVDeviceBindViewController> weak = sharedFromThis<JVDeviceBindViewController>();
    // The save waits for this callback because it sends whatever rows the model holds at that
    // moment.
    listViewModel()->getSelectDeviceList(chosen["devId"].stringValue(), chosen["dpId"].stringValue(), [weak] {
        if (auto self = weak.lock())
            self->saveMultiControlGroupDatas();
    });
}

// Sends the complete row list, not a difference, so callers must change the rows before they call
// this. The name is read from the table header, which is where a rename is typed, and not from the
// model.
void JVDeviceBindViewController::saveMultiControlGroupDatas()
{
    auto model = listViewModel();
    std::weak_ptr<JVDeviceBindViewController> weak = sharedFromThis<JVDeviceBindViewController>();
    const std::string id = model->multiControlId();
    // An empty control id is passed as no id at all, so an empty string is never sent as if it
    // named a group.
    model->saveDeviceBindMultiControl(model->datas(), m_tableViewHeader->groupName(),
        id.empty() ? std::nullopt : std::optional<std::string>(id), [weak] {
            if (auto self = weak.lock()) {
                ++self->m_savesDone;
                self->showGroup(true);
            }
        });
}

void JVDeviceBindViewController::handleTableViewDeleteWithIndexPath(const NSIndexPath& path)
{
    auto model = listViewModel();
    auto& rows = model->datas();
    // Taking one key from fewer than three would leave no real group, so the whole list is
    // cleared: with 2 rows both go and the add row returns, with 3 rows one goes and 2 stay. The
    // rows are held by reference, so the save below sends the changed list.
    if (rows.size() < 3) {
        rows.clear();
        model->setIsEmpty(true);
    } else if (std::size_t(path.row()) < rows.size()) {
        rows.erase(rows.begin() + path.row());
    }
    saveMultiControlGroupDatas();
}

void JVDeviceBindViewController::multiControlGroupStatusChange(bool enable)
{
    auto model = listViewModel();
    // A switch without a second key has nothing to control, so no request is made. The reload sets
    // the switch back to the model's value, since the user has already flipped it on screen.
    if (model->datas().size() <= 1) {
        tableView()->reloadData();
        JXProgressUtils::showError(jv_localized("jv_device_add_link_device_tip"));
        return;
    }
    std::weak_ptr<JVDeviceBindViewController> weak = sharedFromThis<JVDeviceBindViewController>();
    model->setControlGroupStatus(enable, [weak, enable](bool confirmed) {
        auto self = weak.lock();
        if (!self)
            return;
        if (confirmed)
            JXProgressUtils::showSuccess_toView(
                jv_localized(enable ? "jv_device_bind_status_enable" : "jv_device_bind_status_disable"), self->view());
        else
            // The switch goes back to what the cloud holds.
            self->tableView()->reloadData();
    });
}

long JVDeviceBindViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    // Section 1 is the on/off row and is there in every state; section 0 holds the members or the
    // single add row.
    if (section == 1)
        return 1;
    auto model = listViewModel();
    return model->isEmpty() ? 1 : long(model->datas().size());
}

std::shared_ptr<UITableViewCell> JVDeviceBindViewController::tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    auto model = listViewModel();
    if (path.section() == 1) {
        auto cell = std::dynamic_pointer_cast<JVDeviceBindSwitchCell>(
            table.dequeueReusableCellWithIdentifier_forIndexPath(JVDeviceBindSwitchCell::kIdentifier, path));
        cell->setIsEnable(model->enabled());
        cell->setIsExistMultiControl(!model->multiControlId().empty());
        return cell;
    }
    if (model->isEmpty())
        return table.dequeueReusableCellWithIdentifier_forIndexPath(JVDeviceBindEmptyActionCell::kIdentifier, path);
    auto cell = std::dynamic_pointer_cast<JVDeviceBindListCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(JVDeviceBindListCell::kIdentifier, path));
    // The table must be given a cell for each row it asks for, so a row beyond the list gets an
    // unfilled cell instead of reading past the end.
    if (std::size_t(path.row()) < model->datas().size()) {
        cell->setListModel(model->datas()[std::size_t(path.row())]);
        cell->setAccessibilityIdentifier("device_bind_member_" + std::to_string(path.row()));
    }
    return cell;
}

std::optional<double> JVDeviceBindViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& path)
{
    if (path.section() == 1)
        return 75.0;
    return listViewModel()->isEmpty() ? 70.0 : 72.0;
}

std::optional<double> JVDeviceBindViewController::tableView_heightForFooterInSection(UITableView&, long section)
{
    // A grouped table treats a height of 0 as a request for its default spacing, so 0.01 is used
    // to close the gap. The section headers below do the same.
    return section == 0 ? 16.0 : 0.01;
}

std::shared_ptr<UIView> JVDeviceBindViewController::tableView_viewForFooterInSection(UITableView&, long section)
{
    if (section != 0)
        return nullptr;
    return std::make_shared<JVDeviceBindTableFootView>();
}

std::optional<double> JVDeviceBindViewController::tableView_heightForHeaderInSection(UITableView&, long)
{
    return 0.01;
}

std::optional<bool> JVDeviceBindViewController::tableView_canEditRowAtIndexPath(UITableView&, const NSIndexPath& path)
{
    auto model = listViewModel();
    // The add row and the on/off row cannot be deleted. These checks come first because the line
    // below indexes the rows; there the main device is ruled out, so the group keeps the device it
    // belongs to.
    if (path.section() != 0 || model->isEmpty() || std::size_t(path.row()) >= model->datas().size())
        return false;
    return !model->datas()[std::size_t(path.row())].isMainDev;
}

void JVDeviceBindViewController::tableView_commitEditingStyle_forRowAtIndexPath(UITableView&, UITableViewCellEditingStyle style,
    const NSIndexPath& path)
{
    if (style == UITableViewCellEditingStyle::Delete)
        handleTableViewDeleteWithIndexPath(path);
}

void JVDeviceBindViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    table.deselectRowAtIndexPath_animated(path, true);
    // Only the add row acts on a tap; member rows and the on/off row are just deselected.
    if (path.section() == 0 && listViewModel()->isEmpty())
        addDeviceAction();
}
