#include "features/pairing/discovery/JVNearbySearchDeviceListVC.h"

#include <algorithm>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/discovery/JVNearbyDeviceFace.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVNearbySearchDeviceListVC);
JV_INSTANCE_VARIABLES(JVNearbySearchDeviceListVC, m_list)

std::string JVNearbySearchDeviceListVC::titleOfGroup(const JVSearchActivatorDeviceListModel& group)
{
    if (group.deviceModels.empty() || !group.deviceModels.front())
        return group.title;
    const auto& first = *group.deviceModels.front();
    switch (first.deviceModelType) {
    case JVActivatorKindSubDevice:
        return first.name.empty() ? jv_localized("jv_config_gateway_sub_dev") : first.name;
    case JVActivatorKindWifi:
    case JVActivatorKindHomeKit:
        return jv_localized("jv_config_wifi_dev");
    case JVActivatorKindWiredGateway:
        return jv_localized("jv_config_gateway_dev");
    case JVActivatorKindBleMesh:
    case JVActivatorKindBleMeshWifi:
    case JVActivatorKindBle:
    case JVActivatorKindBleWifi4:
    case JVActivatorKindBleWifi6:
    case JVActivatorKindSigMesh:
        return jv_localized("jv_config_bluetooth_dev");
    default:
        return group.title;
    }
}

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
    m_list = std::make_shared<UIScrollView>();
    double top = JV_NaviBarHeight();
    CGRect area = view()->bounds();
    m_list->setFrame(CGRect::make(0, top, area.size.width, area.size.height - top));
    view()->addSubview(m_list);
    if (m_context)
        m_context->setDelegate(std::dynamic_pointer_cast<JVNearbyDeviceAddContextDelegate>(shared_from_this()));
    rebuild();
}

void JVNearbySearchDeviceListVC::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // A swipe back would skip the stop and the hand-back of what was left.
    setJv_topBarPopGestureType(*this, 0);
}

void JVNearbySearchDeviceListVC::rebuild()
{
    // A copy: removing changes the list being walked.
    auto shown = m_list->subviews();
    for (const auto& sub : shown)
        if (sub)
            sub->removeFromSuperview();
    double width = m_list->bounds().size.width;
    // Lengths of the 375-point design.
    const double scale = JV_ScreenWidth() / 375;
    const double headerHeight = 80 * scale, boxTop = 12 * scale, rowHeight = 72 * scale, tail = 18 * scale;
    const double boxLeft = 15 * scale, boxWidth = width - 2 * boxLeft;
    double y = 0;
    auto weak = weakFromThis<JVNearbySearchDeviceListVC>();
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        auto& group = m_groups[g];
        if (group.deviceModels.empty())
            continue;
        // One white box per group holds its title, its Add and its rows, so
        // an Add is found beside the devices it adds, whichever title the
        // groups share. Rounded at the top under its header and at the
        // bottom below its last, taller row.
        double rows = double(group.deviceModels.size()) * rowHeight;
        auto box = std::make_shared<UIView>(CGRect::make(boxLeft, y + boxTop, boxWidth, headerHeight - boxTop + rows + tail));
        box->setBackgroundColor(UIColor::whiteColor());
        box->layer()->setCornerRadius(16 * scale);
        box->setClipsToBounds(true);
        box->setAccessibilityIdentifier("nearby_list_group_" + std::to_string(g));
        m_list->addSubview(box);
        // The group's Add is the page's primary button, its title beside it.
        auto add = UIButton::buttonWithType(UIButtonType::Custom);
        auto theme = JVTheme::theme();
        add->setBackgroundColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
        add->setTitleColor(theme ? theme->primary_button_font_color() : UIColor::whiteColor(), UIControlStateNormal);
        add->setTitle(jv_localized("add"), UIControlStateNormal);
        add->titleLabel()->setFont(UIFont::systemFontOfSize_weight(14, UIFontWeight::Semibold));
        add->titleLabel()->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
        add->setTitleEdgeInsets(UIEdgeInsetsMake(0, 16 * scale, 0, 16 * scale));
        add->layer()->setCornerRadius(16 * scale);
        add->setAccessibilityIdentifier("nearby_list_add_" + std::to_string(g));
        double addHeight = 32 * scale;
        add->setFrame(CGRect::make(width - 16 * scale - 100 * scale - boxLeft, 18 * scale - boxTop, 100 * scale, addHeight));
        add->addTarget([weak, g](UIControl&) {
            if (auto self = weak.lock())
                self->addGroup(g);
        }, UIControlEventTouchUpInside);
        double titleLeft = 24 * scale - boxLeft;
        auto title = std::make_shared<UILabel>(
            CGRect::make(titleLeft, add->frame().minY(), add->frame().minX() - titleLeft - 8, addHeight));
        title->setText(titleOfGroup(group));
        title->setFont(UIFont::systemFontOfSize_weight(12, UIFontWeight::Medium));
        title->setTextColor(JV_HexColor(0x000000));
        title->setNumberOfLines(0);
        box->addSubview(title);
        box->addSubview(add);
        double rowY = headerHeight - boxTop;
        const double iconSide = 48 * scale, markSide = 24 * scale;
        for (std::size_t r = 0; r < group.deviceModels.size(); ++r) {
            const auto& entry = group.deviceModels[r];
            auto face = JVNearbyDeviceFace::forRow(*entry);
            auto row = UIButton::buttonWithType(UIButtonType::Custom);
            row->setFrame(CGRect::make(0, rowY, boxWidth, rowHeight));
            row->setBackgroundColor(UIColor::whiteColor());
            auto icon = std::make_shared<UIImageView>(CGRect::make(16 * scale, 12 * scale, iconSide, iconSide));
            icon->setContentMode(UIViewContentMode::ScaleAspectFit);
            icon->layer()->setCornerRadius(4 * scale);
            icon->setAccessibilityIdentifier("nearby_list_icon_" + std::to_string(g) + "_" + std::to_string(r));
            jv_setImageWithURL(icon, face.iconUrl, UIImage::imageNamed(face.placeholder));
            icon->setUserInteractionEnabled(false);
            row->addSubview(icon);
            double markX = boxWidth - 16 * scale - markSide;
            double nameLeft = icon->frame().maxX() + 12 * scale;
            auto name = std::make_shared<UILabel>(CGRect::make(nameLeft, 12 * scale, markX - 12 * scale - nameLeft, iconSide));
            name->setText(face.name);
            name->setNumberOfLines(2);
            name->setFont(UIFont::systemFontOfSize(16));
            name->setTextColor(JV_HexColor(0x22242C));
            name->setUserInteractionEnabled(false);
            // Named on the name rather than the row: what a person reads
            // leads to its group's Add, up to the group's box.
            name->setAccessibilityIdentifier("nearby_list_row_" + (entry->uuid().empty() ? face.name : entry->uuid()));
            row->addSubview(name);
            auto mark = std::make_shared<UIImageView>(UIImage::imageNamed(
                entry->selected ? "Activator.bundle/jv_search_activator_selectedIcon" : "Activator.bundle/jv_search_activator_normalIcon"));
            mark->setFrame(CGRect::make(markX, 12 * scale + (iconSide - markSide) / 2, markSide, markSide));
            mark->setAccessibilityIdentifier(entry->selected ? "devices_chosen" : "devices_choose");
            mark->setUserInteractionEnabled(false);
            row->addSubview(mark);
            row->addTarget([weak, g, r](UIControl&) {
                if (auto self = weak.lock())
                    self->tapRow(g, r);
            }, UIControlEventTouchUpInside);
            box->addSubview(row);
            rowY += rowHeight;
        }
        y += headerHeight + rows + tail;
    }
    m_list->setContentSize(CGSize { width, y });
}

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
    rebuild();
}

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
        JVSearchActivatorDeviceListModel left = m_groups[index];
        left.deviceModels = unticked;
        m_leftUnticked.push_back(std::move(left));
    }
    m_context->activatorService()->setNoNeedChangeDeviceStatus(true);
    m_context->setDeviceArray(m_groups);
    m_context->setActivatorConfig(m_config);
    m_context->addDevices(chosen, m_groups[index].type);
}

void JVNearbySearchDeviceListVC::contextDeviceUpdate(const JVActivatorDeviceModelPtr&) {}

void JVNearbySearchDeviceListVC::updateDevices_successArr_currentType_hasAdd(
    const std::vector<JVSearchActivatorDeviceListModel>& remaining, const JVActivatorDeviceModels& added, std::uint64_t,
    bool hasAdd)
{
    m_groups = remaining;
    if (isViewLoaded())
        rebuild();
    if (added.empty())
        return;
    auto page = std::make_shared<JVNearbyDeviceAddViewController>();
    page->setSelectDeviceArray(added);
    page->setBackSearchListVC(hasAdd);
    page->setFromSearchList(true);
    page->setDelegate(std::dynamic_pointer_cast<JVNearbyDeviceAddViewControllerDelegate>(shared_from_this()));
    auto homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    if (auto home = homeId > 0 ? JarvoSmartHome::homeWithHomeId(homeId) : nullptr)
        page->setRoomArray(home->roomList());
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
    // The last add: whatever was found and not added goes back at once.
    if (!hasAdd)
        resetUnbindDevices();
}

void JVNearbySearchDeviceListVC::resetUnbindDevices()
{
    if (!m_context)
        return;
    auto reset = JVNearbyDeviceAddContext::getResetArr(m_context->allSuccessDevices(), m_original);
    auto covered = [&](const JVActivatorDeviceModelPtr& entry) {
        auto holds = [&](const std::vector<JVSearchActivatorDeviceListModel>& groups) {
            return std::any_of(groups.begin(), groups.end(), [&](const JVSearchActivatorDeviceListModel& g) {
                return std::find(g.deviceModels.begin(), g.deviceModels.end(), entry) != g.deviceModels.end();
            });
        };
        return holds(reset) || holds(m_context->allSuccessDevices());
    };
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
    if (auto nav = navigationController())
        nav->popToRootViewControllerAnimated(false);
    resetUnbindDevices();
    if (m_context)
        m_context->activatorService()->stopConfig(kStopOnLeaving, m_config, true);
}
