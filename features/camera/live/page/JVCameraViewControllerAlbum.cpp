// The live page's way to what it saved: after a snapshot or a recording
// the camera pages' album entrance (JVCameraAlbumFlash) fades in over the
// video's lower edge (the newest thumbnail, what was saved, a button to
// the album) for 2 s; a newer one replaces it at once. A snapshot also
// flashes the video white. Saving asks for the photo library first.

#include "features/camera/live/page/JVCameraViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"
#include "uikit/core/JVUIKitFunctions.h"

std::shared_ptr<UIView> JVCameraViewController::createFlashEntranceView()
{
    return m_albumFlash->createFlashEntranceView();
}

void JVCameraViewController::showFlashAlbumEntranceView_isVideo(const UIImagePtr& thumbnail, bool isVideo)
{
    m_albumFlash->showFlashAlbumEntranceView_isVideo(thumbnail, isVideo);
}

void JVCameraViewController::hideFlashAlbumEntrance(const std::shared_ptr<UIView>& entrance)
{
    m_albumFlash->hideFlashAlbumEntrance(entrance);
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
