#include "features/pairing/discovery/JVNearbyDeviceAddViewController.h"

#include <algorithm>
#include <cmath>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/result/JVAResultFeedback.h"
#include "features/panel/JVPanelProtocol.h"
#include "modulekit/services/JVFeedBackProtocol.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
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
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"
#include "foundation/helpers/JVNameRule.h"

JV_REGISTER_CLASS(JVNearbyDeviceAddViewController);
JV_INSTANCE_VARIABLES(JVNearbyDeviceAddViewController, m_list, m_done)

namespace {

std::string addPageTrimmed(const std::string& text)
{
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

void JVNearbyDeviceAddViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    hideProgressView();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("home_add_device")));
    double width = view()->bounds().size.width;
    double height = view()->bounds().size.height;
    double scale = width / 375;
    m_list = std::make_shared<UIScrollView>();
    double top = JV_NaviBarHeight() + 14 * scale;
    double cardWidth = width - 28 * scale;
    m_list->setFrame(CGRect::make(14 * scale, top, cardWidth, height - top - 20 * scale));
    m_list->setBackgroundColor(UIColor::whiteColor());
    m_list->layer()->setCornerRadius(16 * scale);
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
    rebuild();
}

void JVNearbyDeviceAddViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    setJv_topBarPopGestureType(*this, 0);
}

double JVNearbyDeviceAddViewController::roomButtonWidth(const std::string& name, double lineWidth)
{
    double screen = JV_ScreenWidth();
    UILabel measure;
    measure.setFont(UIFont::systemFontOfSize(13));
    measure.setText(name);
    double text = std::ceil(measure.sizeThatFits(CGSize { 10000, 30 }).width);
    return std::min(text + screen * 28 / 375, lineWidth - 52);
}

void JVNearbyDeviceAddViewController::rebuild()
{
    // A copy: removing changes the list being walked.
    auto shown = m_list->subviews();
    for (const auto& sub : shown)
        if (sub)
            sub->removeFromSuperview();
    double width = m_list->bounds().size.width;
    // A blank head of 30 on the 375-point design above the first device.
    double y = view()->bounds().size.width * 30 / 375;
    auto weak = weakFromThis<JVNearbyDeviceAddViewController>();
    const double screen = view()->bounds().size.width;
    const double iconSide = screen * 48 / 375, markSide = screen * 18 / 375;
    const double textLeft = 16 + iconSide + 12;
    for (const auto& entry : m_selected) {
        std::string devId = entry->devId();
        std::string shownName = m_names.contains(devId) ? m_names[devId] : (entry->deviceModel && !entry->deviceModel->name().empty() ? entry->deviceModel->name() : entry->name);
        // The device's picture, marked added or refused at its top right.
        std::string iconUrl = !entry->iconUrl.empty() ? entry->iconUrl : (entry->deviceModel ? entry->deviceModel->iconUrl() : std::string());
        auto icon = std::make_shared<UIImageView>(CGRect::make(16, y, iconSide, iconSide));
        icon->layer()->setCornerRadius(8);
        icon->setClipsToBounds(true);
        icon->setAccessibilityIdentifier("nearby_add_icon_" + devId);
        jv_setImageWithURL(icon, iconUrl, UIImage::imageNamed("Activator.bundle/jv_add_device_placeholder"));
        m_list->addSubview(icon);
        auto mark = std::make_shared<UIImageView>(UIImage::imageNamed(
            entry->isRefused() ? "Activator.bundle/jv_add_error_tip" : "Activator.bundle/jv_add_success_tip"));
        mark->setFrame(CGRect::make(16 + iconSide - markSide * 0.6, y - markSide * 0.4, markSide, markSide));
        mark->setAccessibilityIdentifier(std::string(entry->isRefused() ? "nearby_add_refused_mark_" : "nearby_add_added_mark_") + devId);
        m_list->addSubview(mark);
        auto name = std::make_shared<UILabel>(CGRect::make(textLeft, y + 2, width - textLeft - 80, 22));
        name->setText(shownName);
        name->setFont(UIFont::boldSystemFontOfSize(16));
        name->setTextColor(JV_HexColor(0x495054));
        name->setAccessibilityIdentifier("nearby_add_name_" + devId);
        m_list->addSubview(name);
        auto status = std::make_shared<UILabel>(CGRect::make(textLeft, y + 26, width - textLeft - 16, 18));
        status->setFont(UIFont::systemFontOfSize(13));
        status->setNumberOfLines(0);
        if (entry->isRefused()) {
            addRefusal(*entry, CGRect::make(textLeft, y + 26, std::min(screen * 235 / 375, width - textLeft - 16), 18));
            y += std::max(iconSide, m_list->subviews().back()->frame().maxY() - y) + 16;
            continue;
        }
        status->setText(jv_localized("config_device_success"));
        status->setTextColor(JV_HexColor(0xA2A3AA));
        m_list->addSubview(status);
        // The pencil follows the name, but never closer than 25/375 to the edge.
        auto rename = UIButton::buttonWithType(UIButtonType::Custom);
        rename->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_adddevice_rename"), UIControlStateNormal);
        rename->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
        rename->setAccessibilityLabel(jv_localized("jv_nearby_rename"));
        rename->setAccessibilityIdentifier("nearby_add_rename_" + devId);
        const double renameSide = 16, gap = screen * 6 / 375;
        const double renameMaxX = width - screen * 25 / 375 - renameSide;
        double nameWidth = std::min(name->sizeThatFits(CGSize { 10000, 22 }).width, renameMaxX - gap - textLeft);
        name->setFrame(CGRect::make(textLeft, y + 2, std::max(0.0, nameWidth), 22));
        rename->setFrame(CGRect::make(textLeft + nameWidth + gap, y + 2 + (22 - renameSide) / 2, renameSide, renameSide));
        setJv_hitExtend(*rename, { 20, 20, 20, 20 });
        rename->addTarget([weak, entry](UIControl&) {
            if (auto self = weak.lock())
                self->askName(entry);
        }, UIControlEventTouchUpInside);
        m_list->addSubview(rename);
        y += iconSide + 12;
        // One button per room, wrapping; a tap on the chosen one clears it.
        double x = 26;
        double lineRight = width - 26;
        for (const auto& room : m_rooms) {
            auto button = UIButton::buttonWithType(UIButtonType::Custom);
            bool chosen = selectedRoom(devId) == room->roomId();
            double w = roomButtonWidth(room->name(), width);
            if (x + w > lineRight) {
                x = 26;
                y += 40;
            }
            button->setFrame(CGRect::make(x, y, w, 30));
            button->setTitle(room->name(), UIControlStateNormal);
            button->titleLabel()->setFont(chosen ? UIFont::boldSystemFontOfSize(12) : UIFont::systemFontOfSize(12));
            button->setTitleColor(chosen ? UIColor::whiteColor() : JV_HexColor(0xA2A3AA), UIControlStateNormal);
            button->setBackgroundColor(chosen ? JV_HexColor(0x666666) : UIColor::clearColor());
            button->layer()->setCornerRadius(15);
            button->layer()->setBorderWidth(chosen ? 0 : 1);
            button->layer()->setBorderColor(JV_HexColor(0xA2A3AA));
            button->setAccessibilityIdentifier("nearby_add_room_" + devId + "_" + room->name());
            std::int64_t roomId = room->roomId();
            button->addTarget([weak, devId, roomId](UIControl&) {
                if (auto self = weak.lock()) {
                    self->selectRoom(devId, self->selectedRoom(devId) == roomId ? 0 : roomId);
                    self->rebuild();
                }
            }, UIControlEventTouchUpInside);
            m_list->addSubview(button);
            x += w + 10;
        }
        y += m_rooms.empty() ? 8 : 50;
    }
    y = addNotAddedSection(y);
    m_list->setContentSize(CGSize { width, y + 20 });
}

void JVNearbyDeviceAddViewController::setSelectDeviceArray(JVActivatorDeviceModels entries)
{
    m_selected = std::move(entries);
    if (m_list)
        rebuild();
}

void JVNearbyDeviceAddViewController::setUnselectDeviceArray(JVActivatorDeviceModels entries)
{
    m_unselected = std::move(entries);
    if (m_list)
        rebuild();
}

void JVNearbyDeviceAddViewController::addUnselectedDevice(std::size_t index)
{
    if (index >= m_unselected.size())
        return;
    m_selected.push_back(m_unselected[index]);
    m_unselected.erase(m_unselected.begin() + std::ptrdiff_t(index));
    if (m_list)
        rebuild();
}

// The devices found and not added, under their heading: each row shows the
// device and the add mark, and the whole row adds it.
double JVNearbyDeviceAddViewController::addNotAddedSection(double y)
{
    if (m_unselected.empty())
        return y;
    const double screen = view()->bounds().size.width;
    const double width = m_list->bounds().size.width;
    const double headingHeight = screen * 24 / 375, rowHeight = screen * 50 / 375;
    const double iconSide = screen * 48 / 375, markSide = 24;
    const double textLeft = 16 + iconSide + 12;
    auto grey = JV_HexColor(0xA2A3AA);
    auto heading = std::make_shared<UILabel>();
    heading->setText(jv_localized("config_device_part_add"));
    heading->setFont(UIFont::systemFontOfSize(12));
    heading->setTextColor(grey);
    heading->setTextAlignment(NSTextAlignment::Center);
    CGSize fit = heading->sizeThatFits({ width, headingHeight });
    double textWidth = std::ceil(fit.width);
    double textLeftEdge = (width - textWidth) / 2;
    heading->setFrame(CGRect::make(textLeftEdge, y, textWidth, headingHeight));
    m_list->addSubview(heading);
    // A line each side, from the margin to the margin before the text.
    double margin = screen * 28 / 375;
    double lineLength = std::max(0.0, textLeftEdge - 2 * margin);
    for (double x : { margin, textLeftEdge + textWidth + margin }) {
        auto line = std::make_shared<UIView>(CGRect::make(x, y + headingHeight / 2, lineLength, 1));
        line->setBackgroundColor(grey->colorWithAlphaComponent(0.5));
        m_list->addSubview(line);
    }
    y += headingHeight + 8;
    auto weak = weakFromThis<JVNearbyDeviceAddViewController>();
    for (std::size_t i = 0; i < m_unselected.size(); ++i) {
        const auto& entry = m_unselected[i];
        std::string devId = entry->devId();
        std::string iconUrl = !entry->iconUrl.empty() ? entry->iconUrl : (entry->deviceModel ? entry->deviceModel->iconUrl() : std::string());
        std::string shownName = entry->deviceModel && !entry->deviceModel->name().empty() ? entry->deviceModel->name() : entry->name;
        // The whole row is the button; the picture, name and mark lie on it.
        auto row = UIButton::buttonWithType(UIButtonType::Custom);
        row->setFrame(CGRect::make(0, y, width, std::max(rowHeight, iconSide)));
        row->setAccessibilityIdentifier("nearby_add_unadded_" + std::to_string(i));
        row->setAccessibilityLabel(shownName);
        row->addTarget([weak, entry](UIControl&) {
            auto self = weak.lock();
            if (!self)
                return;
            auto it = std::find(self->m_unselected.begin(), self->m_unselected.end(), entry);
            if (it != self->m_unselected.end())
                self->addUnselectedDevice(std::size_t(it - self->m_unselected.begin()));
        }, UIControlEventTouchUpInside);
        m_list->addSubview(row);
        auto icon = std::make_shared<UIImageView>(CGRect::make(16, 0, iconSide, iconSide));
        icon->layer()->setCornerRadius(8);
        icon->setClipsToBounds(true);
        jv_setImageWithURL(icon, iconUrl, UIImage::imageNamed("Activator.bundle/jv_add_device_placeholder"));
        icon->setUserInteractionEnabled(false);
        row->addSubview(icon);
        auto name = std::make_shared<UILabel>(CGRect::make(textLeft, (iconSide - 22) / 2, width - textLeft - markSide - 32, 22));
        name->setText(shownName);
        name->setFont(UIFont::boldSystemFontOfSize(16));
        name->setTextColor(JV_HexColor(0x495054));
        name->setUserInteractionEnabled(false);
        row->addSubview(name);
        auto mark = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_zero_device_add"));
        mark->setFrame(CGRect::make(width - screen * 25 / 375 - markSide, (iconSide - markSide) / 2, markSide, markSide));
        mark->setUserInteractionEnabled(false);
        row->addSubview(mark);
        y += std::max(rowHeight, iconSide) + 12;
    }
    return y;
}

// Why the cloud refused the device; one bound elsewhere also offers to
// tell us about it, through the device's feedback thread.
void JVNearbyDeviceAddViewController::addRefusal(const JVActivatorDeviceModel& entry, CGRect frame)
{
    std::string devId = entry.devId();
    auto grey = JV_HexColor(0xA2A3AA);
    auto font = UIFont::systemFontOfSize(13);
    std::string reason = entry.error ? entry.error->message() : std::string();
    bool boundElsewhere = entry.error && entry.error->stringCode() == "DEVICE_ALREADY_BIND";
    NSAttributedString text(reason + (boundElsewhere ? jv_localized("config_activator_fail") : std::string()),
        { .font = font, .foregroundColor = grey });
    if (boundElsewhere)
        text.appendString(jv_localized("config_fail_feedback"),
            { .font = font, .foregroundColor = JV_HexColor(0x2374CC), .underlineStyle = 1 });
    auto label = std::make_shared<UILabel>();
    label->setNumberOfLines(0);
    label->setAttributedText(text);
    label->setAccessibilityIdentifier("nearby_add_refused_" + devId);
    CGSize fit = label->sizeThatFits({ frame.size.width, 1000 });
    frame.size.height = std::max(frame.size.height, std::ceil(fit.height));
    label->setFrame(frame);
    m_list->addSubview(label);
    if (!boundElsewhere)
        return;
    // Over the text, exactly: the whole of it is the link.
    auto link = UIButton::buttonWithType(UIButtonType::Custom);
    link->setFrame(frame);
    link->setBackgroundColor(UIColor::clearColor());
    link->setAccessibilityIdentifier("nearby_add_feedback_" + devId);
    link->setAccessibilityLabel(jv_localized("config_fail_feedback"));
    link->addTarget([devId](UIControl&) {
        if (devId.empty())
            return JXProgressUtils::showError(jv_localized("jv_config_id_not_found"));
        if (auto feedback = JVModule::serviceOfProtocol<JVFeedBackProtocol>())
            feedback->gotoFeedBackViewControllerWithKey(jv_resultFeedbackKey(devId), true);
    }, UIControlEventTouchUpInside);
    m_list->addSubview(link);
}

void JVNearbyDeviceAddViewController::askName(const JVActivatorDeviceModelPtr& entry)
{
    std::string current = entry->deviceModel ? entry->deviceModel->name() : entry->name;
    std::string devId = entry->devId();
    auto weak = weakFromThis<JVNearbyDeviceAddViewController>();
    auto alert = JVAlertView::initWithTextFieldAndTitle(jv_localized("rename_device"), "", 1,
        [current](const std::shared_ptr<JVAlertViewTextField>& field, std::size_t) {
            field->setText(current);
            field->setAccessibilityIdentifier("nearby_add_name_field");
        },
        { jv_localized("save") }, "",
        [weak, devId](const JVAlertView::Ptr& alert, long index) {
            auto self = weak.lock();
            if (!self || index != 1 || alert->textFieldsArray().empty())
                return;
            std::string text = alert->textFieldsArray()[0]->text();
            if (addPageTrimmed(text).empty()) {
                JXProgressUtils::showError(jv_localized("device_name_is_null"));
                return;
            }
            if (!JVNameRule::fits(text)) {
                JXProgressUtils::showError(jv_localized("jv_modify_device_name_length_limit"));
                return;
            }
            self->renameDevice(devId, text);
            self->rebuild();
        });
    // Added after "save", the cancel button leads and "save" answers 1.
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), nullptr);
    cancel->setIsCancel(true);
    cancel->setAccessibilityIdentifier("name_cancel");
    alert->addAlertAction(cancel);
    alert->show();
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
