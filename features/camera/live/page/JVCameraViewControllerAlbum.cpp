// The live page's way to what it saved: after a snapshot or a recording
// the album's entrance fades in over the video's lower edge (the newest
// thumbnail, what was saved, a button to the album) for 2 s; a newer one
// replaces it at once. A snapshot also flashes the video white. Saving
// asks for the photo library first.

#include "features/camera/live/page/JVCameraViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"
#include "uikit/core/JVUIKitFunctions.h"

std::shared_ptr<JVCameraAlbumEntranceView> JVCameraViewController::createFlashEntranceView()
{
    auto entrance = std::make_shared<JVCameraAlbumEntranceView>();
    entrance->albumButton()->addTarget(
        weakly([](JVCameraViewController& self, UIControl& sender) { self.showAlbum(sender); }), UIControlEventTouchUpInside);
    m_flashImageView = entrance->imageView();
    m_flashTitleLabel = entrance->titleLabel();
    return entrance;
}

void JVCameraViewController::showFlashAlbumEntranceView_isVideo(const UIImagePtr& thumbnail, bool isVideo)
{
    for (const auto& shown : m_flashViewQueue)
        shown->removeFromSuperview();
    m_flashViewQueue.clear();
    auto entrance = createFlashEntranceView();
    entrance->setFrame(m_flashEntranceView->frame());
    if (auto host = m_flashEntranceView->superview())
        host->addSubview(entrance);
    m_flashViewQueue.push_back(entrance);
    m_flashImageView->setImage(thumbnail);
    m_flashTitleLabel->setText(jv_localized(isVideo ? "ipc_panel_v3_video_saved" : "ipc_panel_v3_screenshot_saved"));
    entrance->setAlpha(0);
    entrance->setHidden(false);
    std::weak_ptr<UIView> weakEntrance = entrance;
    auto weakPage = weakFromThis<JVCameraViewController>();
    UIView::animateWithDuration_animations_completion(0.5, [weakEntrance] {
        if (auto e = weakEntrance.lock())
            e->setAlpha(1);
    }, [weakEntrance, weakPage](bool) {
        DispatchQueue::main()->after(kAlbumEntranceShown, [weakEntrance, weakPage] {
            if (auto self = weakPage.lock())
                self->hideFlashAlbumEntrance(weakEntrance.lock());
        });
    });
}

void JVCameraViewController::hideFlashAlbumEntrance(const std::shared_ptr<UIView>& entrance)
{
    if (!entrance)
        return;
    std::weak_ptr<UIView> weakEntrance = entrance;
    auto weakPage = weakFromThis<JVCameraViewController>();
    UIView::animateWithDuration_animations_completion(0.5, [weakEntrance] {
        if (auto e = weakEntrance.lock())
            e->setAlpha(0);
    }, [weakEntrance, weakPage](bool) {
        auto e = weakEntrance.lock();
        if (!e)
            return;
        e->setHidden(true);
        e->removeFromSuperview();
        if (auto self = weakPage.lock())
            std::erase(self->m_flashViewQueue, e);
    });
}

void JVCameraViewController::showAlbum(UIControl& sender)
{
    hideFlashAlbumEntrance(sender.superview());
    presentAlbumVC();
}

void JVCameraViewController::flashVideo()
{
    auto flash = std::make_shared<UIView>(m_videoArea->bounds());
    flash->setBackgroundColor(JV_HexAlphaColor(0xFFFFFF, 1));
    flash->setUserInteractionEnabled(false);
    flash->setAccessibilityIdentifier("jarvo_ipc_snapshot_flash");
    m_videoArea->addSubview(flash);
    std::weak_ptr<UIView> weakFlash = flash;
    UIView::animateWithDuration_animations_completion(0.6, [weakFlash] {
        if (auto f = weakFlash.lock())
            f->setAlpha(0);
    }, [weakFlash](bool) {
        if (auto f = weakFlash.lock())
            f->removeFromSuperview();
    });
}

void JVCameraViewController::checkPhotoPermision(std::function<void()> granted)
{
    if (JVPermissionUtil::isPhotoLibraryNotDetermined()) {
        JVPermissionUtil::requestPhotoPermission([granted](bool yes) {
            if (yes && granted)
                granted();
        });
        return;
    }
    if (JVPermissionUtil::isPhotoLibraryDenied()) {
        JVPermissionUtil::showAppSettingsTip(jv_localized("ipc_errmsg_photos_noauthority"));
        return;
    }
    if (granted)
        granted();
}
