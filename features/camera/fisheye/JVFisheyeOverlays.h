#pragma once
// The two small overlays every fisheye page lays over its picture:
//
// JVFisheyeAlbumFlash: the album entrance that flashes up after a
// snapshot or a recording was saved: the picture, "saved" and a button
// into the album; it fades in (0.5 s), stays 2.0 s and fades out (0.5 s).
// A new one removes the one before at once. The page places the template
// (flashEntranceView) where entrances appear and hands the album action.
//
// JVFisheyeCellularTip: a strip along the video's bottom, shown for 3.0 s
// the first time a page's stream starts while the phone reaches the
// internet over the cellular network; decided once per page.
//
// Delays run on the platform clock.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVFisheyeAlbumFlash : public std::enable_shared_from_this<JVFisheyeAlbumFlash> {
public:
    static constexpr double kFade = 0.5;
    static constexpr double kShown = 2.0;

    // `openAlbum` gets the tapped entrance's button.
    explicit JVFisheyeAlbumFlash(std::function<void(UIButton&)> openAlbum)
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
    using Faded = std::function<void(JVFisheyeAlbumFlash&, const std::shared_ptr<UIView>& entrance)>;
    void fade(const std::shared_ptr<UIView>& entrance, double alpha, Faded faded);

    std::function<void(UIButton&)> m_openAlbum;
    std::shared_ptr<UIView> m_template;
    std::vector<std::shared_ptr<UIView>> m_queue;
    std::shared_ptr<UIImageView> m_flashImageView;
    std::shared_ptr<UILabel> m_flashTitleLabel;
};

class JVFisheyeCellularTip : public std::enable_shared_from_this<JVFisheyeCellularTip> {
public:
    static constexpr double kShownFor = 3.0;

    // The strip, `height` points high, made hidden.
    const std::shared_ptr<UIView>& mobileNetWorkTipView(double height);
    const std::shared_ptr<UIView>& mobileNetWorkTipView() const { return m_strip; }
    void handleMobileNetWorkTipView();
    void closeTipBtnClicked();
    bool hasDisplayedNetWorkTip() const { return m_decided; }

private:
    std::shared_ptr<UIView> m_strip;
    bool m_decided { false };
};
