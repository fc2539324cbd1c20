/*
 * Builds and fills one picker card. initView makes the views once, layoutSubviews places them from
 * the content view's current size, and cellWillAppear copies the row's rule and mark into them.
 * The picture and the dim are siblings sharing one frame, while the name and the mark sit inside
 * the dim and so use card coordinates. A cell is reused for other rows, so whatever one rule sets
 * has to be set or cleared again for the next.
 */
#include "features/scene/action/JVSelectSceneTableViewCell.h"

#include "features/scene/list/JVSceneCardLook.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSelectSceneTableViewCell);
JV_INSTANCE_VARIABLES(JVSelectSceneTableViewCell, m_backgroundImageView, m_dimView, m_nameLabel, m_checkImageView,
    m_checkImageBg)

void JVSelectSceneTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_backgroundImageView = std::make_shared<UIImageView>();
    m_backgroundImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_backgroundImageView->setClipsToBounds(true);
    m_backgroundImageView->layer()->setCornerRadius(8);
    m_backgroundImageView->layer()->setBackgroundColor(JV_HexAlphaColor(0x000000, 0.2));
    // The gradient runs from the right edge to the left. It gets its size only here, from the
    // screen width and cellHeight(): 92 - 16 = 76 points high. These are the margins cardFrame()
    // uses, so change both together.
    m_changeColorLayer = CAGradientLayer::layer();
    m_changeColorLayer->setLocations({ 0, 1 });
    m_changeColorLayer->setStartPoint({ 1, 0.5 });
    m_changeColorLayer->setEndPoint({ 0, 0.5 });
    m_changeColorLayer->setCornerRadius(8);
    m_changeColorLayer->setFrame(CGRect::make(0, 0, JV_ScreenWidth() - 32, cellHeight() - 16));
    m_backgroundImageView->layer()->addSublayer(m_changeColorLayer);
    contentView()->addSubview(m_backgroundImageView);

    m_dimView = std::make_shared<UIView>();
    m_dimView->setBackgroundColor(JV_HexAlphaColor(0x000000, 0.2));
    m_dimView->layer()->setCornerRadius(8);
    contentView()->addSubview(m_dimView);

    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setFont(UIFont::boldSystemFontOfSize(16));
    m_nameLabel->setTextColor(UIColor::whiteColor());
    m_dimView->addSubview(m_nameLabel);

    m_checkImageBg = std::make_shared<UIView>();
    m_checkImageBg->setBackgroundColor(UIColor::whiteColor());
    m_checkImageBg->layer()->setCornerRadius(9);
    m_checkImageBg->setClipsToBounds(true);
    m_dimView->addSubview(m_checkImageBg);
    m_checkImageView = std::make_shared<UIImageView>();
    m_checkImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_dimView->addSubview(m_checkImageView);
    // Comes last because setChecked uses both mark views; it is virtual, so an override runs here
    // too.
    setChecked(false);
}

// A 375 by 92 content view gives a card of 343 by 76 at (16, 8). The clamps keep the size from
// going negative while the bounds are still empty.
CGRect JVSelectSceneTableViewCell::cardFrame() const
{
    const CGRect b = const_cast<JVSelectSceneTableViewCell*>(this)->contentView()->bounds();
    return CGRect::make(16, 8, std::max(0.0, b.size.width - 32), std::max(0.0, b.size.height - 16));
}

void JVSelectSceneTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect card = cardFrame();
    m_backgroundImageView->setFrame(card);
    m_dimView->setFrame(card);
    const double h = card.size.height, w = card.size.width;
    // On a 343 by 76 card the tick starts at x 305 and the 18 point disc at 307, which leaves 2
    // points of tick around it. The name is 281 wide and ends at 297, 8 points before the tick.
    m_checkImageView->setFrame(CGRect::make(w - 16 - kCheck, (h - kCheck) / 2, kCheck, kCheck));
    m_checkImageBg->setFrame(CGRect::make(w - 16 - kCheck + 2, (h - 18) / 2, 18, 18));
    m_nameLabel->setFrame(CGRect::make(16, (h - 22) / 2, std::max(0.0, w - 16 - 8 - 16 - kCheck), 22));
}

// Without an item the cell keeps what it shows.
void JVSelectSceneTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    m_backgroundImageView->setAccessibilityIdentifier(accessibilityIdentifier() + "_card");
    setSceneModel(row->rawModelAs<std::shared_ptr<JarvoSmartSceneModel>>());
    setChecked(row->customData()["checked"].boolValue());
}

void JVSelectSceneTableViewCell::prepareForReuse()
{
    JVTableViewCell::prepareForReuse();
    m_nameLabel->setText("");
    setChecked(false);
}

void JVSelectSceneTableViewCell::setSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    // A null rule counts as one with no picture, colour or name. The else branch matters on reuse,
    // since prepareForReuse leaves the old picture in place.
    const std::string picture = scene ? scene->background : std::string();
    if (!picture.empty())
        jv_setImageWithURL(m_backgroundImageView, picture);
    else
        m_backgroundImageView->setImage(nullptr);
    JVSceneCardLook::paintGradient(*m_changeColorLayer, scene ? scene->displayColor : std::string(), !picture.empty());
    m_nameLabel->setText(scene ? scene->name : std::string());
}

void JVSelectSceneTableViewCell::setChecked(bool checked)
{
    m_checked = checked;
    m_checkImageBg->setHidden(!checked);
    auto image = UIImage::imageNamed(checked ? kChecked : kUnchecked);
    m_checkImageView->setImage(image ? image->imageWithTintColor(checked ? JV_HexColor(0xFFC400) : JV_HexColor(0xFFFFFF)) : nullptr);
    // The suffix is added to the cell's identifier as it is at this call, so a later change of
    // identifier shows here only after the next setChecked.
    m_checkImageView->setAccessibilityIdentifier(accessibilityIdentifier() + (checked ? "_on" : "_off"));
}
