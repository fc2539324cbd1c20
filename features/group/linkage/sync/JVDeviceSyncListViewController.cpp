/*
 * Drives two table pages: one reads a device's sync links and shows them under their main device,
 * the other picks candidates and sends them to the cloud. In the first page m_linked decides the
 * table's whole shape, since section count, row counts, cell kind and heights all switch on
 * whether it is empty, so a change to it must be followed by a matching table update. An answer
 * refills m_linked and m_mainDevId, loadEnded redraws, and the add button then hands the main id
 * and the remaining room to the chooser. The chooser loads its candidates once, keeps the picks
 * both as row flags and as an ordered id list, and dismisses itself after the save. Service
 * callbacks take the HUD down first and then touch the page only if it still exists.
 */
#include "features/group/linkage/sync/JVDeviceSyncListViewController.h"

#include "features/group/linkage/sync/JVDeviceSyncDetailViewController.h"
#include "features/group/linkage/sync/JVDeviceSyncListCells.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVDeviceSyncListViewController);
JV_REGISTER_CLASS(JVDeviceSyncSelectListViewController);

namespace {

constexpr double kAddButtonHeight = 56;
// The smallest positive height: a header or footer that shows nothing.
constexpr double kNoHeight = 0.001;

} // namespace

// Builds a row from the home cache alone. An id the cache does not know still gives a row, with
// its devId set and the icon, name and room empty. The caller fills in parentId and the flags,
// which stay at their defaults here.
JVDeviceSyncListModel JVDeviceSyncListModel::fromDevice(const std::string& devId)
{
    JVDeviceSyncListModel model;
    model.devId = devId;
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (auto record = device ? device->deviceModel() : nullptr) {
        model.iconURL = record->iconUrl();
        model.deviceName = record->name();
        // A room is looked up by room id and home id together; if no such room is found, roomName
        // stays empty.
        if (auto room = JarvoSmartRoom::roomWithRoomId(record->roomId(), record->homeId()))
            if (auto roomModel = room->roomModel())
                model.roomName = roomModel->name();
    }
    return model;
}

// Made on first use and then kept, so loading and deleting go through the same service object.
std::shared_ptr<JVDeviceSyncService> JVDeviceSyncListViewController::syncService()
{
    if (!m_service)
        m_service = std::make_shared<JVDeviceSyncService>();
    return m_service;
}

void JVDeviceSyncListViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    // Until the first answer names the real main device, the page's own device stands in for it,
    // so the main id is set even if that load fails.
    m_mainDevId = m_devId;
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(jv_localized("menu_title_link")));
    view()->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    auto table = tableView();
    const double top = JV_NaviBarHeight();
    const double barHeight = JV_TabBarHeight();
    // The table takes what lies between the navigation bar and the bottom bar. With a screen 800
    // high, a top of 88 and a bottom bar of 83, it is 629 high and ends at 717.
    table->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top - barHeight));
    table->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->registerClass<JVDeviceSyncListCell>(JVDeviceSyncListCell::kIdentifier);
    table->registerClass<JVDeviceSyncListEmptyCell>(JVDeviceSyncListEmptyCell::kIdentifier);
    table->registerHeaderFooterClass<JVDeviceSyncListHeaderView>(JVDeviceSyncListHeaderView::kIdentifier);
    view()->addSubview(table);
    auto bar = std::make_shared<UIView>();
    // Placed by the table's lower edge, so the table's frame has to be set before this.
    bar->setFrame(CGRect::make(0, table->frame().maxY(), table->frame().size.width, barHeight));
    bar->setBackgroundColor(JVTheme::themedColor(&JVTheme::secondary_button_bg_color, 0xFFFFFF));
    view()->addSubview(bar);
    m_addButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_addButton->setTitle(jv_localized("add_link"), UIControlStateNormal);
    m_addButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    m_addButton->setTitleColor(JVTheme::themedColor(&JVTheme::secondary_button_font_color, 0x2374CC), UIControlStateNormal);
    m_addButton->setAccessibilityIdentifier("sync_add_link");
    m_addButton->setFrame(CGRect::make(0, 0, table->frame().size.width, kAddButtonHeight));
    // The page owns the button and the button owns its handler, so a strong capture would keep the
    // page alive for good.
    std::weak_ptr<JVDeviceSyncListViewController> weak = sharedFromThis<JVDeviceSyncListViewController>();
    m_addButton->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->addAction(); }, UIControlEventTouchUpInside);
    bar->addSubview(m_addButton);
}

void JVDeviceSyncListViewController::viewWillAppear(bool animated)
{
    JXBaseTableViewController::viewWillAppear(animated);
    loadLinks();
}

// Asks by the page's own device, not by m_mainDevId, so the question stays the same after an
// answer has changed the main id. It runs on each appearance and again after an answered delete.
void JVDeviceSyncListViewController::loadLinks()
{
    std::weak_ptr<JVDeviceSyncListViewController> weak = sharedFromThis<JVDeviceSyncListViewController>();
    // Only the first load covers the page; later ones refresh under it.
    if (m_needLoading)
        JXProgressUtils::showMessag("", nullptr);
    syncService()->queryDeviceSync(m_devId,
        [weak](const Value& records) {
            // Taken down before the page is looked up, so the HUD also goes when the page was
            // closed during the request.
            JXProgressUtils::hideHUDForView(nullptr, false);
            auto self = weak.lock();
            if (!self)
                return;
            // Cleared in the success path alone; a failed load must leave the earlier rows in
            // place.
            self->m_linked.clear();
            const auto& list = records.arrayValue();
            // The main device is the first record's, whichever device the page is for.
            self->m_mainDevId = list.empty() ? self->m_devId : list.front()["parentId"].stringValue();
            // The records hold the linked devices, and the main one is known just through
            // parentId. Records { devId B, parentId A } and { devId C, parentId A } give main A
            // and the rows B and C.
            for (const Value& record : list) {
                auto row = JVDeviceSyncListModel::fromDevice(record["devId"].stringValue());
                row.parentId = record["parentId"].stringValue();
                self->m_linked.push_back(row);
            }
            // Comes after the rows are filled, because it reads m_linked for scrolling and for the
            // reload.
            self->loadEnded();
        },
        [weak](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            JXProgressUtils::showError(error);
            // What the last good load showed stays; with none, the empty state.
            if (auto self = weak.lock())
                self->loadEnded();
        });
}

// Ends a load, good or failed. m_loaded lets the empty state appear, and m_needLoading goes off
// even after a failure, so later loads run without the HUD. Scrolling is off in the empty state,
// where one cell fills the table.
void JVDeviceSyncListViewController::loadEnded()
{
    m_loaded = true;
    m_needLoading = false;
    tableView()->setScrollEnabled(!m_linked.empty());
    tableView()->reloadData();
}

void JVDeviceSyncListViewController::addAction()
{
    // m_busy means a delete is under way; the number of links, and with it the room left, is not
    // settled until it answers.
    if (m_busy)
        return;
    if (m_linked.size() >= kLinkLimit) {
        JVAlertView::showSimpleAlertViewWithTitle(jv_localized("link_limit"), "", JVAlertViewStyle::Alert, jv_localized("jv_alert_confirm"));
        return;
    }
    auto chooser = std::make_shared<JVDeviceSyncSelectListViewController>();
    chooser->setMainDevId(m_mainDevId);
    // The check above has returned for three or more links, so this unsigned subtraction cannot
    // wrap. One linked device leaves room for two picks.
    chooser->setCanSelectCount(kLinkLimit - m_linked.size());
    // The chooser gets a navigation controller of its own, which carries its title and save item
    // and through which it later dismisses itself.
    presentViewController(JVNavigationController::initWithRootViewController(chooser), true);
}

// With no links there is a single section: no row before the first load has ended, so the empty
// picture does not flash up, and one row for the empty cell afterwards. With links, section 0 is
// the main device and section 1 the linked ones.
long JVDeviceSyncListViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    if (m_linked.empty())
        return m_loaded ? 1 : 0;
    return section == 0 ? 1 : long(m_linked.size());
}

std::shared_ptr<UITableViewCell> JVDeviceSyncListViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    // Must test the same condition as the row count, since the one row of an empty list is the
    // empty cell and not a device.
    if (m_linked.empty()) {
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(JVDeviceSyncListEmptyCell::kIdentifier, path);
        cell->setAccessibilityIdentifier("sync_empty");
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(JVDeviceSyncListCell::kIdentifier, path);
    auto row = std::dynamic_pointer_cast<JVDeviceSyncListCell>(cell);
    if (path.section() == 0) {
        // The main device has no entry in m_linked; its row is built anew from the cache each time
        // the cell is asked for.
        auto main = JVDeviceSyncListModel::fromDevice(m_mainDevId);
        main.isMainDevice = true;
        if (row)
            row->setListModel(main);
        cell->setAccessibilityIdentifier("sync_main");
    } else if (std::size_t(path.row()) < m_linked.size()) {
        if (row)
            row->setListModel(m_linked[std::size_t(path.row())]);
        cell->setAccessibilityIdentifier("sync_linked_" + std::to_string(path.row()));
    }
    return cell;
}

std::optional<double> JVDeviceSyncListViewController::tableView_heightForRowAtIndexPath(UITableView& table, const NSIndexPath&)
{
    // The empty cell is as high as the table itself, which is what makes it fill the page.
    return m_linked.empty() ? table.bounds().size.height : 72.0;
}

std::optional<double> JVDeviceSyncListViewController::tableView_heightForHeaderInSection(UITableView&, long)
{
    return m_linked.empty() ? kNoHeight : 44.0;
}

std::optional<double> JVDeviceSyncListViewController::tableView_heightForFooterInSection(UITableView&, long)
{
    return kNoHeight;
}

std::shared_ptr<UIView> JVDeviceSyncListViewController::tableView_viewForHeaderInSection(UITableView& table, long section)
{
    // Goes with the near-zero header height given for an empty list; the two have to change
    // together.
    if (m_linked.empty())
        return nullptr;
    // A missing view or one of another class turns into null here, and the section then has no
    // custom header.
    auto header = std::dynamic_pointer_cast<JVDeviceSyncListHeaderView>(
        table.dequeueReusableHeaderFooterViewWithIdentifier(JVDeviceSyncListHeaderView::kIdentifier));
    if (header)
        header->setHeaderTitle(jv_localized(section == 0 ? "dev_main" : "dev_link"));
    return header;
}

std::optional<bool> JVDeviceSyncListViewController::tableView_canEditRowAtIndexPath(UITableView&, const NSIndexPath& path)
{
    // Swiping is for linked rows. The main device in section 0 and the empty cell cannot be
    // removed.
    return !m_linked.empty() && path.section() == 1;
}

void JVDeviceSyncListViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    // Done before the checks, so a tap on the main row or the empty cell does not leave it
    // selected either.
    table.deselectRowAtIndexPath_animated(path, true);
    // Besides the rows that open nothing, this keeps the index inside m_linked before it is used
    // below.
    if (m_linked.empty() || path.section() != 1 || std::size_t(path.row()) >= m_linked.size())
        return;
    auto detail = std::make_shared<JVDeviceSyncDetailViewController>();
    detail->setDevices(m_mainDevId, m_linked[std::size_t(path.row())].devId);
    if (auto nav = navigationController())
        nav->pushViewController(detail, true);
}

// Unlinks one device in the cloud. The row stays until the answer: a confirmed removal drops it
// and reads the list again, an answer of false just reads the list again, and an error changes no
// row and frees the page for another try.
void JVDeviceSyncListViewController::tableView_commitEditingStyle_forRowAtIndexPath(UITableView&, UITableViewCellEditingStyle style,
    const NSIndexPath& path)
{
    if (style != UITableViewCellEditingStyle::Delete || path.section() != 1 || std::size_t(path.row()) >= m_linked.size() || m_busy)
        return;
    m_busy = true;
    // Copied because a reload may replace m_linked before the answer comes; the id still finds the
    // right row then, while an index might not.
    std::string devId = m_linked[std::size_t(path.row())].devId;
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVDeviceSyncListViewController> weak = sharedFromThis<JVDeviceSyncListViewController>();
    syncService()->delDeviceSync({ devId },
        [weak, devId](bool removed) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            if (auto self = weak.lock()) {
                // Both callbacks must clear this flag, or adding and deleting would stay blocked
                // while the page lives.
                self->m_busy = false;
                if (removed)
                    self->dropLinkedRow(devId);
                self->loadLinks();
            }
        },
        [weak](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            JXProgressUtils::showError(error);
            if (auto self = weak.lock())
                self->m_busy = false;
        });
}

// The row goes at once, before the list is read again; the last one gone
// leaves the empty state, main row and all.
void JVDeviceSyncListViewController::dropLinkedRow(const std::string& devId)
{
    auto at = std::find_if(m_linked.begin(), m_linked.end(), [&](const auto& row) { return row.devId == devId; });
    // A load that ended during the delete may already have taken the device out of the list.
    if (at == m_linked.end())
        return;
    // Worked out before the erase, which invalidates the iterator. With rows B, C and D, dropping
    // C gives row 1.
    const long row = long(at - m_linked.begin());
    m_linked.erase(at);
    // Losing the last link takes the table from two sections to one and brings in the empty cell,
    // which the deletion of a single row cannot express, so the table is reloaded.
    if (m_linked.empty()) {
        tableView()->setScrollEnabled(false);
        tableView()->reloadData();
        return;
    }
    // The model is already shorter at this point, as the table expects: its row count after the
    // animation must equal the old count less the deleted row.
    tableView()->deleteRowsAtIndexPaths_withRowAnimation({ NSIndexPath::indexPathForRow_inSection(row, 1) },
        UITableViewRowAnimation::Left);
}

// Sets the page up and asks for the candidates once. The main device id must be set before the
// view loads, because the request goes out from here.
void JVDeviceSyncSelectListViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(jv_localized("choose_link")));
    // Kept in a member and not yet shown; it enters the bar when the load ends with something to
    // choose.
    m_saveItem = JVNavigationBarItem::itemWithTitle(jv_localized("save"));
    m_saveItem->setAccessibilityIdentifier("sync_choose_save");
    m_saveItem->setTargetAction(sharedFromThis<JVDeviceSyncSelectListViewController>(), &JVDeviceSyncSelectListViewController::saveAction);
    auto table = tableView();
    const double top = JV_NaviBarHeight();
    table->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    table->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    table->registerCellFactory(JVDeviceSyncSelectListCell::kIdentifier, [] { return std::make_shared<JVDeviceSyncSelectListCell>(); });
    view()->addSubview(table);
    m_service = std::make_shared<JVDeviceSyncService>();
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVDeviceSyncSelectListViewController> weak = sharedFromThis<JVDeviceSyncSelectListViewController>();
    // The common end of both outcomes. A failed load leaves m_items empty and so looks like a
    // cloud that offers nothing: table hidden and no save item.
    auto done = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_loaded = true;
        self->tableView()->setHidden(self->m_items.empty());
        setJv_topBarRightItem(*self, self->m_items.empty() ? nullptr : self->m_saveItem);
        self->tableView()->reloadData();
    };
    m_service->getDeviceSyncList(m_mainDevId,
        [weak, done](const Value& records) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            if (auto self = weak.lock())
                for (const Value& record : records.arrayValue()) {
                    auto row = JVDeviceSyncListModel::fromDevice(record["devId"].stringValue());
                    row.parentId = record["parentId"].stringValue();
                    // Marks a device that is already linked elsewhere; its row is shown but taps
                    // on it have no effect.
                    row.isRelate = record["isRelate"].boolValue();
                    self->m_items.push_back(row);
                }
            // Runs after the rows are in, since it decides by m_items whether the table and the
            // save item show.
            done();
        },
        [done](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            JXProgressUtils::showError(error);
            done();
        });
}

std::optional<std::string> JVDeviceSyncSelectListViewController::titleForEmptyView()
{
    return jv_localized("link_device_empty");
}

std::shared_ptr<UITableViewCell> JVDeviceSyncSelectListViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(JVDeviceSyncSelectListCell::kIdentifier, path);
    auto row = std::dynamic_pointer_cast<JVDeviceSyncSelectListCell>(cell);
    if (!row || std::size_t(path.row()) >= m_items.size())
        return cell;
    row->setSelectListModel(m_items[std::size_t(path.row())]);
    row->setAccessibilityIdentifier("sync_choose_" + std::to_string(path.row()));
    return row;
}

// Toggles a pick and keeps isSelected and m_picked in step. With room for two, tapping B and C
// gives [B, C], and D then brings the limit alert. Tapping B again leaves [C], after which D fits
// and gives [C, D].
void JVDeviceSyncSelectListViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    table.deselectRowAtIndexPath_animated(path, true);
    // Picks are frozen during a save, so the marks on screen agree with the ids that were sent.
    if (std::size_t(path.row()) >= m_items.size() || m_saving)
        return;
    // A reference, not a copy, so that the flag set below lands in m_items, from which the reload
    // draws the mark.
    auto& item = m_items[std::size_t(path.row())];
    if (item.isRelate)
        return;
    if (item.isSelected) {
        item.isSelected = false;
        std::erase(m_picked, item.devId);
    } else if (m_picked.size() < m_canSelectCount) {
        item.isSelected = true;
        m_picked.push_back(item.devId);
    } else {
        JVAlertView::showSimpleAlertViewWithTitle(jv_localized("link_limit"), "", JVAlertViewStyle::Alert, jv_localized("jv_alert_confirm"));
        return;
    }
    table.reloadData();
}

void JVDeviceSyncSelectListViewController::saveAction(JVNavigationBarItem&)
{
    // Checked first, so a second tap during a save neither sends the picks again nor raises an
    // alert.
    if (m_saving)
        return;
    if (m_picked.empty()) {
        JVAlertView::showSimpleAlertViewWithTitle(jv_localized("group_add_no_devices_selected"), "", JVAlertViewStyle::Alert,
            jv_localized("jv_alert_confirm"));
        return;
    }
    m_saving = true;
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVDeviceSyncSelectListViewController> weak = sharedFromThis<JVDeviceSyncSelectListViewController>();
    m_service->saveDeviceSync(m_mainDevId, m_picked,
        [weak](bool) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            if (auto self = weak.lock()) {
                self->m_saving = false;
                // The page was presented inside its navigation controller, so the dismissal goes
                // through that and closes both.
                if (auto nav = self->navigationController())
                    nav->dismissViewControllerAnimated(true);
            }
        },
        [weak](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            JXProgressUtils::showError(error);
            // The picks stay for another try.
            if (auto self = weak.lock())
                self->m_saving = false;
        });
}
