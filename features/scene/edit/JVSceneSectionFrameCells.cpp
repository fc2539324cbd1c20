/*
 * Builds the filler rows of the scene editor's cards: the placeholder of an empty card, the
 * rounded closing row, the warning band and a blank row. Accessors make the views on first use, so
 * initView() can attach them in drawing order and the layout code can place them by plain
 * arithmetic from the current bounds. The placeholder reads its words and its add request from the
 * item's customData, at appearance and at tap, while the warning's words are fixed when its label
 * is made.
 */
#include "features/scene/edit/JVSceneSectionFrameCells.h"

#include <algorithm>

#include "features/scene/edit/JVSceneAddActionUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneEmptyActionTableViewCell);
JV_REGISTER_CLASS(JVSceneEndActionTableViewCell);
JV_REGISTER_CLASS(JVSceneUnknownActionTableViewCell);
JV_REGISTER_CLASS(JVSceneNotSupportActionTableViewCell);

// The two comparisons leave exactly 375 to the last return: 320 gives the small picture, 375 the
// standard one and 414 the plus one. The standard picture lies in another folder of the bundle
// than the other two.
std::string JVSceneEmptyActionTableViewCell::backgroundImageName(double screenWidth)
{
    if (screenWidth < 375)
        return "JVSmartSceneModule.bundle/scene/jv_scene_action_empty_small";
    if (screenWidth > 375)
        return "JVSmartSceneModule.bundle/scene/jv_scene_action_empty_plus";
    return "JVSmartSceneModule.bundle/images/jv_scene_action_empty";
}

const std::shared_ptr<UIImageView>& JVSceneEmptyActionTableViewCell::background()
{
    // The width is read once, when the picture is first asked for. A later change of width refits
    // the same image and does not pick another.
    if (!m_background) {
        m_background = std::make_shared<UIImageView>(UIImage::imageNamed(backgroundImageName(JV_ScreenWidth())));
        m_background->setContentMode(UIViewContentMode::ScaleAspectFit);
    }
    return m_background;
}

const std::shared_ptr<UILabel>& JVSceneEmptyActionTableViewCell::centerLabel()
{
    if (!m_center) {
        m_center = std::make_shared<UILabel>();
        m_center->setFont(UIFont::systemFontOfSize(13));
        m_center->setTextColor(JV_HexColor(0xA2A3AA));
        m_center->setTextAlignment(NSTextAlignment::Center);
        m_center->setNumberOfLines(2);
        m_center->setAdjustsFontSizeToFitWidth(true);
        // Words too long for two lines shrink, to 6.5 points at the smallest (13 * 0.5).
        m_center->setMinimumScaleFactor(0.5);
    }
    return m_center;
}

void JVSceneEmptyActionTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    contentView()->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(background());
    contentView()->addSubview(centerLabel());
}

void JVSceneEmptyActionTableViewCell::cellWillAppear()
{
    // A row without an item gets an empty text, so words from an earlier item do not stay.
    centerLabel()->setText(item() ? item()->customData()["empty_text"].stringValue() : std::string());
    setNeedsLayout();
}

void JVSceneEmptyActionTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    // A 343-point row gives a 311-point picture. The clamp keeps the width from going negative in
    // a row narrower than its margins.
    background()->setFrame(CGRect::make(16, 0, std::max(0.0, b.size.width - 32), b.size.height));
    // Centred on the picture, a little low.
    centerLabel()->setFrame(CGRect::make(20, 3, std::max(0.0, b.size.width - 40), b.size.height));
}

void JVSceneEmptyActionTableViewCell::didSelectRow()
{
    // Read at the tap, so the request follows the item the row holds now.
    const Value data = item() ? item()->customData() : Value();
    JVSceneAddActionUtil::sharedInstance()->addActionWithItem(
        { data["type"].stringValue(), data["parentId"], data["allowAllDevice"].boolValue() });
}

void JVSceneEndActionTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    contentView()->setBackgroundColor(UIColor::clearColor());
    // Cuts the row's content to the rounded corners that cellWillAppear() sets.
    setClipsToBounds(true);
}

void JVSceneEndActionTableViewCell::cellWillAppear()
{
    // The card closes with its two bottom corners rounded.
    layer()->setCornerRadius(12);
    // In UIKit y grows downwards, so the MaxY corners are the bottom ones; the top stays square to
    // join the row above.
    layer()->setMaskedCorners(kCALayerMinXMaxYCorner | kCALayerMaxXMaxYCorner);
}

const std::shared_ptr<UIView>& JVSceneUnknownActionTableViewCell::background()
{
    if (!m_background) {
        m_background = std::make_shared<UIView>();
        m_background->setBackgroundColor(JV_HexColor(0xFDFCEC));
        // The band lies over the row's content, so it lets touches through to the row.
        m_background->setUserInteractionEnabled(false);
    }
    return m_background;
}

const std::shared_ptr<UILabel>& JVSceneUnknownActionTableViewCell::text()
{
    if (!m_text) {
        m_text = std::make_shared<UILabel>();
        m_text->setFont(UIFont::systemFontOfSize(13));
        m_text->setTextColor(JV_HexColor(0xF86E21));
        m_text->setNumberOfLines(2);
        m_text->setAdjustsFontSizeToFitWidth(true);
        m_text->setMinimumScaleFactor(0.5);
        m_text->setText(jv_localized("scene_find_new_actionexecutor"));
    }
    return m_text;
}

void JVSceneUnknownActionTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    contentView()->setBackgroundColor(UIColor::clearColor());
    // On the row itself, over its content; the words inside the band.
    addSubview(background());
    background()->addSubview(text());
}

// The band is placed first because the words are sized from its bounds. A row of 343 by 60 gives a
// band of 311 by 52 and words of 293 by 32.
void JVSceneUnknownActionTableViewCell::makeConstraits()
{
    const CGRect b = bounds();
    background()->setFrame(CGRect::make(16, 4, std::max(0.0, b.size.width - 32), std::max(0.0, b.size.height - 8)));
    const CGRect band = background()->bounds();
    text()->setFrame(CGRect::make(9, 10, std::max(0.0, band.size.width - 18), std::max(0.0, band.size.height - 20)));
}

void JVSceneNotSupportActionTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    contentView()->setBackgroundColor(UIColor::clearColor());
}
