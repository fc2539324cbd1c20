/*
 * Builds a picture header and three table rows from the device object and turns row taps into
 * device updates. initData fixes the row order as picture, name, room; rename and
 * deviceRoomChanged later patch rows 1 and 2 by index instead of rebuilding the list. The picture
 * goes another way: configCell refills the header's image view from the device's icon URL, so a
 * table reload refreshes it too. A chosen image is cropped to a square and encoded as PNG before
 * it is sent. Answers come back through weak captures, so they do not touch a page that is gone.
 */
#include "features/camera/settings/pages/JarvoSmartCameraInfoViewController.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/pages/JarvoSmartCameraPictureCell.h"
#include "features/camera/settings/pages/JarvoSmartCameraRoomSelectViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/avatar/JVAvatarAlbumFlow.h"
#include "uikit/avatar/JVAvatarCameraViewController.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JarvoSmartCameraInfoViewController);
JV_INSTANCE_VARIABLES(JarvoSmartCameraInfoViewController, m_pictureView)

namespace {

using Row = JarvoSmartCameraSettingRowModel;

// Why a chosen picture never reaches the cloud.
constexpr const char* kIconErrorDomain = "JarvoSmartCameraSettingErrorDomain";
// The offline reminder uses the same domain string with code 3, so a new code here must differ
// from that one as well as from 4 and 5.
constexpr long kIconUnreadable = 4;
constexpr long kIconDeviceGone = 5;

} // namespace

// Length is counted in UTF-16 units, not visible characters: 50 plain letters pass and 51 do not,
// while 26 emoji that take two units each make 52 and are refused.
std::optional<std::string> JarvoSmartCameraInfoViewController::nameProblem(const std::string& name)
{
    if (name.empty())
        return std::string("device_name_is_null");
    if (utf16Length(name) > kNameMaxLength)
        return std::string("jv_modify_device_name_length_limit");
    return std::nullopt;
}

void JarvoSmartCameraInfoViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    if (auto object = device())
        object->setDelegate(std::dynamic_pointer_cast<JarvoSmartDeviceDelegate>(shared_from_this()));
    // The header must exist before initData reloads the table, because configCell writes into the
    // m_pictureView created there. The picture cell class is likewise registered before a row asks
    // for its reuse identifier.
    tableView()->setTableHeaderView(tableHeaderView());
    tableView()->registerClass<JarvoSmartCameraPictureCell>(JarvoSmartCameraPictureCell::kReuse);
    initData();
    // The block holds the page weakly, so the registered block does not itself keep a closed page
    // alive.
    std::weak_ptr<JarvoSmartCameraInfoViewController> weak = weakFromThis<JarvoSmartCameraInfoViewController>();
    NSNotificationCenter::defaultCenter().addObserver(shared_from_this(),
        JarvoSmartCameraSettingViewController::kRoomChangedNotification, [weak](const NSNotification& n) {
            if (auto self = weak.lock())
                self->deviceRoomChanged(n);
        });
}

// Each call makes a new image view and points m_pictureView at it, so configCell fills the header
// built last. The 200-point picture sits 20 points from the top and bottom of the 240-point band;
// on a 390-point screen its left edge is at (390 - 200) / 2 = 95.
std::shared_ptr<UIImageView> JarvoSmartCameraInfoViewController::tableHeaderView()
{
    auto header = std::make_shared<UIImageView>();
    header->setFrame(CGRect { 0, 0, JV_ScreenWidth(), 240 });
    header->setBackgroundColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->contentColor());
    m_pictureView = std::make_shared<UIImageView>();
    m_pictureView->setFrame(CGRect { (JV_ScreenWidth() - 200) / 2, 20, 200, 200 });
    header->addSubview(m_pictureView);
    return header;
}

// A missing device, model, home or home record counts as not an administrator, so the page falls
// back to its read-only form. A role of 0 or below is read-only too.
bool JarvoSmartCameraInfoViewController::isAdmin()
{
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    auto home = model ? JarvoSmartHome::homeWithHomeId(model->homeId()) : nullptr;
    auto record = home ? home->homeModel() : nullptr;
    return record && record->role() > 0;
}

std::string JarvoSmartCameraInfoViewController::devicePosition()
{
    return JarvoSmartCameraSettingViewController::roomNameOf(device());
}

void JarvoSmartCameraInfoViewController::initData()
{
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    bool admin = isAdmin();
    auto self = weakFromThis<JarvoSmartCameraInfoViewController>().lock();
    // Takes the action for every row but attaches it only for an administrator; for others the row
    // gets neither arrow nor action, and automatic performing is switched off. This is where the
    // page withholds editing, since the action methods do not check the role themselves.
    auto row = [&](const char* key, std::optional<std::string> right, Row::Action action) {
        auto r = Row::arrowModelWithLeftText_rightText(jv_localized(key), std::move(right));
        if (!admin) {
            r->setAccessoryType(JarvoSmartCameraAccessoryType::None);
            r->setAutoPerformAction(false);
        } else {
            r->setAction(std::move(action));
        }
        return r;
    };
    auto picture = row("jv_activator_dev_img", std::nullopt, Row::weakAction(self, &JarvoSmartCameraInfoViewController::pictureAction));
    picture->setReuseIdentifier(JarvoSmartCameraPictureCell::kReuse);
    auto name = row("rename_device", model ? model->name() : std::string(),
        Row::weakAction(self, &JarvoSmartCameraInfoViewController::modifyNameAction));
    // An empty room name becomes no right text at all, the same rule deviceRoomChanged applies
    // when it updates the row.
    std::string room = devicePosition();
    auto position = row("device_position", room.empty() ? std::nullopt : std::optional(room),
        Row::weakAction(self, &JarvoSmartCameraInfoViewController::positionAction));
    // Keep this order: rename writes to index 1 and deviceRoomChanged to index 2.
    auto section = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, { picture, name, position });
    section->setHeaderHeight(0.01);
    setDatas({ section });
    tableView()->reloadData();
}

// The picture belongs to the header, not to the row being configured; it is set here so that each
// reload picks up the current icon URL. With an empty URL the image view keeps what it shows.
void JarvoSmartCameraInfoViewController::configCell(UITableViewCell& cell, const RowPtr& row)
{
    JarvoSmartCameraBaseSettingViewController::configCell(cell, row);
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    if (model && !model->iconUrl().empty())
        jv_setImageWithURL(m_pictureView, model->iconUrl());
}

// Reloading leads back to configCell, which reads the icon URL again; the row models themselves
// are left as they are.
void JarvoSmartCameraInfoViewController::deviceInfoUpdate(JarvoSmartDevice&)
{
    if (tableView())
        tableView()->reloadData();
}

void JarvoSmartCameraInfoViewController::pictureAction()
{
    std::weak_ptr<JarvoSmartCameraInfoViewController> weak = weakFromThis<JarvoSmartCameraInfoViewController>();
    // Shared by the album and camera entries, so both sources end in the same uploadImage path.
    auto picked = [weak](const UIImagePtr& image) {
        if (auto self = weak.lock())
            self->uploadImage(image);
    };
    auto sheet = JVAlertView::initSimpleAlertWithTitle("", "", JVAlertViewStyle::ActionSheet);
    auto action = [](const char* key, const char* identifier, std::function<void()> run) {
        auto a = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized(key), UIColor::blackColor(),
            UIFont::systemFontOfSize(16), std::move(run));
        a->setAccessibilityIdentifier(identifier);
        return a;
    };
    auto cancel = action("cancel", "select_album_cancel", nullptr);
    cancel->setIsCancel(true);
    sheet->addAlertAction(cancel);
    sheet->addAlertAction(action("headportrait_change_select", "select_from_album", [picked] { JVAvatarAlbumFlow::pick(picked); }));
    // A phone without a camera is offered the album alone, not a dead row.
    if (JVAvatarCameraViewController::isAvailableCamera())
        sheet->addAlertAction(action("ipc_panel_button_screenshot", "select_from_camera", [picked] {
            auto picker = std::make_shared<JVAvatarCameraViewController>();
            picker->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
            picker->finishCapture = picked;
            // Refused access or a camera that cannot start: back to the page, saying why.
            picker->onError = [](const std::shared_ptr<JVAvatarPickingController>& controller, const NSError& error) {
                auto tell = [error] {
                    if (error.code() == 10)
                        JVPermissionUtil::showAppSettingsTip(jv_localized("jv_set_photo"));
                };
                // The tip is passed as the dismissal's completion, so it appears once the camera
                // screen has left rather than on top of a screen that is going away. Without a
                // controller there is nothing to wait for.
                if (controller)
                    controller->dismissViewControllerAnimated(true, tell);
                else
                    tell();
            };
            if (auto top = JV_TopViewController())
                top->presentViewController(picker, true);
        }));
    sheet->show();
}

// Returns null for a missing image, a side of zero or less, or an image without area; the size
// checks also keep the division below from dividing by zero.
UIImagePtr JarvoSmartCameraInfoViewController::squareImageFromImage_scaledToSize(const UIImagePtr& image, double side)
{
    if (!image || side <= 0)
        return nullptr;
    CGSize size = image->size();
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    // The shorter edge is scaled to fill the side and the longer one is centred, its ends falling
    // outside the canvas. For 800 x 400 and side 200 the scale is 0.5 and the offset -200, so the
    // image is drawn 400 x 200 from x = -100 and its middle 200 points remain. An exact square
    // takes the second branch with offset 0.
    bool landscape = size.width > size.height;
    double scale = side / (landscape ? size.height : size.width);
    CGPoint at = landscape ? CGPoint { -(size.width - size.height) / 2, 0 } : CGPoint { 0, -(size.height - size.width) / 2 };
    double screenScale = UIScreen::mainScreen()->scale();
    // The canvas is measured in points: side 200 on a screen of scale 3 gives 600 x 600 pixels. A
    // scale that is not positive is replaced by 1.
    UIGraphicsBeginImageContextWithOptions(CGSize { side, side }, true, screenScale > 0 ? screenScale : 1);
    if (auto context = UIGraphicsGetCurrentContext())
        context->drawImage(CGRect { at.x * scale, at.y * scale, size.width * scale, size.height * scale }, *image);
    // The image has to be taken before the context is ended, since ending it removes it from the
    // stack.
    auto square = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return square;
}

void JarvoSmartCameraInfoViewController::uploadImage(const UIImagePtr& image)
{
    auto square = squareImageFromImage_scaledToSize(image, 200);
    auto object = device();
    // A failed crop is turned into a failed result, so the check on png below covers both a
    // missing square and a failed encoding. The text the user sees is built there, not taken from
    // this error.
    auto png = square ? square->pngData() : Result<Bytes>(makeError(kIconErrorDomain, kIconUnreadable, "no picture"));
    // Either way the user chose a picture and waits for it: say why none comes.
    if (!object)
        return JXProgressUtils::showError(
            NSError::errorWithDomain(kIconErrorDomain, kIconDeviceGone, jv_localized("ipc_device_icon_device_gone")));
    if (!png)
        return JXProgressUtils::showError(
            NSError::errorWithDomain(kIconErrorDomain, kIconUnreadable, jv_localized("ipc_device_icon_unreadable")));
    std::weak_ptr<JarvoSmartCameraInfoViewController> weak = weakFromThis<JarvoSmartCameraInfoViewController>();
    // Shown only after both checks, so an early return leaves no indicator behind.
    JXProgressUtils::showMessag("", view());
    object->updateIcon(*png,
        [weak] {
            if (auto self = weak.lock())
                JXProgressUtils::hideHUDForView(self->view(), false);
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                JXProgressUtils::hideHUDForView(self->view(), false);
            // Outside the page check on purpose of reach: the error is shown even when the page
            // has gone, whereas rename reports its failure only on a living page.
            JXProgressUtils::showError(error);
        });
}

void JarvoSmartCameraInfoViewController::modifyNameAction(JarvoSmartCameraSettingRowModel&)
{
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    std::weak_ptr<JarvoSmartCameraInfoViewController> weak = weakFromThis<JarvoSmartCameraInfoViewController>();
    showNameInput_complete(model ? model->name() : std::string(), [weak](const std::string& name) {
        if (auto self = weak.lock())
            self->rename(name);
    });
}

void JarvoSmartCameraInfoViewController::showNameInput_complete(const std::string& current,
    std::function<void(const std::string&)> complete)
{
    // A slot shared by the two blocks below: the first stores the text field when the alert sets
    // it up, the second reads it when a button is tapped. The slot holds it weakly, so the blocks
    // do not keep the field alive.
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    auto alert = JVAlertView::initWithTextFieldAndTitle(jv_localized("rename_device"), "", 1,
        [field, current](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) {
            *field = textField;
            textField->setText(current);
            textField->setAccessibilityIdentifier("camera_name_field");
        },
        { jv_localized("save") }, jv_localized("cancel"),
        [field, complete = std::move(complete)](const JVAlertView::Ptr&, long index) {
            // Cancel (index 0) changes nothing.
            auto textField = field->lock();
            // A field that no longer exists is treated like Cancel, so complete is never called
            // without a text to give it.
            if (textField && index != 0 && complete)
                complete(textField->text());
        });
    // Blocks saving an empty field in the alert; rename still runs nameProblem, which also covers
    // the length and callers that bypass the alert.
    alert->setDisableButtonIfNoText(true);
    alert->show();
}

void JarvoSmartCameraInfoViewController::rename(const std::string& name)
{
    // Checked before the indicator appears and before anything is sent, so a refused name has
    // nothing to undo.
    if (auto problem = nameProblem(name))
        return jv_showWarning(jv_localized(*problem));
    auto object = device();
    if (!object)
        return;
    std::weak_ptr<JarvoSmartCameraInfoViewController> weak = weakFromThis<JarvoSmartCameraInfoViewController>();
    JXProgressUtils::showMessag("", view());
    object->updateName(name,
        [weak, name] {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), false);
            // The row takes the new name only after the update succeeds; on failure it keeps the
            // old one. The size check protects index 1 if the rows have not been built.
            if (!self->datas().empty() && self->datas()[0]->rowModels.size() > 1)
                self->datas()[0]->rowModels[1]->setRightText(name);
            self->tableView()->reloadData();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                JXProgressUtils::hideHUDForView(self->view(), false);
                self->jv_showToast(error.localizedDescription());
            }
        });
}

// No result is handed back here: the room row changes when the room notification reaches
// deviceRoomChanged.
void JarvoSmartCameraInfoViewController::positionAction()
{
    auto page = std::make_shared<JarvoSmartCameraRoomSelectViewController>();
    page->setDevId(devId());
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

void JarvoSmartCameraInfoViewController::deviceRoomChanged(const NSNotification& notification)
{
    // The notification may concern another camera, so its devId must match. At least three rows
    // are needed because the room is at index 2.
    if (notification.userInfo["devId"].stringValue() != devId() || datas().empty() || datas()[0]->rowModels.size() < 3)
        return;
    // The room is read from the device, not from the notification, so the device must already hold
    // its new room when the notification is posted.
    std::string room = devicePosition();
    datas()[0]->rowModels[2]->setRightText(room.empty() ? std::nullopt : std::optional(room));
    tableView()->reloadData();
}
