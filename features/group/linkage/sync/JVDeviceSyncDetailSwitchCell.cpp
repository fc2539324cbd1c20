/*
 * Builds a segment from two white layers, a vertical gradient fill and a small bar; setIsSync
 * changes how they look and layoutSubviews where they sit.
 */
#include "features/group/linkage/sync/JVDeviceSyncDetailSwitchCell.h"

#include "platform/uikit/graphics/UIColor.h"

JV_REGISTER_CLASS(JVDeviceSyncDetailSwitchCell);

JVDeviceSyncDetailSwitchCell::JVDeviceSyncDetailSwitchCell()
    : m_gradientLayer(std::make_shared<CAGradientLayer>())
    , m_lineLayer(std::make_shared<CALayer>())
{
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_gradientLayer->setStartPoint({ 0.5, 0 });
    m_gradientLayer->setEndPoint({ 0.5, 1 });
    m_gradientLayer->setColors({ UIColor::colorWithWhite(1, 0.15), UIColor::colorWithWhite(1, 0.4) });
    m_gradientLayer->setLocations({ 0, 1 });
    m_lineLayer->setCornerRadius(1);
    m_lineLayer->setMasksToBounds(true);
    contentView()->layer()->addSublayer(m_gradientLayer);
    contentView()->layer()->addSublayer(m_lineLayer);
    // Gives a new cell its unlit look, so the layers match m_isSync before a model arrives.
    setIsSync(false);
}

void JVDeviceSyncDetailSwitchCell::setIsSync(bool sync)
{
    m_isSync = sync;
    m_gradientLayer->setHidden(!sync);
    m_lineLayer->setBackgroundColor(UIColor::colorWithWhite(1, sync ? 1 : 0.5));
}

void JVDeviceSyncDetailSwitchCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    const CGRect b = bounds();
    m_gradientLayer->setFrame(b);
    // Centres the 8 by 2 bar, its top 15 points above the bottom edge: x 8, y 59 in a 24 by 74
    // cell.
    m_lineLayer->setFrame({ (b.size.width - 8) / 2, b.size.height - 15, 8, 2 });
}
