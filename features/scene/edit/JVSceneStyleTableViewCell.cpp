/*
 * Shows the edited rule's look in one row: a title, a dot in the card colour with the icon on it,
 * a small cover picture when there is one, and an arrow. cellWillAppear reads the rule from
 * JVSceneEditManager and decides whether the cover shows; layoutSubviews places the views from the
 * right edge inwards. Both end up in placeColorView, because the dot's place depends on the cover
 * as well as on the row's size. A tap opens the style chooser in a sheet.
 */
#include "features/scene/edit/JVSceneStyleTableViewCell.h"

#include <algorithm>

#include "features/scene/edit/JVSceneCustomStyleVC.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSceneStyleTableViewCell);

namespace {

// Counted from the band's right edge, the arrow starts at 22 + 8 = 30 and the cover at 30 + 10 +
// 42 = 82. The dot starts at 82 + 12 + 26 = 120 beside a cover, or at 30 + 10 + 26 = 66 beside the
// arrow.
constexpr double kStyleTitleLeft = 20, kStyleArrowInset = 22, kStyleArrowWidth = 8, kStyleDotSize = 26, kStyleCoverWidth = 42, kStyleCoverHeight = 26;
constexpr double kStyleCoverGap = 10, kStyleDotBesideCover = 12, kStyleDotBesideArrow = 10;

} // namespace

const std::shared_ptr<UIView>& JVSceneStyleTableViewCell::backView()
{
    if (!m_back) {
        m_back = std::make_shared<UIView>();
        m_back->setBackgroundColor(JV_HexAlphaColor(0xFFFFFF, 0.5));
        m_back->setAccessibilityIdentifier("scene_style_band");
    }
    return m_back;
}

const std::shared_ptr<UILabel>& JVSceneStyleTableViewCell::titleLabel()
{
    if (!m_title) {
        m_title = std::make_shared<UILabel>();
        m_title->setFont(UIFont::boldSystemFontOfSize(15));
        m_title->setTextColor(JV_HexColor(0x22242C));
    }
    return m_title;
}

const std::shared_ptr<UIView>& JVSceneStyleTableViewCell::colorView()
{
    if (!m_color) {
        m_color = std::make_shared<UIView>();
        // Half the dot's side makes the square view a circle; a change of kStyleDotSize carries
        // through.
        m_color->layer()->setCornerRadius(kStyleDotSize / 2);
        m_color->setAccessibilityIdentifier("scene_style_dot");
    }
    return m_color;
}

const std::shared_ptr<UIImageView>& JVSceneStyleTableViewCell::iconImageView()
{
    if (!m_icon) {
        m_icon = std::make_shared<UIImageView>();
        // A template picture, drawn white on the dot.
        m_icon->setTintColor(JV_HexColor(0xFFFFFF));
        m_icon->setAccessibilityIdentifier("scene_style_icon_preview");
    }
    return m_icon;
}

const std::shared_ptr<UIImageView>& JVSceneStyleTableViewCell::coverImageView()
{
    if (!m_cover) {
        m_cover = std::make_shared<UIImageView>();
        m_cover->layer()->setCornerRadius(3);
        // ScaleAspectFill lets a picture overflow its frame; clipping cuts it to the rounded 42 x
        // 26 box.
        m_cover->setClipsToBounds(true);
        m_cover->setContentMode(UIViewContentMode::ScaleAspectFill);
        m_cover->setAccessibilityIdentifier("scene_style_cover_preview");
    }
    return m_cover;
}

const std::shared_ptr<UIImageView>& JVSceneStyleTableViewCell::indicator()
{
    if (!m_indicator)
        m_indicator = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
    return m_indicator;
}

void JVSceneStyleTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    // The radius sits on the cell and not on the band, and clipping to it rounds the band, which
    // fills the content view.
    layer()->setCornerRadius(12);
    setClipsToBounds(true);
    contentView()->addSubview(backView());
    titleLabel()->setText(jv_localized("scene_style"));
    // Added first, so the arrow, cover and dot are drawn above the title, whose frame runs beneath
    // them.
    backView()->addSubview(titleLabel());
    backView()->addSubview(indicator());
    backView()->addSubview(coverImageView());
    backView()->addSubview(colorView());
    colorView()->addSubview(iconImageView());
}

// Brings the row in line with the edit session each time it is about to appear. A reused row may
// still show another look, so the branches without a cover or an icon clear the old picture as
// well. With no session the dot is unfilled and both pictures are taken off.
void JVSceneStyleTableViewCell::cellWillAppear()
{
    auto manager = JVSceneEditManager::sharedInstance();
    auto model = manager->currentSceneModel();
    // A colour that does not read leaves the dot unfilled.
    colorView()->setBackgroundColor(model ? jv_colorWithHexString(model->displayColor) : nullptr);
    if (model && !model->background.empty()) {
        resetColorPositionWithShowBackground(true);
        jv_setImageWithURL(coverImageView(), model->background);
    } else {
        // A picture still on its way is not shown after it was taken off.
        jv_cancelCurrentImageLoad(coverImageView());
        coverImageView()->setImage(nullptr);
        resetColorPositionWithShowBackground(false);
    }
    if (model && (model->isManualScene() || manager->sceneType() == 1)) {
        if (!model->coverIcon.empty()) {
            // The load may end after the row is gone, so its callback holds the view weakly. It
            // swaps in a template copy of the picture, since the white tint has no effect on one
            // drawn in its own colours. When no image comes, the view is left as it is.
            std::weak_ptr<UIImageView> weak = iconImageView();
            jv_setImageWithURL(iconImageView(), model->coverIcon, nullptr, 0,
                [weak](UIImagePtr image, const std::optional<NSError>&, JVWebImageCacheType) {
                    if (auto view = weak.lock(); view && image)
                        view->setImage(image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
                });
        }
    } else {
        // An automation has no icon.
        jv_cancelCurrentImageLoad(iconImageView());
        iconImageView()->setImage(nullptr);
    }
}

void JVSceneStyleTableViewCell::resetColorPositionWithShowBackground(bool showBackground)
{
    // Remembered, because layoutSubviews places the dot again later and has to make the same
    // choice.
    m_colorBesideCover = showBackground;
    placeColorView();
}

void JVSceneStyleTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    // Each step reads a frame set before it: the band from the content view, the arrow from the
    // band, the cover from the arrow, the dot from either. In a band 343 wide the arrow lands at x
    // 313, the cover at 261 and the dot at 223, or at 277 without a cover.
    backView()->setFrame(contentView()->bounds());
    const CGRect band = backView()->bounds();
    const double mid = band.size.height / 2;
    // Narrower than 40 points the width would turn negative, so it stops at zero.
    titleLabel()->setFrame(CGRect::make(kStyleTitleLeft, 0, std::max(0.0, band.size.width - 2 * kStyleTitleLeft), band.size.height));
    // The arrow keeps its width whatever the row's.
    const auto arrow = indicator()->image();
    // Without an arrow picture, 14 stands in for its height, so the frame stays centred.
    const double arrowHeight = arrow ? arrow->size().height : 14;
    indicator()->setFrame(CGRect::make(band.size.width - kStyleArrowInset - kStyleArrowWidth, mid - arrowHeight / 2, kStyleArrowWidth, arrowHeight));
    coverImageView()->setFrame(
        CGRect::make(indicator()->frame().origin.x - kStyleCoverGap - kStyleCoverWidth, mid - kStyleCoverHeight / 2, kStyleCoverWidth, kStyleCoverHeight));
    placeColorView();
}

// Uses the arrow's and cover's frames as they stand. Called from cellWillAppear it works with
// those of the last layout, and the next layoutSubviews corrects the place if the row's size has
// changed.
void JVSceneStyleTableViewCell::placeColorView()
{
    const double mid = backView()->bounds().size.height / 2;
    const double right = m_colorBesideCover ? coverImageView()->frame().origin.x - kStyleDotBesideCover
                                            : indicator()->frame().origin.x - kStyleDotBesideArrow;
    colorView()->setFrame(CGRect::make(right - kStyleDotSize, mid - kStyleDotSize / 2, kStyleDotSize, kStyleDotSize));
    // The icon is a subview of the dot, so it takes the dot's bounds and not its frame.
    iconImageView()->setFrame(colorView()->bounds());
}

void JVSceneStyleTableViewCell::didSelectRow()
{
    // A new chooser at every tap: it asks the cloud again and starts on the colours.
    m_styleVC = std::make_shared<JVSceneCustomStyleVC>();
    auto sheet = JVAlertView::initWithViewAndTitle("", "", m_styleVC->view(), JVAlertViewStyle::ActionSheet, {}, "",
        [](const JVAlertView::Ptr&, long) { });
    if (sheet)
        sheet->show();
}
