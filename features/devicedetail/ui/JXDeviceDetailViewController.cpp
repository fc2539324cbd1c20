/*
 * Draws the settings page of a device or group as a table and carries out what its rows do.
 * initParams makes a new service model from m_device, m_group and m_showOffline, reloadTable draws
 * its sections at once, and updateViews loads the rest and draws again. A tapped row goes to
 * didSelectItem, which tries the registered row actions before its own cases; the footer button
 * leads to the removal flows. reloadTable uses m_model unchecked, so initParams has to run before
 * it, which viewDidLoad sees to. Requests hold the page weakly, so a late answer does not keep it
 * alive.
 */
#include "features/devicedetail/ui/JXDeviceDetailViewController.h"

#include <algorithm>

#include "features/devicedetail/share/JVDeviceShareRoutes.h"
#include "features/devicedetail/model/JVDeviceDetailRowActions.h"
#include "features/devicedetail/network/JXDeviceDetailNetworkViewController.h"
#include "features/devicedetail/ui/JVDeviceDetailFooterView.h"
#include "features/devicedetail/shortcut/JVDeviceHomeShortcut.h"
#include "features/devicedetail/ui/JVDeviceDetailCells.h"
#include "features/devicedetail/ui/JVDeviceDetailEvents.h"
#include "features/devicedetail/ui/JVDeviceDetailGridCell.h"
#include "features/devicedetail/ui/JVDeviceInfoViewController.h"
#include "features/panel/JVGroupHandleProtocol.h"
#include "features/panel/JVOTAGeneralProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "features/devicedetail/model/JVDeviceInfoService.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"
#include "uikit/table/JVTableViewSectionItem.h"

JV_REGISTER_CLASS(JXDeviceDetailViewController);
JV_INSTANCE_VARIABLES(JXDeviceDetailViewController, m_tableView)

namespace {

namespace Id = JVDeviceDetailItemId;

// An id of 0 or less means no room. A room or model that can't be found also gives an empty name,
// and the header row then leaves the room out.
std::string roomName(std::int64_t roomId, std::int64_t homeId)
{
    if (roomId <= 0)
        return "";
    auto room = JarvoSmartRoom::roomWithRoomId(roomId, homeId);
    auto model = room ? room->roomModel() : nullptr;
    return model ? model->name() : "";
}

} // namespace

// Either the device or the group is enough, and a missing one counts as no. Device types and group
// types are separate scales: 6 marks a mesh device, 1 a mesh group.
bool JXDeviceDetailViewController::isMeshDevice() const
{
    return (m_device && m_device->deviceType() == 6) || (m_group && m_group->type() == 1);
}

// The same test for Zigbee: device type 5 or group type 2.
bool JXDeviceDetailViewController::isZigbeeDevice() const
{
    return (m_device && m_device->deviceType() == 5) || (m_group && m_group->type() == 2);
}

namespace {

// A plain table whose section headers scroll away with the rows instead of
// sticking under the bar: for the first 44 points of scrolling the top
// inset follows the offset, then stays at -44.
class ScrollingHeadersTable : public JVTableView {
public:
    // Has to match the height of 44 that reloadTable gives to sections with a header, or headers
    // would stick part of the way or leave a gap.
    static constexpr double kHeaderHeight = 44;
    ScrollingHeadersTable() : JVTableView(CGRect {}, UITableViewStyle::Plain) { }

    // An offset of 20 gives a top inset of -20, 44 gives -44 and 300 still gives -44. So a header
    // has moved a full header height out of view before the inset stops following.
    void contentOffsetDidChange() override
    {
        JVTableView::contentOffsetDidChange();
        const double y = contentOffset().y;
        // A table pulled down past its top keeps the inset it has.
        if (y < 0)
            return;
        UIEdgeInsets inset = contentInset();
        const double top = y <= kHeaderHeight ? -y : -kHeaderHeight;
        // If setting the inset moves the offset and leads back here, the equal value ends the
        // round.
        if (inset.top == top)
            return;
        inset.top = top;
        setContentInset(inset);
    }
};

} // namespace

// Made on first use, so it can be called before the view has loaded. The names registered here are
// the ones reloadTable passes to cell(), and a new kind of row needs an entry in both places.
std::shared_ptr<JVTableView> JXDeviceDetailViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<ScrollingHeadersTable>();
        m_tableView->setAccessibilityIdentifier("device_detail_table");
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
            m.cls("header", JVDeviceDetailHeaderTableViewCell::kClassName)
                .cls("item", JVDeviceDetailItemCell::kClassName)
                .cls("grid", JVDeviceDetailGridCell::kClassName)
                .cls("offline", JVDeviceDetailOfflineRemindTableViewCell::kClassName);
        },
            "JVDeviceDetail");
    }
    return m_tableView;
}

void JXDeviceDetailViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_device_detail_title")));
    // The bar runs into the page's grey with no line under it.
    setJv_topBarSeparatorColor(*this, UIColor::clearColor());
    view()->addSubview(tableView());
    // Draws the page before the offline question is asked, so the rows don't wait for that answer,
    // which calls initParams a second time.
    initParams();
    loadOfflineReminder();
}

// Two requests in a row: the first asks whether the offline reminder is supported, and only if it
// is does the second ask whether it is switched on. A page without a device asks neither.
void JXDeviceDetailViewController::loadOfflineReminder()
{
    if (!m_device)
        return;
    m_deviceService = std::make_shared<JVDeviceInfoService>();
    std::weak_ptr<JXDeviceDetailViewController> weak = weakFromThis<JXDeviceDetailViewController>();
    const std::string devId = m_device->devId();
    // The first answer's handler holds the service too, as it needs it to send the second request.
    auto service = m_deviceService;
    // Failures leave the row hidden or the switch off, without a word.
    service->getOfflineSupportStatusWithProductId(devId,
        [weak, service, devId](const Value& answer) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_showOffline = answer["offlineReminder"].boolValue();
            // A plain redraw would not be enough: the flag reaches the rows only through
            // setShowOffline and rebuild on a new model.
            self->initParams();
            if (!self->m_showOffline)
                return;
            service->getOfflineNotificationStatusWithDevId(devId,
                [weak](const Value& list) {
                    auto self = weak.lock();
                    // Anything but a list with at least one entry leaves the switch as it was;
                    // only the first entry is read.
                    if (!self || !list.isArray() || list.count() == 0)
                        return;
                    self->m_offlineOn = list[0]["enabled"].boolValue();
                    // The switch state is read from m_offlineOn while drawing, so the model can
                    // stay as it is.
                    self->reloadTable();
                },
                [](const NSError&) {});
        },
        [](const NSError&) {});
}

void JXDeviceDetailViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // Group pages follow member changes made on the editors they open.
    if (m_group && m_model)
        updateViews();
}

void JXDeviceDetailViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The table starts below the bar. With a bar of 88, a view 800 high gives a table of 712, and
    // a view shorter than the bar gives 0 instead of a negative height.
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

// Replaces the model instead of changing it. m_device and m_group must be set by now, since setup
// takes its ids from them and isMeshDevice reads their types.
void JXDeviceDetailViewController::initParams()
{
    auto earlier = m_model;
    m_model = std::make_shared<JXDeviceDetailServiceModel>();
    // Takes over what the earlier model has been told, so a second run, such as the one after the
    // offline answer, does not start from nothing.
    if (earlier)
        m_model->adoptAnswersFrom(*earlier);
    m_model->setup(m_device ? m_device->devId() : "", m_group ? m_group->groupId() : "", isMeshDevice());
    m_model->setShowOffline(m_showOffline);
    // The rows are built only after the ids and the offline flag are set, and reloadTable then
    // draws them without waiting for the load that updateViews starts.
    m_model->rebuild();
    reloadTable();
    updateViews();
}

void JXDeviceDetailViewController::updateViews()
{
    std::weak_ptr<JXDeviceDetailViewController> weak = weakFromThis<JXDeviceDetailViewController>();
    m_model->load([weak] {
        if (auto self = weak.lock())
            self->reloadTable();
    });
}

// Picks the footer's key, which is both the button's text and the value footerTapped compares, so
// a key changed here must be changed there too. A shared page gives "jv_share_delete" whatever the
// role. Otherwise a role above 0 in the current home gives "group_dismiss" for a group and
// "cancel_connect" for a device, and any lesser role or no home gives an empty key.
std::string JXDeviceDetailViewController::footerTitleKey() const
{
    if (!m_model)
        return "";
    auto home = m_model->currentHome();
    const bool shared = m_model->isSharedPage();
    if (!(home && home->role() > 0) && !shared)
        return "";
    if (m_group)
        return shared ? "jv_share_delete" : "group_dismiss";
    return shared ? "jv_share_delete" : "cancel_connect";
}

// Rebuilds the whole table from the model. It first takes over the model's device and group, but a
// null one leaves the earlier object in place, so the header still has something to show.
void JXDeviceDetailViewController::reloadTable()
{
    auto device = m_model->device();
    if (device)
        m_device = device;
    if (auto group = m_model->group())
        m_group = group;
    std::weak_ptr<JXDeviceDetailViewController> weak = weakFromThis<JXDeviceDetailViewController>();
    const auto& sections = m_model->sections();
    std::string footerKey = footerTitleKey();
    // The block captures this method's locals by reference and so must not be kept beyond the
    // call. The select handlers inside it do outlive it, which is why they capture by value.
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        for (std::size_t s = 0; s < sections.size(); ++s) {
            const auto& section = sections[s];
            // The check for an empty section comes first, because front() on an empty list is
            // undefined.
            const bool headed = !section.items.empty() && section.items.front().itemId == Id::kHeader;
            // The header row's section has no header.
            auto& sectionMaker = m.section("section" + std::to_string(s)).headerHeight(headed ? JVTableSectionMinimumHeight : 44);
            if (!headed && !section.title.empty())
                sectionMaker.headerTitle(section.title);
            // Partners share one grid cell, so the section has a single row and its identifier
            // ends in 0: section 2 gives "details_list_2_0". The cell gets all the partners as
            // data, and its height follows their number.
            if (section.kind == JVDeviceDetailSection::Kind::Partner) {
                Value items = Value::array();
                for (const auto& partner : section.items)
                    items.append(Value::dict({ { "name", partner.name }, { "imageKey", partner.imageKey }, { "url", partner.url },
                        { "attributeKey", partner.attributeKey } }));
                m.cell("grid").height(JVDeviceDetailRows::partnerGridHeight(section.items.size()))
                    .accessibilityIdentifier("details_list_" + std::to_string(s) + "_0")
                    .customData(Value::dict({ { "items", items } }));
                continue;
            }
            for (std::size_t r = 0; r < section.items.size(); ++r) {
                // A copy, because the select handler keeps the item after this call, when the
                // sections it came from may have gone with a replaced model.
                const JVDeviceDetailItem item = section.items[r];
                auto select = [weak, item](const auto&) {
                    if (auto self = weak.lock())
                        self->didSelectItem(item);
                };
                // Counted by position: the third row of the second section is "details_list_1_2".
                // A row that appears or goes shifts the identifiers of the rows after it.
                std::string identifier = "details_list_" + std::to_string(s) + "_" + std::to_string(r);
                if (item.itemId == Id::kHeader) {
                    std::string icon, name, room;
                    // The group comes first when the page has both a group and a device.
                    if (m_group) {
                        icon = m_group->iconUrl();
                        name = m_group->name();
                        room = roomName(m_group->roomId(), m_group->homeId());
                    } else if (m_device) {
                        icon = m_device->iconUrl();
                        name = m_device->name();
                        room = roomName(m_device->roomId(), m_device->homeId());
                    }
                    if (!room.empty())
                        room = jv_localized("room") + ": " + room;
                    // Any picture kept by iconImageChanged goes along beside the icon's address.
                    m.cell("header").height(81).accessibilityIdentifier(identifier)
                        .customData(Value::dict({ { "icon", icon }, { "name", name }, { "room", room }, { "hideArrow", item.hideArrow } }))
                        .rawModel(m_currentImage)
                        .selectBlock(select);
                    continue;
                }
                // This row has no select handler, so a tap on it does not reach didSelectItem. It
                // gets the group's id when the model has no device id.
                if (item.itemId == Id::kOfflineReminder) {
                    m.cell("offline").height(50).accessibilityIdentifier(identifier)
                        .customData(Value::dict({ { "name", item.name },
                            { "devId", m_model->devId().empty() ? m_model->groupId() : m_model->devId() }, { "on", m_offlineOn } }));
                    continue;
                }
                m.cell("item").height(50).accessibilityIdentifier(identifier)
                    .customData(Value::dict({ { "name", item.name }, { "detail", item.detail }, { "hideArrow", item.hideArrow } }))
                    .selectBlock(select);
            }
        }
    });
    // The removal button lies in the table's footer, under the last section.
    auto footer = std::make_shared<JVDeviceDetailFooterView>(
        CGRect { 0, 0, JV_ScreenWidth(), JVDeviceDetailFooterView::kHeight }, footerKey);
    // The page owns the table and the table its footer, so a strong capture here would keep all
    // three alive in a circle.
    footer->setTapAction([weak] {
        if (auto self = weak.lock())
            self->footerTapped();
    });
    tableView()->setTableFooterView(footer);
}

// The picture is kept in a member so that later reloads, which build the header row anew, still
// show it.
void JXDeviceDetailViewController::iconImageChanged(const UIImagePtr& image)
{
    m_currentImage = image;
    reloadTable();
}

// Does nothing if no route service is registered.
void JXDeviceDetailViewController::openRoute(const std::string& route, const Value& params)
{
    if (auto routes = JVModule::routeService())
        routes->openRoute(route, params);
}

// A registered action is asked first, even for the header row. If it returns true the tap is done;
// if it returns false, or there is none, the cases below handle it.
void JXDeviceDetailViewController::didSelectItem(const JVDeviceDetailItem& item)
{
    if (auto action = JVDeviceDetailRowActions::find(item.itemId)) {
        JVDeviceDetailRowContext context { m_model->devId(), m_model->groupId(), m_device, m_group, item, isMeshDevice(),
            std::static_pointer_cast<UIViewController>(shared_from_this()) };
        if (action(context))
            return;
    }
    const std::string devId = m_device ? m_device->devId() : "";
    const std::string groupId = m_group ? m_group->groupId() : "";
    auto nav = navigationController();
    if (item.itemId == Id::kHeader) {
        // Members may look; the edit page then changes nothing.
        if (nav) {
            auto edit = std::make_shared<JVDeviceDetailEditViewController>();
            // The edit page is told of one subject only: the device id is left empty when there is
            // a group.
            edit->setDevId(m_group ? "" : devId);
            edit->setGroupId(groupId);
            edit->setDelegate(std::dynamic_pointer_cast<JVDeviceDetailEditViewControllerDelegate>(shared_from_this()));
            nav->pushViewController(edit, true);
        }
        JVDeviceDetailEvents::record(JVDeviceDetailEvents::kHeaderInfoEdit);
        return;
    }
    // A row without an arrow only shows a value. The header is dealt with above, so it opens the
    // edit page even when its arrow is hidden.
    if (item.hideArrow)
        return;
    switch (item.itemId) {
    case Id::kShare:
        // Three ways to share: a device of any type but 0, with no group, goes to the home's
        // sharing page; a group goes to its own; what is left, a device of type 0, is shared
        // singly.
        if (m_device && m_device->deviceType() != 0 && !m_group)
            openRoute(JV_URL_SMARTHOUSE_JUMPSHAREHOUS);
        else if (m_group)
            openRoute("jv_single_group_share", Value::dict({ { "groupId", groupId } }));
        else
            openRoute("jv_single_device_share", Value::dict({ { "devId", devId } }));
        JVDeviceDetailEvents::record(JVDeviceDetailEvents::kShareDevice);
        break;
    case Id::kInformation:
        if (nav) {
            auto info = std::make_shared<JVDeviceInfoViewController>();
            info->setDevId(devId);
            nav->pushViewController(info, true);
        }
        break;
    case Id::kCreateGroup:
    case Id::kGroupDevices: {
        JVDeviceDetailEvents::record(JVDeviceDetailEvents::kCreateGroup);
        auto groups = JVModule::serviceOfProtocol<JVGroupHandleProtocol>();
        if (!groups)
            break;
        Value query = Value::dict();
        // A group sends its id and present name, while a device sends its own id and a suggested
        // name for a group still to be made.
        if (m_group) {
            query.set("groupId", groupId);
            query.set("productId", m_group->productId());
            query.set("groupName", m_group->name());
        } else if (m_device) {
            std::string name = jv_localized("group_add_default_name");
            // Puts the device's name in place of the marker: "%@ Group" and "Lamp" make "Lamp
            // Group". A text without the marker is used as it is.
            if (auto at = name.find("%@"); at != std::string::npos)
                name.replace(at, 2, m_device->name());
            query.set("devId", devId);
            query.set("productId", m_device->productId());
            query.set("groupName", name);
            if (!m_device->pcc().empty())
                query.set("pcc", m_device->pcc());
        }
        // The tests run in order, mesh first, then Zigbee together with device type 10, then the
        // rest. A device of type 12 with no group passes the first two and reaches the SIG mesh
        // page from the last branch, while one of type 0 gets the plain group page there.
        const bool sig = m_device && m_device->deviceType() == 12;
        if (isMeshDevice())
            sig ? groups->presentSIGMeshGroupWithQueryData(query, true) : groups->presentMeshGroupWithQueryData(query, true);
        else if (isZigbeeDevice() || (m_device && m_device->deviceType() == 10))
            groups->presentZigbeeGroupWithQueryData(query, true);
        else
            sig ? groups->presentSIGMeshGroupWithQueryData(query, true) : groups->presentGroupWithQueryData(query, true);
        break;
    }
    case Id::kHelp: {
        // The device's name if it has one, else the group's, else empty. A device with an empty
        // name therefore falls through to the group.
        std::string name = m_device && !m_device->name().empty() ? m_device->name() : m_group ? m_group->name() : "";
        openRoute("helpCenter", Value::dict({ { "bizCode", "help_center" }, { "key", "categorieLast" },
                                    { "type", "DEVICE_FAULT" }, { "hdId", devId }, { "hdType", 2 }, { "title", name },
                                    { "_jv_navTitle", name } }));
        JVDeviceDetailEvents::record(JVDeviceDetailEvents::kMoreFeedback);
        break;
    }
    case Id::kSyncControl:
        openRoute("sync_control", Value::dict({ { "devId", devId } }));
        break;
    case Id::kNetworkCheck:
        if (nav) {
            auto check = std::make_shared<JXDeviceDetailNetworkViewController>();
            check->setDevId(devId);
            nav->pushViewController(check, true);
        }
        break;
    case Id::kFirmware:
        // A device's firmware, asked for by the user: the check always answers.
        if (m_device && !m_group)
            if (auto ota = JVModule::serviceOfProtocol<JVOTAGeneralProtocol>())
                ota->checkFirmwareUpgrade(m_device, true, 0);
        break;
    case Id::kShortcut:
        if (m_device && !m_group)
            addToHomeScreen();
        break;
    case Id::kScenes:
        openRoute("jv_scene_device_related_scenes",
            m_group ? Value::dict({ { "groupId", groupId } }) : Value::dict({ { "devId", devId } }));
        JVDeviceDetailEvents::record(JVDeviceDetailEvents::kSceneAndAutomation);
        break;
    default:
        // Rows whose feature another module serves do nothing until it
        // registers its action.
        break;
    }
}

// Needs m_device to be set, which the shortcut row checks before calling.
void JXDeviceDetailViewController::addToHomeScreen()
{
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    // Read now, as the answer may come when the page, and the device it holds, are gone.
    std::string name = m_device->name();
    std::weak_ptr<UIViewController> weak = std::static_pointer_cast<UIViewController>(shared_from_this());
    JVDeviceHomeShortcut::create(m_device, [weak, name](const Result<std::filesystem::path>& written) {
        // Hidden before the page is looked for: the progress was shown without a view, so it would
        // stay up if the user had left the page meanwhile.
        JXProgressUtils::hideHUDForView(nullptr, false);
        auto page = weak.lock();
        if (!page)
            return;
        if (!written) {
            JXProgressUtils::showWarning(jv_localized("jv_detail_shortcut_failed"), nullptr, nullptr);
            return;
        }
        std::string text = jv_localized("jv_detail_shortcut_added");
        if (auto at = text.find("%@"); at != std::string::npos)
            text.replace(at, 2, name);
        JXProgressUtils::showSuccess_toView(text, nullptr);
    });
}
