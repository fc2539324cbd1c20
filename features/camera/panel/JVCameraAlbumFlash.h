#pragma once
// JVCameraAlbumFlash: the album entrance that flashes up on a camera page
// after a snapshot or a recording was saved: the picture, "saved" and a
// button into the album; it fades in (0.5 s), stays 2.0 s and fades out
// (0.5 s). A new one removes the one before at once. The page places the
// template (flashEntranceView) where entrances appear and hands the album
// action. Delays run on the platform clock.
//
// Also what every saving camera page asks before it saves, and the dark
// album of one camera its entrance opens.
//
//   m_albumFlash = std::make_shared<JVCameraAlbumFlash>([weak](UIButton& b) { ... hide, jv_camera_pushDarkAlbum ... });
//   view()->addSubview(m_albumFlash->flashEntranceView());
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVCameraAlbumFlash : public std::enable_shared_from_this<JVCameraAlbumFlash> {
public:
    static constexpr double kFade = 0.5;
    static constexpr double kShown = 2.0;

    // `openAlbum` gets the tapped entrance's button.
    explicit JVCameraAlbumFlash(std::function<void(UIButton&)> openAlbum)
        : m_openAlbum(std::move(openAlbum))
    {
    }

    const std::shared_ptr<UIView>& flashEntranceView();
    std::shared_ptr<UIView> createFlashEntranceView();
    void showFlashAlbumEntranceView_isVideo(const UIImagePtr& image, bool video);
    void hideFlashAlbumEntrance(const std::shared_ptr<UIView>& entrance);

    const std::vector<std::shared_ptr<UIView>>& flashViewQueue() const { return m_queue; }
    const std::shared_ptr<UIImageView>& flashImageView() const { return m_flashImageView; }
    const std::shared_ptr<UILabel>& flashTitleLabel() const { return m_flashTitleLabel; }

private:
    using Faded = std::function<void(JVCameraAlbumFlash&, const std::shared_ptr<UIView>& entrance)>;
    void fade(const std::shared_ptr<UIView>& entrance, double alpha, Faded faded);

    std::function<void(UIButton&)> m_openAlbum;
    std::shared_ptr<UIView> m_template;
    std::vector<std::shared_ptr<UIView>> m_queue;
    std::shared_ptr<UIImageView> m_flashImageView;
    std::shared_ptr<UILabel> m_flashTitleLabel;
};

// Runs `allowed` once the photo library may be written: at once, after a
// granted first request, or never (a refusal shows the settings tip).
void jv_camera_checkPhotoPermission(std::function<void()> allowed);

// Pushes the album of `devId` on `page`'s navigation, dark or light.
void jv_camera_pushAlbum(UIViewController& page, const std::string& devId, bool blackTheme);
// The same in the dark theme, as the playback pages open it.
void jv_camera_pushDarkAlbum(UIViewController& page, const std::string& devId);
