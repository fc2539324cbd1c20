/*
 * Fills, lays out and highlights one touchable category row. The item and the availability are
 * stored separately: setting the item fills icon and name and then applies the stored availability
 * again, which picks the right-hand image and the opacity. Frames are worked out from the bounds
 * at layout time. The tracking overrides only change the background and then hand the touch on to
 * UIControl.
 */
#include "features/scene/guide/JVAddSceneGuidTableViewCell.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVAddSceneGuidTableViewCell);

namespace {

constexpr double kIconSide = 36, kIconLeft = 16, kTextGap = 12, kTextHeight = 20, kArrowSide = 16, kArrowRight = 16,
                 kTextBeforeArrow = 10;

} // namespace

JVAddSceneGuidTableViewCell::JVAddSceneGuidTableViewCell(const CGRect& frame)
    : m_leftImageView(std::make_shared<UIImageView>())
    , m_contentLabel(std::make_shared<UILabel>())
    , m_rightRowImageView(std::make_shared<UIImageView>())
{
    setFrame(frame);
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_contentLabel->setFont(UIFont::systemFontOfSize(16));
    m_contentLabel->setTextColor(JV_HexColor(0x02242C));
    // The three views ignore touches, so a touch on any of them lands on the row itself and starts
    // its tracking.
    for (const auto& v : std::vector<std::shared_ptr<UIView>> { m_leftImageView, m_contentLabel, m_rightRowImageView }) {
        v->setUserInteractionEnabled(false);
        addSubview(v);
    }
    setAvailable(true);
}

void JVAddSceneGuidTableViewCell::setAvailable(bool available)
{
    m_available = available;
    m_rightRowImageView->setImage(UIImage::imageNamed(available ? "DURezadIviverirArovudeVir.bundle/cell_view_arrow"
                                                                : "JVSmartSceneModule.bundle/images/jv_scene_list_warn_icon"));
    // The opacity goes on the subviews and not on the row, so the white background stays opaque
    // while the contents dim to 0.4.
    for (const auto& v : std::vector<std::shared_ptr<UIView>> { m_leftImageView, m_contentLabel, m_rightRowImageView })
        v->setAlpha(available ? 1.0 : 0.4);
}

void JVAddSceneGuidTableViewCell::setCategoryModel(const JVSceneItemTypeModel& item)
{
    m_categoryModel = item;
    // An icon whose text contains "http" anywhere is loaded from the web, with the device icon as
    // placeholder; any other text is taken as the name of a bundled image.
    if (item.iconUrl.find("http") != std::string::npos)
        jv_setImageWithURL(m_leftImageView, item.iconUrl,
            UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_condition_device_icon"));
    else
        m_leftImageView->setImage(UIImage::imageNamed(item.iconUrl));
    m_contentLabel->setText(item.entityName);
    setAvailable(m_available);
    setNeedsLayout();
}

void JVAddSceneGuidTableViewCell::layoutSubviews()
{
    UIControl::layoutSubviews();
    CGSize size = bounds().size;
    m_leftImageView->setFrame(CGRect::make(kIconLeft, (size.height - kIconSide) / 2, kIconSide, kIconSide));
    double arrowX = size.width - kArrowRight - kArrowSide;
    m_rightRowImageView->setFrame(CGRect::make(arrowX, (size.height - kArrowSide) / 2, kArrowSide, kArrowSide));
    // For a width of 375 the arrow starts at 343 and the text at 64, which leaves the label 343 -
    // 10 - 64 = 269. Below a width of 106 the difference turns negative and is held at 0.
    double textX = kIconLeft + kIconSide + kTextGap;
    m_contentLabel->setFrame(
        CGRect::make(textX, (size.height - kTextHeight) / 2, std::max(0.0, arrowX - kTextBeforeArrow - textX), kTextHeight));
}

void JVAddSceneGuidTableViewCell::fadeBackground(bool touched)
{
    // The animation block holds the row weakly, so it does not keep a removed row alive.
    std::weak_ptr<JVAddSceneGuidTableViewCell> weak = weakFromThis<JVAddSceneGuidTableViewCell>();
    UIView::animateWithDuration_animations(kHighlightSeconds, [weak, touched] {
        if (auto self = weak.lock())
            self->setBackgroundColor(touched ? UIColor::colorWithRed(0, 0, 0, kHighlightAlpha) : JV_HexColor(0xFFFFFF));
    });
}

bool JVAddSceneGuidTableViewCell::beginTrackingWithTouch(UITouch& touch, const UIEvent* event)
{
    fadeBackground(true);
    return UIControl::beginTrackingWithTouch(touch, event);
}

void JVAddSceneGuidTableViewCell::endTrackingWithTouch(UITouch& touch, const UIEvent* event)
{
    fadeBackground(false);
    UIControl::endTrackingWithTouch(touch, event);
}

// A cancelled touch does not pass through endTrackingWithTouch, so the row would stay dark without
// this.
void JVAddSceneGuidTableViewCell::cancelTrackingWithEvent(const UIEvent* event)
{
    fadeBackground(false);
    UIControl::cancelTrackingWithEvent(event);
}
