#include "features/pairing/discovery/JVNearbyDeviceAddViewController.h"

#include <algorithm>
#include <cmath>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/discovery/JVNearbyDeviceAddCells.h"
#include "features/panel/JVPanelProtocol.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVNearbyDeviceAddViewController);
JV_INSTANCE_VARIABLES(JVNearbyDeviceAddViewController, m_list, m_done)


void JVNearbyDeviceAddViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    hideProgressView();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("home_add_device")));
    double width = view()->bounds().size.width;
    double height = view()->bounds().size.height;
    double scale = width / 375;
    double top = JV_NaviBarHeight() + 14 * scale;
    double cardWidth = width - 28 * scale;
    m_list = std::make_shared<UITableView>(CGRect::make(14 * scale, top, cardWidth, height - top - 20 * scale), UITableViewStyle::Plain);
    m_list->setBackgroundColor(UIColor::whiteColor());
    m_list->layer()->setCornerRadius(16 * scale);
    m_list->setClipsToBounds(true);
    m_list->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // A blank head of 30 on the 375-point design above the first device.
    m_list->setTableHeaderView(std::make_shared<UIView>(CGRect::make(0, 0, cardWidth, width * 30 / 375)));
    m_list->setDataSource(weakFromThis<JVNearbyDeviceAddViewController>());
    m_list->setDelegate(weakFromThis<JVNearbyDeviceAddViewController>());
    // The card's foot: the rows fade out under the done button, white from
    // 40 % of its height down; the last row scrolls clear of it.
    double footerHeight = cardWidth * 134 / 345;
    m_footer = std::make_shared<UIView>(CGRect::make(m_list->frame().minX(), m_list->frame().maxY() - footerHeight, cardWidth,
        footerHeight));
    m_footer->setAccessibilityIdentifier("nearby_add_footer");
    auto fade = CAGradientLayer::layer();
    fade->setFrame(m_footer->bounds());
    fade->setColors({ UIColor::colorWithWhite(1, 0), UIColor::whiteColor(), UIColor::whiteColor() });
    fade->setLocations({ 0, 0.4, 1 });
    fade->setStartPoint(CGPoint { 0.5, 0 });
    fade->setEndPoint(CGPoint { 0.5, 1 });
    m_footer->layer()->addSublayer(fade);
    // Its top is clear: rounding it all keeps only the card's bottom corners.
    m_footer->layer()->setCornerRadius(16 * scale);
    m_footer->setClipsToBounds(true);
    m_list->setContentInset(UIEdgeInsetsMake(0, 0, footerHeight, 0));
    m_done = UIButton::buttonWithType(UIButtonType::Custom);
    auto theme = JVTheme::theme();
    m_done->setBackgroundColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    m_done->setTitle(jv_localized("action_done"), UIControlStateNormal);
    m_done->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_done->setAccessibilityIdentifier("nearby_add_done");
    double doneWidth = cardWidth * 293 / 345;
    double doneHeight = doneWidth * 54 / 293;
    m_done->setFrame(CGRect::make((cardWidth - doneWidth) / 2, (footerHeight - doneHeight) / 2, doneWidth, doneHeight));
    m_done->layer()->setCornerRadius(doneHeight / 2);
    auto weak = weakFromThis<JVNearbyDeviceAddViewController>();
    m_done->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->doneButtonAction();
    }, UIControlEventTouchUpInside);
    m_footer->addSubview(m_done);
    view()->addSubview(m_list);
    view()->addSubview(m_footer);
    reloadList();
}

void JVNearbyDeviceAddViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    setJv_topBarPopGestureType(*this, 0);
}

double JVNearbyDeviceAddViewController::roomButtonWidth(const std::string& name, double lineWidth)
{
    return JVNearbyDeviceAddRoomCell::roomButtonWidth(name, lineWidth);
}

void JVNearbyDeviceAddViewController::reloadList()
{
    m_list->reloadData();
    // Rows are tapped as soon as they show: place them now.
    m_list->layoutIfNeeded();
}

std::string JVNearbyDeviceAddViewController::shownName(const JVActivatorDeviceModel& entry) const
{
    std::string devId = entry.devId();
    if (auto it = m_names.find(devId); it != m_names.end())
        return it->second;
    return entry.deviceModel && !entry.deviceModel->name().empty() ? entry.deviceModel->name() : entry.name;
}

const JVActivatorDeviceModelPtr* JVNearbyDeviceAddViewController::entryAt(long section) const
{
    long added = long(m_selected.size());
    if (section >= 0 && section < added)
        return &m_selected[std::size_t(section)];
    if (section > added && section <= added + long(m_unselected.size()))
        return &m_unselected[std::size_t(section - added - 1)];
    return nullptr;
}

long JVNearbyDeviceAddViewController::numberOfSectionsInTableView(UITableView&)
{
    return long(m_selected.size() + m_unselected.size() + 1);
}

long JVNearbyDeviceAddViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return m_rooms.empty() ? 1 : 2;
}

std::shared_ptr<UITableViewCell> JVNearbyDeviceAddViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    long section = indexPath.section(), added = long(m_selected.size());
    auto blank = [&] {
        auto cell = tableView.dequeueReusableCellWithIdentifier("UITableViewCell");
        if (!cell)
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "UITableViewCell");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        return cell;
    };
    if (section == added) {
        if (indexPath.row() == 0 && !m_unselected.empty())
            return jv_nearbyAddCell<JVNearbyDeviceAddSeperatorCell>(tableView);
        return blank();
    }
    const auto* entry = entryAt(section);
    if (!entry || !*entry)
        return blank();
    bool isAdded = section < added;
    bool refused = isAdded && (*entry)->isRefused();
    if (indexPath.row() == 0) {
        if (refused) {
            auto cell = jv_nearbyAddCell<JVNearbyDeviceAddErrorCell>(tableView);
            cell->setDeviceModel_error(*entry);
            return cell;
        }
        auto cell = jv_nearbyAddCell<JVNearbyDeviceAddInfoCell>(tableView);
        cell->setDeviceModel(*entry, shownName(**entry));
        cell->setAlreadyAdded(isAdded);
        cell->setDelegate(std::static_pointer_cast<JVNearbyDeviceAddInfoCellDelegate>(
            std::static_pointer_cast<JVNearbyDeviceAddViewController>(shared_from_this())));
        // The whole row of a device not added adds it.
        if (!isAdded)
            cell->setAccessibilityLabel(shownName(**entry));
        return cell;
    }
    if (!isAdded || refused)
        return blank();
    auto cell = jv_nearbyAddCell<JVNearbyDeviceAddRoomCell>(tableView);
    std::string devId = (*entry)->devId();
    cell->setDevice(devId);
    cell->setRoomArray(m_rooms);
    std::shared_ptr<JarvoSmartRoomModel> chosen;
    for (const auto& room : m_rooms)
        if (room && room->roomId() == selectedRoom(devId))
            chosen = room;
    // A choice survives the cell's reuse.
    cell->showSelectRoom(chosen);
    cell->setDelegate(std::static_pointer_cast<JVNearbyDeviceAddRoomCellDelegate>(
        std::static_pointer_cast<JVNearbyDeviceAddViewController>(shared_from_this())));
    return cell;
}

std::optional<double> JVNearbyDeviceAddViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    long section = indexPath.section(), added = long(m_selected.size());
    if (section == added)
        return m_unselected.empty() ? 0.0 : JVNearbyDeviceAddSeperatorCell::cellHeight();
    const auto* entry = entryAt(section);
    if (!entry || !*entry)
        return 0.0;
    bool isAdded = section < added;
    bool refused = isAdded && (*entry)->isRefused();
    if (indexPath.row() == 0)
        return refused ? JVNearbyDeviceAddErrorCell::cellHeight(**entry) : JVNearbyDeviceAddInfoCell::cellHeight();
    if (!isAdded || refused)
        return 0.0;
    return JVNearbyDeviceAddRoomCell::cellHeightWithRoomArr(m_rooms);
}

void JVNearbyDeviceAddViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
    long first = long(m_selected.size()) + 1;
    if (indexPath.row() == 0 && indexPath.section() >= first && indexPath.section() < first + long(m_unselected.size()))
        addUnselectedDevice(std::size_t(indexPath.section() - first));
}

void JVNearbyDeviceAddViewController::infoCell_didChangeName(JVNearbyDeviceAddInfoCell& cell, const std::string& name)
{
    if (cell.deviceModel())
        renameDevice(cell.deviceModel()->devId(), name);
}

void JVNearbyDeviceAddViewController::roomCell_didSelectRoom(JVNearbyDeviceAddRoomCell& cell,
    const std::shared_ptr<JarvoSmartRoomModel>& room)
{
    selectRoom(cell.device(), room ? room->roomId() : 0);
}

void JVNearbyDeviceAddViewController::setSelectDeviceArray(JVActivatorDeviceModels entries)
{
    m_selected = std::move(entries);
    if (m_list)
        reloadList();
}

void JVNearbyDeviceAddViewController::setUnselectDeviceArray(JVActivatorDeviceModels entries)
{
    m_unselected = std::move(entries);
    if (m_list)
        reloadList();
}

void JVNearbyDeviceAddViewController::addUnselectedDevice(std::size_t index)
{
    if (index >= m_unselected.size())
        return;
    m_selected.push_back(m_unselected[index]);
    m_unselected.erase(m_unselected.begin() + std::ptrdiff_t(index));
    if (m_list)
        reloadList();
}

void JVNearbyDeviceAddViewController::renameDevice(const std::string& devId, const std::string& name)
{
    if (!devId.empty())
        m_names[devId] = name;
}

void JVNearbyDeviceAddViewController::selectRoom(const std::string& devId, std::int64_t roomId)
{
    if (devId.empty())
        return;
    if (roomId == 0)
        m_roomChoice.erase(devId);
    else
        m_roomChoice[devId] = roomId;
}

std::int64_t JVNearbyDeviceAddViewController::selectedRoom(const std::string& devId) const
{
    auto it = m_roomChoice.find(devId);
    return it == m_roomChoice.end() ? 0 : it->second;
}

void JVNearbyDeviceAddViewController::doneButtonAction()
{
    if (m_selected.empty() || m_finishing)
        return;
    showProgressView();
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    if (homeId <= 0) {
        hideProgressView();
        return;
    }
    m_finishing = true;
    m_failures.clear();
    // A device just bound may not be in the home cache yet: fetch those first.
    std::vector<std::string> missing;
    for (const auto& entry : m_selected)
        if (!entry->devId().empty() && !entry->isRefused() && !JarvoSmartDevice::deviceWithDeviceId(entry->devId()))
            missing.push_back(entry->devId());
    if (missing.empty()) {
        sendChanges(homeId);
        return;
    }
    auto weak = weakFromThis<JVNearbyDeviceAddViewController>();
    auto left = std::make_shared<std::size_t>(missing.size());
    for (const auto& devId : missing) {
        auto arrived = [weak, left, homeId] {
            if (--*left > 0)
                return;
            if (auto self = weak.lock())
                self->sendChanges(homeId);
        };
        JarvoSmartDevice::syncDeviceInfoWithDevId(devId, homeId, arrived, [arrived](const NSError&) { arrived(); });
    }
}

void JVNearbyDeviceAddViewController::sendChanges(std::int64_t homeId)
{
    auto weak = weakFromThis<JVNearbyDeviceAddViewController>();
    auto ended = [weak](std::optional<NSError> error) {
        if (auto self = weak.lock())
            self->callEnded(error);
    };
    // Every call starts before any answer is read: they run together.
    std::vector<std::function<void()>> calls;
    for (const auto& [devId, name] : m_names) {
        auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
        if (!device)
            continue;
        calls.push_back([device, name, ended] {
            device->updateName(name, [device, ended] { ended(std::nullopt); },
                [device, ended](const NSError& e) { ended(e); });
        });
    }
    for (const auto& [devId, roomId] : m_roomChoice) {
        auto room = JarvoSmartRoom::roomWithRoomId(roomId, homeId);
        if (!room)
            continue;
        std::string id = devId;
        calls.push_back([room, id, ended] {
            room->addDeviceWithDeviceId(id, [room, ended] { ended(std::nullopt); },
                [room, ended](const NSError& e) { ended(e); });
        });
    }
    m_running = calls.size();
    for (auto& call : calls)
        call();
    if (m_running == 0)
        addDeviceFinish();
}

void JVNearbyDeviceAddViewController::callEnded(const std::optional<NSError>& error)
{
    if (error)
        m_failures.push_back(*error);
    if (m_running > 0 && --m_running == 0)
        addDeviceFinish();
}

std::shared_ptr<UIViewController> JVNearbyDeviceAddViewController::gatewayPanel() const
{
    auto nav = navigationController();
    if (!nav)
        return nullptr;
    std::shared_ptr<UIViewController> panel;
    bool radar = false;
    for (const auto& page : nav->viewControllers()) {
        if (!page)
            continue;
        radar = radar || page->isKindOfClass("JVActivatorSubDeviceRadarVC");
        if (!panel && page->isKindOfClass("JVRCTPanelViewController"))
            panel = page;
    }
    return radar ? panel : nullptr;
}

void JVNearbyDeviceAddViewController::addDeviceFinish()
{
    auto self = sharedFromThis<JVNearbyDeviceAddViewController>();
    DispatchQueue::main()->async([self] {
        self->hideProgressView();
        auto nav = self->navigationController();
        bool refused = false;
        for (const auto& entry : self->m_selected)
            refused = refused || entry->isRefused();
        if (self->m_backSearchList) {
            if (nav)
                nav->popViewControllerAnimated(true);
        } else if (auto panel = self->gatewayPanel()) {
            // Sub-devices searched from a gateway's panel: back there, and the
            // panel lists them itself.
            nav->popToViewController(panel, true);
            if (!self->m_failures.empty())
                JXProgressUtils::showError(self->m_failures.front());
            return;
        } else if (self->m_selected.size() == 1) {
            if (nav)
                nav->popToRootViewControllerAnimated(false);
            const auto& entry = self->m_selected.front();
            bool boundElsewhere = entry->deviceModel
                && entry->deviceModel->originJson()["errorCode"].stringValue() == "DEVICE_ALREADY_BIND";
            if (!boundElsewhere && !entry->isRefused() && !entry->devId().empty()) {
                auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(entry->devId());
                if (auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>(); panels && device)
                    panels->gotoPanelViewControllerWithDevice(device, nullptr, Value(), Value());
                else
                    JVModule::routeService()->openRoute("panel", Value::dict({ { "devId", entry->devId() } }));
            }
        } else if (nav) {
            nav->popToRootViewControllerAnimated(true);
        }
        if (!self->m_failures.empty()) {
            // What did not reach the cloud is said, not covered by a success.
            JXProgressUtils::showError(self->m_failures.front());
            return;
        }
        if (self->m_selected.size() == 1 && refused)
            return;
        JVProgressHUD::showSuccessMessage(jv_localized("jv_ez_status_success"), nullptr, [] {});
    });
}

void JVNearbyDeviceAddViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    auto nav = navigationController();
    if (!nav)
        return;
    if (auto panel = gatewayPanel()) {
        nav->popToViewController(panel, true);
        return;
    }
    if (m_backSearchList) {
        nav->popViewControllerAnimated(true);
        return;
    }
    if (m_fromSearchList)
        if (auto delegate = m_delegate.lock())
            delegate->resetUnbindDevices();
    nav->popToRootViewControllerAnimated(false);
}
