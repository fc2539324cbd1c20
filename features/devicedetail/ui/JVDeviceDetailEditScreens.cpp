/*
 * Runs two pages that change the picture, name or room of one device or group. The edit page
 * copies its picture, name and room from the home cache's records into its views, sends each
 * change through an SDK object, and on success updates its views and tells its delegate. A
 * non-empty device id directs the name and picture requests to the device; otherwise the group id
 * is used. Answers come back in closures holding the page weakly, and m_busy keeps a second
 * request from starting. The room page is pushed by the edit page, which reads the cache again
 * when a room change completes.
 */
#include "features/devicedetail/ui/JVDeviceDetailEditScreens.h"

#include <algorithm>
#include <charconv>

#include "features/devicedetail/ui/JVDeviceDetailCells.h"
#include "features/devicedetail/ui/JXDeviceRoomSelectionTableViewCell.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "features/devicedetail/ui/JVDeviceDetailEvents.h"
#include "modulekit/JVUsageEvent.h"
#include "uikit/avatar/JVAvatarAlbumFlow.h"
#include "uikit/avatar/JVAvatarAlbumViewController.h"
#include "uikit/avatar/JVAvatarCameraFlow.h"
#include "uikit/avatar/JVAvatarCameraViewController.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"
#include "foundation/helpers/JVNameRule.h"

JV_REGISTER_CLASS(JVDeviceDetailEditViewController);

namespace {

constexpr const char* kIconSheetEvent = "a3bb341d27dd08fe0230ba29bf6e05d9";
// Sent with "sourceType" 1 when the camera is chosen and 0 for the album; kIconSheetEvent goes out
// earlier, just before the sheet is shown.
constexpr const char* kIconSourceEvent = "59854d971407f10ebe5b80fc945cc33f";
constexpr const char* kLogModule = "JVDeviceDetailModule";

} // namespace
JV_REGISTER_CLASS(JXDeviceRoomSelectionViewController);

namespace {

std::shared_ptr<JarvoSmartGroupModel> groupRecord(const std::string& groupId)
{
    std::int64_t id = 0;
    // The whole text has to be a number: "12" gives 12, while "12a" stops at the "a", leaves `end`
    // short of the text's end and yields null. Text too large for 64 bits sets `ec` and yields
    // null too.
    auto [end, ec] = std::from_chars(groupId.data(), groupId.data() + groupId.size(), id);
    if (groupId.empty() || ec != std::errc() || end != groupId.data() + groupId.size())
        return nullptr;
    return JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(id);
}

std::shared_ptr<JarvoSmartDeviceModel> deviceRecord(const std::string& devId)
{
    // An empty id is how the edit page marks that it shows a group, so it never reaches the cache.
    return devId.empty() ? nullptr : JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
}

std::string roomNameOf(std::int64_t roomId, std::int64_t homeId)
{
    // Ids of 0 or below mean that no room is set. The empty name then leaves the row's value
    // blank, as does a room whose model is not there.
    if (roomId <= 0)
        return "";
    auto room = JarvoSmartRoom::roomWithRoomId(roomId, homeId);
    auto model = room ? room->roomModel() : nullptr;
    return model ? model->name() : "";
}

bool blankText(const std::string& text)
{
    // An empty string counts as blank too, since the search finds nothing in it either. Just these
    // four ASCII characters are looked at; any other kind of space counts as text.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::shared_ptr<JVAlertAction> alertAction(const char* key, const char* identifier, bool bold, std::function<void()> run)
{
    auto a = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized(key), UIColor::blackColor(),
        bold ? UIFont::boldSystemFontOfSize(16) : UIFont::systemFontOfSize(16), std::move(run));
    a->setAccessibilityIdentifier(identifier);
    return a;
}

// The centred square of `image`, its shorter side scaled to `side`.
UIImagePtr squareImage(const UIImagePtr& image, double side)
{
    CGSize size = image->size();
    // A side of zero would end up as a divisor below, so such an image goes back as it came,
    // neither cropped nor scaled.
    if (size.width <= 0 || size.height <= 0)
        return image;
    const double w = size.width, h = size.height;
    // A 400 by 300 image with side 200 gives k = 200 / 300, about 0.667: the height fills the
    // square and the width becomes about 267, of which the middle 200 stays.
    const double k = w > h ? side / h : side / w;
    // With scale 1 the result measures `side` pixels each way whatever the screen's density, so
    // the picture sent has the same size from every device.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(side, side), true, 1);
    auto* context = UIGraphicsGetCurrentContext();
    context->scaleCTM(k, k);
    // The offset is in the image's own units because the context is already scaled. For 400 by 300
    // it is -50, which drops about 33 of the scaled points on each side; a tall image is shifted
    // upwards instead.
    CGPoint origin = w > h ? CGPoint { -(w - h) / 2, 0 } : CGPoint { 0, -(h - w) / 2 };
    context->drawImage(CGRect::make(origin.x, origin.y, w, h), *image);
    auto square = UIGraphicsGetImageFromCurrentImageContext();
    // Closes the context opened above, and has to come after the image is taken, since the image
    // is read from the current context.
    UIGraphicsEndImageContext();
    return square;
}

} // namespace

// Compares the ticked room with the stored one, 0 standing for none. Chosen 5 with current 5
// closes; 5 with current 3 or 0 adds; 0 with current 3 removes; 0 with 0 closes. A move from room
// 3 to 5 is a single Add, with no Remove before it.
JVRoomSelection::Action JVRoomSelection::decide(std::int64_t chosen, std::int64_t current)
{
    if (chosen != 0)
        return chosen == current ? Action::Close : Action::Add;
    return current != 0 ? Action::Remove : Action::Close;
}

// ---- edit page ---------------------------------------------------------------

void JVDeviceDetailEditViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    auto home = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
    // Settled before any row is built, because row() reads it to show or hide the arrow. Without a
    // current home the page can only be read.
    m_canEdit = home && (home->role() == 1 || home->role() == 2);
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("rename_device")));
    const double top = JV_NaviBarHeight();
    const double width = view()->bounds().size.width > 0 ? view()->bounds().size.width : 375;
    // The picture itself is a way to the icon row's choice.
    auto header = std::make_shared<UIButton>();
    header->setBackgroundColor(UIColor::whiteColor());
    header->setFrame(CGRect::make(0, top, width, 240));
    header->setAccessibilityIdentifier("edit_icon_header");
    // The page's view owns this button, so a strong pointer in its action would form a cycle and
    // keep the page alive.
    std::weak_ptr<JVDeviceDetailEditViewController> weakPage = weakFromThis<JVDeviceDetailEditViewController>();
    header->addTarget([weakPage](UIControl&) {
        if (auto self = weakPage.lock())
            self->imageButtonPressed();
    }, UIControlEventTouchUpInside);
    m_icon = std::make_shared<UIImageView>();
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_icon->setFrame(CGRect::make((width - 200) / 2, 20, 200, 200));
    m_icon->setAccessibilityIdentifier("edit_icon");
    m_icon->layer()->setBorderWidth(0.5);
    m_icon->layer()->setBorderColor(JV_HexColor(0xF0F0F0));
    header->addSubview(m_icon);
    view()->addSubview(header);
    // Only the rows' titles differ between a device and a group; the handlers are the same and
    // look at the ids themselves.
    const bool group = m_devId.empty();
    row(top + 240, "jv_activator_dev_img", "edit_icon_row", &JVDeviceDetailEditViewController::imageButtonPressed);
    auto nameRow = row(top + 296, group ? "group_rename" : "jv_activator_dev_name", "edit_name",
        &JVDeviceDetailEditViewController::nameButtonPressed);
    auto roomRow = row(top + 352, group ? "group_position" : "jv_activator_dev_position", "edit_room",
        &JVDeviceDetailEditViewController::positionButtonPressed);
    auto value = [&](const std::shared_ptr<UIView>& inRow) {
        auto label = std::make_shared<UILabel>();
        label->setFont(UIFont::systemFontOfSize(14));
        label->setTextColor(JV_HexColor(0x81828B));
        label->setTextAlignment(NSTextAlignment::Right);
        // Ends 32 points from the right edge to leave space for the arrow: at width 375 the label
        // spans 193 to 343 and the arrow 352 to 360.
        label->setFrame(CGRect::make(width - 32 - 150, 20, 150, 16));
        inRow->addSubview(label);
        return label;
    };
    m_name = value(nameRow);
    m_room = value(roomRow);
    UIInstanceNames::setAll(*this, { JV_INSTANCE_NAME(m_icon), JV_INSTANCE_NAME(m_name), JV_INSTANCE_NAME(m_room) });
    // Comes last because it writes to m_icon, m_name and m_room without checking them, and all
    // three are created above.
    bindData();
}

// Builds one 56-point row whose whole area is a button calling `action`, and returns the row's
// view so that the caller can add a value label. The callers place the rows 56 points apart, at
// 240, 296 and 352 below the bar.
std::shared_ptr<UIView> JVDeviceDetailEditViewController::row(double y, const std::string& titleKey,
    const std::string& identifier, void (JVDeviceDetailEditViewController::*action)())
{
    const double width = view()->bounds().size.width > 0 ? view()->bounds().size.width : 375;
    auto line = std::make_shared<UIView>();
    line->setBackgroundColor(UIColor::whiteColor());
    line->setFrame(CGRect::make(0, y, width, 56));
    auto title = std::make_shared<UILabel>();
    title->setFont(UIFont::systemFontOfSize(16));
    title->setTextColor(JV_HexColor(0x22242C));
    title->setText(jv_localized(titleKey));
    title->setFrame(CGRect::make(16, 16, 160, 24));
    auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow"));
    arrow->setFrame(CGRect::make(width - 15 - 8, 16, 8, 24));
    // Hiding the arrow doesn't disable the button; each handler tests m_canEdit again for itself.
    arrow->setHidden(!m_canEdit);
    m_arrows.push_back(arrow);
    // The row's title sits in its button: a tap on what the row says is a tap on the row.
    auto button = std::make_shared<UIButton>();
    button->setFrame(CGRect::make(0, 0, width, 56));
    button->setAccessibilityIdentifier(identifier);
    button->addSubview(title);
    button->addSubview(arrow);
    std::weak_ptr<JVDeviceDetailEditViewController> weak = weakFromThis<JVDeviceDetailEditViewController>();
    button->addTarget([weak, action](UIControl&) {
        if (auto self = weak.lock())
            ((*self).*action)();
    }, UIControlEventTouchUpInside);
    line->addSubview(button);
    view()->addSubview(line);
    return line;
}

// The label exists only after viewDidLoad, so an earlier call gets an empty string.
std::string JVDeviceDetailEditViewController::shownName() const { return m_name ? m_name->text() : ""; }
std::string JVDeviceDetailEditViewController::shownRoom() const { return m_room ? m_room->text() : ""; }

// Fills the views from the cache alone and sends no request, so callers run it once a change has
// been answered. The device's record is preferred, then the group's; with neither, the picture
// address and both texts are empty.
void JVDeviceDetailEditViewController::bindData()
{
    std::string icon, name, room;
    if (auto device = deviceRecord(m_devId)) {
        icon = device->iconUrl();
        name = device->name();
        room = roomNameOf(device->roomId(), device->homeId());
    } else if (auto group = groupRecord(m_groupId)) {
        icon = group->iconUrl();
        name = group->name();
        room = roomNameOf(group->roomId(), group->homeId());
    }
    jv_setImageWithURL(m_icon, icon);
    m_name->setText(name);
    m_room->setText(room);
}

void JVDeviceDetailEditViewController::imageButtonPressed()
{
    const bool camera = JVAvatarCameraViewController::isAvailableCamera();
    const bool album = JVAvatarAlbumViewController::isAvailableAlbum();
    // With neither camera nor album the sheet would hold nothing but Cancel, so it isn't opened.
    if (!m_canEdit || (!camera && !album))
        return;
    auto sheet = JVAlertView::initSimpleAlertWithTitle("", "", JVAlertViewStyle::ActionSheet);
    auto button = [](const char* key, const char* identifier, std::function<void()> run) {
        auto a = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized(key), UIColor::blackColor(),
            UIFont::systemFontOfSize(16), std::move(run));
        a->setAccessibilityIdentifier(identifier);
        return a;
    };
    auto cancel = button("cancel", "select_album_cancel", nullptr);
    cancel->setIsCancel(true);
    sheet->addAlertAction(cancel);
    std::weak_ptr<JVDeviceDetailEditViewController> weak = weakFromThis<JVDeviceDetailEditViewController>();
    // Copied into both source actions, since the picking may end long after this method has
    // returned. A page closed meanwhile simply drops the picture.
    auto picked = [weak](const UIImagePtr& image) {
        if (auto self = weak.lock())
            self->upLoadImage(image);
    };
    if (camera)
        sheet->addAlertAction(button("ipc_panel_button_screenshot", "select_from_camera", [picked] {
            jv_usageEvent(kIconSourceEvent, Value::dict({ { "sourceType", 1 } }));
            JVAvatarCameraFlow::pick(kLogModule, picked);
        }));
    if (album)
        sheet->addAlertAction(button("headportrait_change_select", "select_from_album", [picked] {
            jv_usageEvent(kIconSourceEvent, Value::dict({ { "sourceType", 0 } }));
            JVAvatarAlbumFlow::pick(picked);
        }));
    jv_usageEvent(kIconSheetEvent);
    sheet->show();
}

void JVDeviceDetailEditViewController::nameButtonPressed()
{
    // While a rename or an upload is waiting for its answer the dialog stays shut, as
    // doModifyDeviceName() would ignore its name anyway.
    if (!m_canEdit || m_busy)
        return;
    showNameDialog(m_name->text(), "");
    JVDeviceDetailEvents::record(JVDeviceDetailEvents::kEditName);
}

void JVDeviceDetailEditViewController::showNameDialog(const std::string& name, const std::string& message)
{
    // A shared box for the text field: the alert's setup block fills it and the Confirm action
    // reads it later. The pointer inside is weak so that the action doesn't keep the field alive.
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    auto alert = JVAlertView::initWithTextFieldAndTitle(jv_localized("rename"), message, 1,
        [field, name](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) {
            *field = textField;
            textField->setText(name);
            textField->setAccessibilityIdentifier("edit_name_field");
        },
        {}, "", nullptr);
    // Closed by its buttons: a refused name stays in the field to be mended.
    alert->setDismissOnAction(false);
    alert->setDisableButtonIfNoText(true);
    // Weak because the alert holds its own actions; a strong copy in them would keep it from ever
    // being freed.
    std::weak_ptr<JVAlertView> shown = alert;
    alert->addAlertAction(alertAction("cancel", "edit_name_cancel", false, [shown] {
        if (auto alert = shown.lock())
            alert->dismissAnimated();
    }));
    std::weak_ptr<JVDeviceDetailEditViewController> weak = weakFromThis<JVDeviceDetailEditViewController>();
    alert->addAlertAction(alertAction("Confirm", "edit_name_confirm", true, [weak, field, shown] {
        auto self = weak.lock();
        auto textField = field->lock();
        if (!self || !textField)
            return;
        // Controls are stripped before the blank test, so what is tested is exactly what is sent,
        // and a name with nothing else in it is refused.
        std::string name = JVNameRule::withoutBidiControls(textField->text());
        if (blankText(name)) {
            JXProgressUtils::showError(jv_localized("device_name_is_null"));
            return;
        }
        // The dialog closes before the request starts. If the name is refused, renameFailed()
        // opens a new one holding the same text.
        if (auto alert = shown.lock())
            alert->dismissAnimated();
        self->doModifyDeviceName(name);
    }));
    alert->show();
}

// Sets m_busy and sends the name. The flag is released by `done`, by renameFailed() for an error
// other than a network one, or by rereadAnswered() once an unclear outcome is settled.
void JVDeviceDetailEditViewController::doModifyDeviceName(const std::string& name)
{
    if (m_busy)
        return;
    m_busy = true;
    showProgressView();
    std::weak_ptr<JVDeviceDetailEditViewController> weak = weakFromThis<JVDeviceDetailEditViewController>();
    auto done = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // Flag and progress are cleared first, then the labels are read again, and the delegate is
        // told last, when the page already shows its new state.
        self->m_busy = false;
        self->hideProgressView();
        self->bindData();
        if (auto d = self->m_delegate.lock())
            d->deviceDetailEditViewControllerInfoChanged();
    };
    // Once the page is gone there is nowhere to reopen the dialog, so the error is shown on its
    // own.
    auto failed = [weak, name](const NSError& e) {
        if (auto self = weak.lock())
            self->renameFailed(name, e);
        else
            JXProgressUtils::showError(e);
    };
    // The `else` belongs to this test of the id. A device id for which no object is found
    // therefore goes on to the error at the end, without trying the group.
    if (!m_devId.empty()) {
        if (auto device = JarvoSmartDevice::deviceWithDeviceId(m_devId)) {
            device->updateName(name, done, failed);
            return;
        }
    } else if (auto group = JarvoSmartGroup::groupWithGroupId(m_groupId)) {
        group->updateGroupName(name, done, failed);
        return;
    }
    // Neither object was found, so no request will call back. Going through renameFailed() ends
    // the busy state begun above.
    renameFailed(name, NSError::errorWithDomain("JVDeviceDetail", 1501, "the device or group is gone"));
}

void JVDeviceDetailEditViewController::renameFailed(const std::string& name, const NSError& error)
{
    // No answer came: the cloud may still take the name, so the page says
    // so and asks the cloud what it holds once it answers again.
    if (error.code() == JVSDKErrorNetwork) {
        // m_busy stays set on this path, so no other rename or upload can start until
        // rereadAnswered() has compared this name with what the cloud holds.
        m_unsettledName = name;
        hideProgressView();
        JVProgressHUD::showLightLoadingMessage(jv_localized("jv_outcome_not_known_yet"), view());
        rereadAfterRename();
        return;
    }
    // Cleared before the dialog reopens; otherwise its Confirm would run into the m_busy test in
    // doModifyDeviceName() and send nothing.
    m_busy = false;
    hideProgressView();
    // The refusal is said in the dialog, over the name as it was typed.
    showNameDialog(name, error.localizedDescription());
}

// Asks the cloud for the current state and repeats after kRereadDelay for as long as the network
// fails. An answer, any other error, a missing object or the closing of the page ends the loop.
void JVDeviceDetailEditViewController::rereadAfterRename()
{
    std::weak_ptr<JVDeviceDetailEditViewController> weak = weakFromThis<JVDeviceDetailEditViewController>();
    auto answered = [weak] {
        if (auto self = weak.lock())
            self->rereadAnswered();
    };
    auto unanswered = [weak](const NSError& e) {
        auto self = weak.lock();
        if (!self)
            return;
        // Any error other than a network one also ends the waiting; the page then goes by what the
        // cache holds.
        if (e.code() != JVSDKErrorNetwork) {
            self->rereadAnswered();
            return;
        }
        // The waiting block holds the page weakly, so leaving the page stops the retries instead
        // of keeping it alive for them.
        DispatchQueue::main()->after(kRereadDelay, [weak] {
            if (auto self = weak.lock())
                self->rereadAfterRename();
        });
    };
    if (!m_devId.empty()) {
        if (auto device = JarvoSmartDevice::deviceWithDeviceId(m_devId)) {
            // The device object lives until its answer.
            device->syncWithCloud([device, answered] { answered(); },
                [device, unanswered](const NSError& e) { unanswered(e); });
            return;
        }
    } else if (auto group = JarvoSmartGroup::groupWithGroupId(m_groupId)) {
        // For a group the detail of its whole home is fetched. The home object is captured by both
        // callbacks and so lives until one of them has run.
        if (auto home = JarvoSmartHome::homeWithHomeId(group->groupModel() ? group->groupModel()->homeId() : 0)) {
            home->getHomeDetailWithSuccess([home, answered](const auto&) { answered(); },
                [home, unanswered](const NSError& e) { unanswered(e); });
            return;
        }
    }
    // With no object to ask there will be no callback, so the rename is settled from the cache at
    // once.
    rereadAnswered();
}

void JVDeviceDetailEditViewController::rereadAnswered()
{
    // A moved-from string has no guaranteed content, hence the explicit clear; the typed name
    // lives on in the local copy.
    std::string typed = std::move(m_unsettledName);
    m_unsettledName.clear();
    m_busy = false;
    JVProgressHUD::hideAllHUDFor(view());
    // Has to precede the comparison below, which reads the label. If "Lamp 2" was typed and the
    // label now says "Lamp", the dialog returns with "Lamp 2" in it; if both agree, nothing more
    // is shown.
    bindData();
    if (auto d = m_delegate.lock())
        d->deviceDetailEditViewControllerInfoChanged();
    // The cloud kept the old name: the typed one waits in the dialog.
    if (m_name->text() != typed)
        showNameDialog(typed, jv_localized("jv_rename_not_taken"));
}

void JVDeviceDetailEditViewController::positionButtonPressed()
{
    if (!m_canEdit)
        return;
    auto nav = navigationController();
    if (!nav)
        return;
    auto rooms = std::make_shared<JXDeviceRoomSelectionViewController>();
    // Both ids are handed on as they are; the room page works out from the cached records which of
    // them it serves.
    rooms->setDevId(m_devId);
    rooms->setGroupId(m_groupId);
    std::weak_ptr<JVDeviceDetailEditViewController> weak = weakFromThis<JVDeviceDetailEditViewController>();
    rooms->setHandleCompletion([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->bindData();
        if (auto d = self->m_delegate.lock())
            d->deviceDetailEditViewControllerInfoChanged();
    });
    nav->pushViewController(rooms, true);
    JVDeviceDetailEvents::record(JVDeviceDetailEvents::kEditRoom);
}

void JVDeviceDetailEditViewController::upLoadImage(const UIImagePtr& image)
{
    if (!m_canEdit || !image || m_busy)
        return;
    // Cropped to 200 by 200, the size of the page's icon view, so the picture uploaded has the
    // same framing as the one shown.
    auto square = squareImage(image, 200);
    // A missing square is turned into an error result, so a failed crop and a failed PNG encoding
    // leave through the same branch.
    auto png = square ? square->pngData() : Result<Bytes>(std::unexpected(NSError::errorWithDomain("JVDeviceDetail", 1501, "no picture")));
    if (!png) {
        JXProgressUtils::showError(png.error());
        return;
    }
    // Set only once the PNG is ready, so the early returns above have no flag to undo.
    m_busy = true;
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVDeviceDetailEditViewController> weak = weakFromThis<JVDeviceDetailEditViewController>();
    auto done = [weak, square] {
        // The indicator sits on the key window rather than on the page, so it has to be hidden
        // even when the page is already gone.
        JVProgressHUD::hideHUDForKeyWindow();
        auto self = weak.lock();
        if (!self)
            return;
        self->m_busy = false;
        // Shows the uploaded square itself instead of loading the picture again from its address,
        // and gives the delegate the same image.
        self->m_icon->setImage(square);
        if (auto d = self->m_delegate.lock())
            d->iconImageChanged(square);
    };
    auto failed = [weak](const NSError& e) {
        JVProgressHUD::hideHUDForKeyWindow();
        if (auto self = weak.lock())
            self->m_busy = false;
        JXProgressUtils::showError(e);
    };
    if (!m_devId.empty()) {
        if (auto device = JarvoSmartDevice::deviceWithDeviceId(m_devId)) {
            device->updateIcon(*png, done, failed);
            return;
        }
    } else if (auto group = JarvoSmartGroup::groupWithGroupId(m_groupId)) {
        group->updateIcon(*png, done, failed);
        return;
    }
    // Calling the closure directly also hides the indicator and releases m_busy, which no request
    // is left to do.
    failed(NSError::errorWithDomain("JVDeviceDetail", 1501, "the device or group is gone"));
}

// ---- room selection ----------------------------------------------------------

void JXDeviceRoomSelectionViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_activator_dev_position")));
    auto save = JVNavigationBarItem::itemWithTitle(jv_localized("jv_smart_scene_save"));
    save->setNormalTintColor(JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0x1E6FFF));
    save->setAccessibilityIdentifier("room_save");
    save->setTarget(shared_from_this());
    // The cast holds because the target set just above is this controller.
    save->setAction([](NSObject& self, JVNavigationBarItem&) { static_cast<JXDeviceRoomSelectionViewController&>(self).save(); });
    setJv_topBarRightItem(*this, save);
    auto home = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
    m_homeId = home ? home->homeId() : 0;
    // reload() draws its rows from this list, so a tap on a room redraws them without asking the
    // cache again.
    m_rooms = JVHomeCacheService::sharedInstance()->getRoomListWithHomeId(m_homeId);
    auto device = deviceRecord(m_devId);
    auto group = groupRecord(m_groupId);
    // Given both, nothing is preselected.
    if (device && !group && device->roomId() > 0)
        m_selected = device->roomId();
    else if (group && !device && group->roomId() > 0)
        m_selected = group->roomId();
    m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // Registers the cell class under its identifier, which has to happen before reload() asks for
    // cells by that identifier.
    m_tableView->jv_config_bundle(
        [](JVTableViewMaker& m) { m.cls(JXDeviceRoomSelectionTableViewCell::kIdentifier, JXDeviceRoomSelectionTableViewCell::kClassName); },
        "JVDeviceDetail");
    view()->addSubview(m_tableView);
    if (m_rooms.empty())
        jv_showEmptyView(*view(), true);
    else
        jv_hideEmptyView(*view(), true);
    reload();
}

std::optional<std::string> JXDeviceRoomSelectionViewController::titleForEmptyView()
{
    return jv_localized("room_list_empty");
}

void JXDeviceRoomSelectionViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight() + 16;
    // The table was created with an empty frame and gets its real one here, on each layout. The
    // height stops at 0: with a top of 104 in a view 80 high it would otherwise be -24.
    m_tableView->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

void JXDeviceRoomSelectionViewController::reload()
{
    std::weak_ptr<JXDeviceRoomSelectionViewController> weak = weakFromThis<JXDeviceRoomSelectionViewController>();
    m_tableView->jv_setup([&](JVTableViewMaker& m) {
        m.section("rooms");
        for (std::size_t i = 0; i < m_rooms.size(); ++i) {
            // Copied into the tap block, which outlives this loop; an index or a reference could
            // point to a different room by then.
            const std::int64_t id = m_rooms[i]->roomId();
            m.cell(JXDeviceRoomSelectionTableViewCell::kIdentifier).height(56)
                .accessibilityIdentifier("location_room_0_" + std::to_string(i))
                .customData(Value::dict({ { "name", m_rooms[i]->name() }, { "selected", id == m_selected } }))
                .selectBlock([weak, id](const auto&) {
                    if (auto self = weak.lock())
                        self->selectRoom(id);
                });
        }
    });
}

void JXDeviceRoomSelectionViewController::selectRoom(std::int64_t roomId)
{
    // A second tap on the ticked room clears the choice: 7 tapped while 7 is set gives 0, which
    // save() turns into a removal. Tapping 7 while 3 is set just moves the tick.
    m_selected = m_selected == roomId ? 0 : roomId;
    reload();
}

// The group is looked up first, matching save(), where a group with a record also wins over the
// device. A 0 means no room or no record.
std::int64_t JXDeviceRoomSelectionViewController::currentRoomId() const
{
    if (auto group = groupRecord(m_groupId))
        return group->roomId();
    if (auto device = deviceRecord(m_devId))
        return device->roomId();
    return 0;
}

void JXDeviceRoomSelectionViewController::finish()
{
    m_busy = false;
    // Runs before the pop, so the page underneath has been brought up to date by the time it comes
    // back into view.
    if (m_done)
        m_done();
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void JXDeviceRoomSelectionViewController::save()
{
    if (m_busy)
        return;
    const bool group = !m_groupId.empty() && groupRecord(m_groupId);
    if (!group && !deviceRecord(m_devId))
        return;
    // Read from the cache at the moment of saving, not remembered from when the page opened, so
    // the decision rests on the latest record held.
    const std::int64_t current = currentRoomId();
    const auto action = JVRoomSelection::decide(m_selected, current);
    if (action == JVRoomSelection::Action::Close) {
        if (auto nav = navigationController())
            nav->popViewControllerAnimated(true);
        return;
    }
    m_busy = true;
    const bool add = action == JVRoomSelection::Action::Add;
    // A removal is addressed to the room being left, because m_selected is 0 in that case; an
    // addition goes to the chosen room.
    auto room = JarvoSmartRoom::roomWithRoomId(add ? m_selected : current, m_homeId);
    std::weak_ptr<JXDeviceRoomSelectionViewController> weak = weakFromThis<JXDeviceRoomSelectionViewController>();
    if (add)
        JXProgressUtils::showMessag("", nullptr);
    // The room object lives until its request answers.
    auto done = [weak, room, add] {
        // The indicator is shown only for an addition, so only an addition may hide it; otherwise
        // a removal could take away one that belongs to something else.
        if (add)
            JVProgressHUD::hideHUDForKeyWindow();
        if (auto self = weak.lock())
            self->finish();
    };
    auto failed = [weak, room, add](const NSError& e) {
        if (add)
            JVProgressHUD::hideHUDForKeyWindow();
        // The page stays open with its choice untouched, and with the flag released Save can be
        // pressed again.
        if (auto self = weak.lock())
            self->m_busy = false;
        JXProgressUtils::showError(e);
    };
    if (!room) {
        // Without a room object no request can be made; the failure closure releases m_busy, set
        // above, and shows the error.
        failed(NSError::errorWithDomain("JVDeviceDetail", 1501, "room id invalid"));
        return;
    }
    // Exactly one of the four requests goes out, and its answer reaches either `done`, which
    // closes the page, or `failed`, which keeps it open.
    if (group)
        add ? room->addGroupWithGroupId(m_groupId, done, failed) : room->removeGroupWithGroupId(m_groupId, done, failed);
    else
        add ? room->addDeviceWithDeviceId(m_devId, done, failed) : room->removeDeviceWithDeviceId(m_devId, done, failed);
}
