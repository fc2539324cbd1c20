#include "features/group/linkage/sync/JVDeviceSyncListViewController.h"

#include "features/group/linkage/sync/JVDeviceSyncDetailViewController.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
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

constexpr const char* kRow = "JVDeviceSyncListCell";
constexpr const char* kEmpty = "JVDeviceSyncListEmptyCell";
constexpr double kAddBarHeight = 56;

std::shared_ptr<UITableViewCell> rowCell()
{
    return std::make_shared<UITableViewCell>(UITableViewCellStyle::Subtitle, kRow);
}

void fill(UITableViewCell& cell, const JVDeviceSyncListModel& model)
{
    cell.textLabel()->setText(model.deviceName);
    cell.textLabel()->setFont(UIFont::systemFontOfSize(16));
    cell.textLabel()->setTextColor(UIColor::colorWithHex(0x22242C));
    cell.detailTextLabel()->setText(model.roomName);
    cell.detailTextLabel()->setFont(UIFont::systemFontOfSize(13));
    cell.detailTextLabel()->setTextColor(UIColor::colorWithHex(0xA2A3AA));
    jv_setImageWithURL(cell.imageView(), model.iconURL, UIImage::imageNamed("JVSmartHouse.bundle/jv_home_device_empty"));
}


constexpr int kEmptyPictureTag = 7301;
constexpr int kEmptyTextTag = 7302;

// The empty list: the picture, 30 below it the tip, the pair centred in
// the row; both narrower than the row in proportion to the screen.
void layOutEmptyCell(UITableViewCell& cell, double width, double height)
{
    auto picture = std::dynamic_pointer_cast<UIImageView>(cell.contentView()->viewWithTag(kEmptyPictureTag));
    auto tip = std::dynamic_pointer_cast<UILabel>(cell.contentView()->viewWithTag(kEmptyTextTag));
    if (!picture) {
        picture = std::make_shared<UIImageView>(UIImage::imageNamed("JVDeviceSyncModule.bundle/jv_device_sync_empty"));
        picture->setTag(kEmptyPictureTag);
        cell.contentView()->addSubview(picture);
        tip = std::make_shared<UILabel>();
        tip->setTag(kEmptyTextTag);
        tip->setText(jv_localized("link_empty_tip"));
        tip->setFont(UIFont::systemFontOfSize(14));
        tip->setTextAlignment(NSTextAlignment::Center);
        tip->setTextColor(UIColor::colorWithHex(0xA2A3AA));
        tip->setNumberOfLines(0);
        cell.contentView()->addSubview(tip);
    }
    const double screen = JV_ScreenWidth();
    const double pictureInset = std::floor(screen / 375 * 70), tipInset = std::floor(screen / 375 * 38);
    const double pictureWidth = std::max(0.0, width - 2 * pictureInset);
    const CGSize size = picture->image() ? picture->image()->size() : CGSize {};
    const double pictureHeight = size.width > 0 ? pictureWidth * size.height / size.width : 0;
    const double tipWidth = std::max(0.0, width - 2 * tipInset);
    const double tipHeight = tip->sizeThatFits({ tipWidth, 1e6 }).height;
    const double top = std::max(0.0, (height - pictureHeight - 30 - tipHeight) / 2);
    picture->setFrame({ pictureInset, top, pictureWidth, pictureHeight });
    tip->setFrame({ tipInset, top + pictureHeight + 30, tipWidth, tipHeight });
}

} // namespace

JVDeviceSyncListModel JVDeviceSyncListModel::fromDevice(const std::string& devId)
{
    JVDeviceSyncListModel model;
    model.devId = devId;
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (auto record = device ? device->deviceModel() : nullptr) {
        model.iconURL = record->iconUrl();
        model.deviceName = record->name();
        if (auto room = JarvoSmartRoom::roomWithRoomId(record->roomId(), record->homeId()))
            if (auto roomModel = room->roomModel())
                model.roomName = roomModel->name();
    }
    return model;
}

std::shared_ptr<JVDeviceSyncService> JVDeviceSyncListViewController::syncService()
{
    if (!m_service)
        m_service = std::make_shared<JVDeviceSyncService>();
    return m_service;
}

void JVDeviceSyncListViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    m_mainDevId = m_devId;
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(jv_localized("menu_title_link")));
    view()->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    auto table = tableView();
    const double top = JV_NaviBarHeight();
    table->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top - kAddBarHeight));
    table->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    table->registerCellFactory(kRow, rowCell);
    table->registerCellFactory(kEmpty, [] { return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kEmpty); });
    view()->addSubview(table);
    m_addButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_addButton->setTitle(jv_localized("add_link"), UIControlStateNormal);
    m_addButton->setTitleColor(UIColor::colorWithHex(0x2374CC), UIControlStateNormal);
    m_addButton->setBackgroundColor(UIColor::whiteColor());
    m_addButton->setAccessibilityIdentifier("sync_add_link");
    m_addButton->setFrame(CGRect::make(0, JV_ScreenHeight() - kAddBarHeight, JV_ScreenWidth(), kAddBarHeight));
    std::weak_ptr<JVDeviceSyncListViewController> weak = sharedFromThis<JVDeviceSyncListViewController>();
    m_addButton->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->addAction(); }, UIControlEventTouchUpInside);
    view()->addSubview(m_addButton);
}

void JVDeviceSyncListViewController::viewWillAppear(bool animated)
{
    JXBaseTableViewController::viewWillAppear(animated);
    loadLinks();
}

void JVDeviceSyncListViewController::loadLinks()
{
    std::weak_ptr<JVDeviceSyncListViewController> weak = sharedFromThis<JVDeviceSyncListViewController>();
    JXProgressUtils::showMessag("", nullptr);
    syncService()->queryDeviceSync(m_devId,
        [weak](const Value& records) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            auto self = weak.lock();
            if (!self)
                return;
            self->m_linked.clear();
            const auto& list = records.arrayValue();
            // The main device is the first record's, whichever device the page is for.
            self->m_mainDevId = list.empty() ? self->m_devId : list.front()["parentId"].stringValue();
            for (const Value& record : list) {
                auto row = JVDeviceSyncListModel::fromDevice(record["devId"].stringValue());
                row.parentId = record["parentId"].stringValue();
                self->m_linked.push_back(row);
            }
            self->m_loaded = true;
            self->tableView()->reloadData();
        },
        [](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            JXProgressUtils::showError(error);
        });
}

void JVDeviceSyncListViewController::addAction()
{
    if (m_busy)
        return;
    if (m_linked.size() >= kLinkLimit) {
        JVAlertView::showSimpleAlertViewWithTitle(jv_localized("link_limit"), "", JVAlertViewStyle::Alert, jv_localized("jv_alert_confirm"));
        return;
    }
    auto chooser = std::make_shared<JVDeviceSyncSelectListViewController>();
    chooser->setMainDevId(m_mainDevId);
    chooser->setCanSelectCount(kLinkLimit - m_linked.size());
    presentViewController(JVNavigationController::initWithRootViewController(chooser), true);
}

long JVDeviceSyncListViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    if (m_linked.empty())
        return m_loaded ? 1 : 0;
    return section == 0 ? 1 : long(m_linked.size());
}

std::shared_ptr<UITableViewCell> JVDeviceSyncListViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    if (m_linked.empty()) {
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(kEmpty, path);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        cell->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
        layOutEmptyCell(*cell, table.bounds().size.width, tableView_heightForRowAtIndexPath(table, path).value_or(0));
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(kRow, path);
    if (path.section() == 0) {
        auto main = JVDeviceSyncListModel::fromDevice(m_mainDevId);
        main.isMainDevice = true;
        fill(*cell, main);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        cell->setAccessoryType(UITableViewCellAccessoryType::None);
        cell->setAccessibilityIdentifier("sync_main");
    } else if (std::size_t(path.row()) < m_linked.size()) {
        fill(*cell, m_linked[std::size_t(path.row())]);
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        cell->setAccessibilityIdentifier("sync_linked_" + std::to_string(path.row()));
    }
    return cell;
}

std::optional<double> JVDeviceSyncListViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return m_linked.empty() ? JV_ScreenHeight() - JV_NaviBarHeight() - kAddBarHeight : 72.0;
}

std::optional<std::string> JVDeviceSyncListViewController::tableView_titleForHeaderInSection(UITableView&, long section)
{
    if (m_linked.empty())
        return std::nullopt;
    return jv_localized(section == 0 ? "dev_main" : "dev_link");
}

std::optional<bool> JVDeviceSyncListViewController::tableView_canEditRowAtIndexPath(UITableView&, const NSIndexPath& path)
{
    return !m_linked.empty() && path.section() == 1;
}

void JVDeviceSyncListViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    table.deselectRowAtIndexPath_animated(path, true);
    if (m_linked.empty() || path.section() != 1 || std::size_t(path.row()) >= m_linked.size())
        return;
    auto detail = std::make_shared<JVDeviceSyncDetailViewController>();
    detail->setDevices(m_mainDevId, m_linked[std::size_t(path.row())].devId);
    if (auto nav = navigationController())
        nav->pushViewController(detail, true);
}

void JVDeviceSyncListViewController::tableView_commitEditingStyle_forRowAtIndexPath(UITableView&, UITableViewCellEditingStyle style,
    const NSIndexPath& path)
{
    if (style != UITableViewCellEditingStyle::Delete || path.section() != 1 || std::size_t(path.row()) >= m_linked.size() || m_busy)
        return;
    m_busy = true;
    std::string devId = m_linked[std::size_t(path.row())].devId;
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVDeviceSyncListViewController> weak = sharedFromThis<JVDeviceSyncListViewController>();
    syncService()->delDeviceSync({ devId },
        [weak](bool) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            if (auto self = weak.lock()) {
                self->m_busy = false;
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

void JVDeviceSyncSelectListViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(jv_localized("choose_link")));
    m_saveItem = JVNavigationBarItem::itemWithTitle(jv_localized("save"));
    m_saveItem->setAccessibilityIdentifier("sync_choose_save");
    m_saveItem->setTargetAction(sharedFromThis<JVDeviceSyncSelectListViewController>(), &JVDeviceSyncSelectListViewController::saveAction);
    auto table = tableView();
    const double top = JV_NaviBarHeight();
    table->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    table->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    table->registerCellFactory(kRow, rowCell);
    view()->addSubview(table);
    m_service = std::make_shared<JVDeviceSyncService>();
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVDeviceSyncSelectListViewController> weak = sharedFromThis<JVDeviceSyncSelectListViewController>();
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
                    row.isRelate = record["isRelate"].boolValue();
                    self->m_items.push_back(row);
                }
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
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(kRow, path);
    if (std::size_t(path.row()) >= m_items.size())
        return cell;
    const auto& item = m_items[std::size_t(path.row())];
    fill(*cell, item);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setAccessibilityIdentifier("sync_choose_" + std::to_string(path.row()));
    auto mark = std::make_shared<UIImageView>();
    mark->setFrame(CGRect::make(0, 0, 22, 22));
    const char* image = item.isRelate ? "jv_device_sync_disable" : item.isSelected ? "jv_device_sync_select" : "jv_device_sync_normal";
    mark->setImage(UIImage::imageNamed(std::string("JVDeviceSyncModule.bundle/") + image));
    cell->setAccessoryView(mark);
    return cell;
}

void JVDeviceSyncSelectListViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    table.deselectRowAtIndexPath_animated(path, true);
    if (std::size_t(path.row()) >= m_items.size() || m_saving)
        return;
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
