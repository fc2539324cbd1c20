#include "features/camera/fisheye/JVFisheyeOverlays.h"

#include <algorithm>

#include "foundation/helpers/JVNetworkStatus.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

namespace {

constexpr double kPictureWidth = 74;
constexpr double kPictureHeight = 45;
constexpr double kButtonWidth = 80;
constexpr double kButtonHeight = 29;
constexpr double kMargin = 10;

// Places an entrance's parts for its current size.
void placeEntrance(UIView& entrance)
{
    const auto& parts = entrance.subviews();
    if (parts.size() < 3)
        return;
    CGSize size = entrance.bounds().size;
    parts[0]->setFrame({ kMargin, (size.height - kPictureHeight) / 2, kPictureWidth, kPictureHeight });
    parts[1]->setFrame(
        { size.width - kMargin - kButtonWidth, (size.height - kButtonHeight) / 2, kButtonWidth, kButtonHeight });
    double left = kMargin + kPictureWidth + kMargin, right = size.width - kMargin - kButtonWidth - kMargin;
    parts[2]->setFrame({ left, 0, std::max(0.0, right - left), size.height });
}

} // namespace

const std::shared_ptr<UIView>& JVFisheyeAlbumFlash::flashEntranceView()
{
    if (!m_template)
        m_template = createFlashEntranceView();
    return m_template;
}

std::shared_ptr<UIView> JVFisheyeAlbumFlash::createFlashEntranceView()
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
    button->layer()->setCornerRadius(14.5);
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(UIColor::whiteColor());
    std::weak_ptr<JVFisheyeAlbumFlash> weak = weak_from_this();
    button->addTarget(
        [weak](UIControl& control) {
            if (auto self = weak.lock(); self && self->m_openAlbum)
                self->m_openAlbum(static_cast<UIButton&>(control));
        },
        UIControlEventTouchUpInside);
    auto label = std::make_shared<UILabel>();
    label->setTextColor(UIColor::whiteColor());
    label->setFont(UIFont::systemFontOfSize(14));
    label->setText(jv_localized("ipc_panel_v3_screenshot_saved"));
    entrance->addSubview(picture);
    entrance->addSubview(button);
    entrance->addSubview(label);
    m_flashImageView = picture;
    m_flashTitleLabel = label;
    return entrance;
}

void JVFisheyeAlbumFlash::showFlashAlbumEntranceView_isVideo(const UIImagePtr& image, bool video)
{
    for (auto& shown : m_queue)
        shown->removeFromSuperview();
    m_queue.clear();
    const auto& model = flashEntranceView();
    auto entrance = createFlashEntranceView();
    entrance->setFrame(model->frame());
    placeEntrance(*entrance);
    if (auto parent = model->superview())
        parent->addSubview(entrance);
    m_queue.push_back(entrance);
    m_flashImageView->setImage(image);
    m_flashTitleLabel->setText(jv_localized(video ? "ipc_panel_v3_video_saved" : "ipc_panel_v3_screenshot_saved"));
    entrance->setAlpha(0);
    entrance->setHidden(false);
    fade(entrance, 1, [](JVFisheyeAlbumFlash& self, const std::shared_ptr<UIView>& e) {
        std::weak_ptr<JVFisheyeAlbumFlash> weak = self.weak_from_this();
        std::weak_ptr<UIView> weakEntrance = e;
        DispatchQueue::main()->after(kShown, [weak, weakEntrance] {
            auto owner = weak.lock();
            auto shown = weakEntrance.lock();
            if (owner && shown)
                owner->hideFlashAlbumEntrance(shown);
        });
    });
}

void JVFisheyeAlbumFlash::hideFlashAlbumEntrance(const std::shared_ptr<UIView>& entrance)
{
    if (!entrance)
        return;
    fade(entrance, 0, [](JVFisheyeAlbumFlash& self, const std::shared_ptr<UIView>& e) {
        e->setHidden(true);
        e->removeFromSuperview();
        std::erase(self.m_queue, e);
    });
}

void JVFisheyeAlbumFlash::fade(const std::shared_ptr<UIView>& entrance, double alpha, Faded faded)
{
    // Both ends hold the flash and the entrance weakly: either may be gone when the fade ends.
    std::weak_ptr<JVFisheyeAlbumFlash> weak = weak_from_this();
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

const std::shared_ptr<UIView>& JVFisheyeCellularTip::mobileNetWorkTipView(double height)
{
    if (m_strip)
        return m_strip;
    double width = UIScreen::mainScreen()->bounds().size.width;
    m_strip = std::make_shared<UIView>(CGRect { 0, 0, width, height });
    m_strip->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    m_strip->setHidden(true);
    m_strip->setAccessibilityIdentifier("jarvo_ipc_cellular_tip");
    auto label = std::make_shared<UILabel>(CGRect { 10, 0, std::max(0.0, width - 10 - 64), height });
    label->setTextColor(UIColor::whiteColor());
    label->setFont(UIFont::systemFontOfSize(13));
    label->setNumberOfLines(1);
    label->setText(jv_localized("ipc_play_mobileplay_tips"));
    auto close = std::make_shared<UIButton>(CGRect { width - 12 - 44, (height - 44) / 2, 44, 44 });
    close->setImage(jv_ipc_panel_imageNamed("jv_camera_networkTip_close"), UIControlStateNormal);
    close->setAccessibilityIdentifier("jarvo_ipc_cellular_tip_close");
    std::weak_ptr<JVFisheyeCellularTip> weak = weak_from_this();
    close->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->closeTipBtnClicked();
        },
        UIControlEventTouchUpInside);
    m_strip->addSubview(label);
    m_strip->addSubview(close);
    return m_strip;
}

void JVFisheyeCellularTip::handleMobileNetWorkTipView()
{
    if (m_decided)
        return;
    m_decided = true;
    bool cellular = JV_NetworkWWANReachable();
    if (m_strip)
        m_strip->setHidden(!cellular);
    if (!cellular)
        return;
    // Held until it has run, as the tip's own timer.
    auto self = shared_from_this();
    DispatchQueue::main()->after(kShownFor, [self] { self->closeTipBtnClicked(); });
}

void JVFisheyeCellularTip::closeTipBtnClicked()
{
    if (m_strip)
        m_strip->setHidden(true);
}
