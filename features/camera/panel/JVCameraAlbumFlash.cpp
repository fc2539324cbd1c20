/*
 * Builds the album entrance and runs its short life. Showing one clears the queue, makes a new
 * entrance at the template's frame and parent, fades it in, and starts a timer that hands it to
 * hideFlashAlbumEntrance, which fades it out and takes it off the page. Delayed steps hold the
 * flash and the entrance weakly, so an entrance replaced early just drops out of the chain. The
 * free functions guard saving with the photo permission and push the album page.
 */
#include "features/camera/panel/JVCameraAlbumFlash.h"

#include <algorithm>

#include "features/camera/panel/JVCameraPageSetters.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/panel/screens/JVPanelScreenSetters.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"

namespace {

constexpr double kPictureWidth = 74;
constexpr double kPictureHeight = 45;
constexpr double kButtonWidth = 80;
constexpr double kButtonHeight = 29;
constexpr double kMargin = 10;

// Places an entrance's parts for its current size.
void placeEntrance(UIView& entrance)
{
    // The indexes follow the order in which createFlashEntranceView adds the parts: picture,
    // button, label. Changing that order there would swap the frames here.
    const auto& parts = entrance.subviews();
    if (parts.size() < 3)
        return;
    CGSize size = entrance.bounds().size;
    parts[0]->setFrame({ kMargin, (size.height - kPictureHeight) / 2, kPictureWidth, kPictureHeight });
    parts[1]->setFrame(
        { size.width - kMargin - kButtonWidth, (size.height - kButtonHeight) / 2, kButtonWidth, kButtonHeight });
    // The label gets what is left between picture and button. At width 375, left is 94 and right
    // is 275, so it is 181 wide; at width 180, right is 80, and the max keeps the width at 0
    // instead of -14.
    double left = kMargin + kPictureWidth + kMargin, right = size.width - kMargin - kButtonWidth - kMargin;
    parts[2]->setFrame({ left, 0, std::max(0.0, right - left), size.height });
}

} // namespace

const std::shared_ptr<UIView>& JVCameraAlbumFlash::flashEntranceView()
{
    if (!m_template)
        m_template = createFlashEntranceView();
    return m_template;
}

std::shared_ptr<UIView> JVCameraAlbumFlash::createFlashEntranceView()
{
    auto entrance = std::make_shared<UIView>();
    entrance->setBackgroundColor(UIColor::blackColor());
    entrance->setAccessibilityIdentifier("jarvo_ipc_album_entrance");
    auto picture = std::make_shared<UIImageView>();
    picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    picture->layer()->setBorderWidth(1);
    picture->layer()->setBorderColor(UIColor::whiteColor());
    auto button = std::make_shared<UIButton>();
    button->setTitle(jv_localized("ipc_button_enter_album"), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    // Half of kButtonHeight (29), which gives the button fully round ends.
    button->layer()->setCornerRadius(14.5);
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(UIColor::whiteColor());
    // Empty unless a shared_ptr owns the flash; a tap would then do nothing.
    std::weak_ptr<JVCameraAlbumFlash> weak = weak_from_this();
    button->addTarget(
        [weak](UIControl& control) {
            if (auto self = weak.lock(); self && self->m_openAlbum)
                self->m_openAlbum(static_cast<UIButton&>(control));
        },
        UIControlEventTouchUpInside);
    auto label = std::make_shared<UILabel>();
    label->setTextColor(UIColor::whiteColor());
    label->setFont(UIFont::systemFontOfSize(14));
    // Between the picture and the button a phone's width leaves too little
    // room for "saved to the album" on one line: it wraps instead of being cut.
    label->setNumberOfLines(2);
    label->setText(jv_localized("ipc_panel_v3_screenshot_saved"));
    entrance->addSubview(picture);
    entrance->addSubview(button);
    entrance->addSubview(label);
    // These handles follow the entrance made last, so each call moves them away from the one
    // before.
    m_flashImageView = picture;
    m_flashTitleLabel = label;
    return entrance;
}

void JVCameraAlbumFlash::showFlashAlbumEntranceView_isVideo(const UIImagePtr& image, bool video)
{
    // Entrances still fading or waiting are dropped without a fade. Their pending timers then find
    // the weak pointer expired, once nobody else holds the view.
    for (auto& shown : m_queue)
        shown->removeFromSuperview();
    m_queue.clear();
    // The template must exist before the new entrance is made. Made lazily afterwards, it would
    // take over m_flashImageView and m_flashTitleLabel, and the picture and text would land on the
    // template.
    const auto& model = flashEntranceView();
    auto entrance = createFlashEntranceView();
    entrance->setFrame(model->frame());
    placeEntrance(*entrance);
    // The template lends only its frame and parent. If the page has not added it to a view, the
    // new entrance is queued but never appears on screen.
    if (auto parent = model->superview())
        parent->addSubview(entrance);
    m_queue.push_back(entrance);
    m_flashImageView->setImage(image);
    m_flashTitleLabel->setText(jv_localized(video ? "ipc_panel_v3_video_saved" : "ipc_panel_v3_screenshot_saved"));
    entrance->setAlpha(0);
    entrance->setHidden(false);
    // The wait starts when the fade-in has ended, so an entrance left alone lasts 0.5 + 2.0 + 0.5
    // = 3.0 s.
    fade(entrance, 1, [](JVCameraAlbumFlash& self, const std::shared_ptr<UIView>& e) {
        std::weak_ptr<JVCameraAlbumFlash> weak = self.weak_from_this();
        std::weak_ptr<UIView> weakEntrance = e;
        DispatchQueue::main()->after(kShown, [weak, weakEntrance] {
            auto owner = weak.lock();
            auto shown = weakEntrance.lock();
            if (owner && shown)
                owner->hideFlashAlbumEntrance(shown);
        });
    });
}

void JVCameraAlbumFlash::hideFlashAlbumEntrance(const std::shared_ptr<UIView>& entrance)
{
    if (!entrance)
        return;
    // The entrance stays in m_queue until the fade-out ends, so a new flash can still remove it at
    // once. Erasing one that has already left the queue does nothing.
    fade(entrance, 0, [](JVCameraAlbumFlash& self, const std::shared_ptr<UIView>& e) {
        e->setHidden(true);
        e->removeFromSuperview();
        std::erase(self.m_queue, e);
    });
}

void JVCameraAlbumFlash::fade(const std::shared_ptr<UIView>& entrance, double alpha, Faded faded)
{
    // Both ends hold the flash and the entrance weakly: either may be gone when the fade ends.
    std::weak_ptr<JVCameraAlbumFlash> weak = weak_from_this();
    std::weak_ptr<UIView> weakEntrance = entrance;
    UIView::animateWithDuration_animations_completion(
        kFade,
        [weakEntrance, alpha] {
            if (auto e = weakEntrance.lock())
                e->setAlpha(alpha);
        },
        [weak, weakEntrance, faded](bool) {
            auto self = weak.lock();
            auto e = weakEntrance.lock();
            if (self && e)
                faded(*self, e);
        });
}

void jv_camera_checkPhotoPermission(std::function<void()> allowed)
{
    if (JVPermissionUtil::isPhotoLibraryNotDetermined()) {
        // A refusal given to this request ends quietly; the settings tip comes on a later call,
        // when the library reads as denied. `allowed` is called unchecked, so it must not be
        // empty.
        JVPermissionUtil::requestPhotoPermission([allowed](bool granted) {
            if (granted)
                allowed();
        });
        return;
    }
    if (JVPermissionUtil::isPhotoLibraryDenied()) {
        JVPermissionUtil::showAppSettingsTip(jv_localized("ipc_errmsg_photos_noauthority"));
        return;
    }
    allowed();
}

void jv_camera_pushAlbum(UIViewController& page, const std::string& devId, bool blackTheme)
{
    auto nav = page.navigationController();
    // The album is made by its registered name; without that class or a navigation controller,
    // nothing is pushed.
    auto album = ClassRegistry::shared().createAs<UIViewController>("JVPhotoPickerController");
    if (!nav || !album)
        return;
    // Both interfaces are optional for the album, and their values are set before the push so they
    // are in place when it appears.
    if (auto ids = std::dynamic_pointer_cast<JVPanelScreenSetters>(album))
        ids->setDevId(devId);
    if (auto setters = std::dynamic_pointer_cast<JVCameraPageSetters>(album))
        setters->setIsBlackTheme(blackTheme);
    nav->pushViewController(album, true);
}

void jv_camera_pushDarkAlbum(UIViewController& page, const std::string& devId) { jv_camera_pushAlbum(page, devId, true); }
