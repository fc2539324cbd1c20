#include "features/pairing/browser/JVADeviceHeaderView.h"

#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewLayoutAttributes.h"

#include <algorithm>

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVADeviceHeaderView);

JVADeviceHeaderView::JVADeviceHeaderView(const CGRect& frame)
    : UICollectionReusableView(frame)
{
    setupUI();
}

std::shared_ptr<JVADeviceHeaderView> JVADeviceHeaderView::headerView_forIndexPath(UICollectionView& collectionView,
    const NSIndexPath& indexPath)
{
    return std::dynamic_pointer_cast<JVADeviceHeaderView>(collectionView.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(
        UICollectionElementKindSectionHeader, kClassName, indexPath));
}

void JVADeviceHeaderView::setupUI()
{
    for (auto* line : { &m_leftLine, &m_rightLine }) {
        *line = std::make_shared<UIView>();
        (*line)->setBackgroundColor(UIColor::colorWithWhite(0, 0.1));
        addSubview(*line);
    }
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setNumberOfLines(2);
    m_titleLabel->setFont(UIFont::systemFontOfSize_weight(13, UIFontWeight::Regular));
    m_titleLabel->setTextColor(JV_HexColor(0x81828B));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    addSubview(m_titleLabel);
    setClipsToBounds(true);
}

void JVADeviceHeaderView::updateTitleText(const std::string& title)
{
    m_titleLabel->setText(title);
    setNeedsLayout();
}

void JVADeviceHeaderView::layoutSubviews()
{
    UICollectionReusableView::layoutSubviews();
    double u = JV_ScreenWidth() / 375;
    auto size = bounds().size;
    double widest = u * 169;
    CGSize fits = m_titleLabel->sizeThatFits(CGSizeMake(widest, size.height));
    double titleWidth = std::min(fits.width, widest);
    double titleHeight = std::min(fits.height, size.height);
    double left = (size.width - titleWidth) / 2;
    m_titleLabel->setFrame(CGRect::make(left, (size.height - titleHeight) / 2, titleWidth, titleHeight));
    double y = (size.height - 1) / 2;
    m_leftLine->setFrame(CGRect::make(u * 20, y, std::max(0.0, left - u * 10 - u * 20), 1));
    double rightStart = left + titleWidth + u * 10;
    m_rightLine->setFrame(CGRect::make(rightStart, y, std::max(0.0, size.width - u * 20 - rightStart), 1));
}
