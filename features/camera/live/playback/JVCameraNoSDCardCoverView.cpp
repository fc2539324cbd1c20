/*
 * Builds the cover's picture and two text lines once in the constructor, then places them again
 * from the current bounds at each layout pass. The vertical positions form a chain: the picture
 * hangs from the cover's centre, and each label starts where the one before it ended, so a longer
 * text pushes down what follows.
 */
#include "features/camera/live/playback/JVCameraNoSDCardCoverView.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

namespace {

constexpr double kImageWidth = 102;
constexpr double kImageHeight = 38;
constexpr double kImageAboveCentre = 76;
constexpr double kGap = 16;
constexpr double kWidthShare = 0.8;

std::shared_ptr<UILabel> makeLabel(const char* key, double alpha, double size)
{
    auto label = std::make_shared<UILabel>();
    label->setText(jv_localized(key));
    label->setTextColor(UIColor::colorWithWhite(1, alpha));
    label->setFont(UIFont::systemFontOfSize(size));
    label->setNumberOfLines(0);
    label->setTextAlignment(NSTextAlignment::Center);
    return label;
}

} // namespace

JVCameraNoSDCardCoverView::JVCameraNoSDCardCoverView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::blackColor());
    setUserInteractionEnabled(false);
    setAccessibilityIdentifier("jarvo_ipc_playback_no_sdcard");
    m_image = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("jv_camera_playback_nosdcard"));
    m_title = makeLabel("ipc_sdcard_page_none", 0.8, 14);
    m_tip = makeLabel("ipc_sdcard_page_none_help_tip", 0.5, 12);
    addSubview(m_image);
    addSubview(m_title);
    addSubview(m_tip);
}

void JVCameraNoSDCardCoverView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGSize size = bounds().size;
    // On a cover 375 wide and 300 high the centre is 150 - 76 = 74, so the picture spans 55 to 93
    // and the title starts at 109.
    double imageCentreY = size.height / 2 - kImageAboveCentre;
    m_image->setFrame({ (size.width - kImageWidth) / 2, imageCentreY - kImageHeight / 2, kImageWidth, kImageHeight });
    double width = std::max(0.0, size.width * kWidthShare);
    double top = m_image->frame().maxY() + kGap;
    for (const auto& label : { m_title, m_tip }) {
        // The huge height leaves only the width as a limit, so a long translation wraps instead of
        // being cut.
        CGSize fits = label->sizeThatFits({ width, 1e6 });
        double w = std::min(width, fits.width);
        label->setFrame({ (size.width - w) / 2, top, w, fits.height });
        top += fits.height + kGap;
    }
}
