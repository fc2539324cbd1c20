/*
 * Creates the title label once and places it again at each layout pass, so it follows the header's
 * current size.
 */
#include "features/scene/guide/JVSceneAutoRecommendTitleResuableView.h"

#include <algorithm>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSceneAutoRecommendTitleResuableView);
JV_INSTANCE_VARIABLES(JVSceneAutoRecommendTitleResuableView, m_recommendTitleLabel)

JVSceneAutoRecommendTitleResuableView::JVSceneAutoRecommendTitleResuableView()
    : m_recommendTitleLabel(std::make_shared<UILabel>())
{
    m_recommendTitleLabel->setFont(UIFont::boldSystemFontOfSize(14));
    m_recommendTitleLabel->setTextColor(JV_HexColor(0x22242C));
    addSubview(m_recommendTitleLabel);
}

void JVSceneAutoRecommendTitleResuableView::layoutSubviews()
{
    UICollectionReusableView::layoutSubviews();
    const CGRect b = bounds();
    // A header 375 wide and 56 high puts the label at y 26 with a width of 343; below 32 wide the
    // width stops at zero instead of going negative.
    m_recommendTitleLabel->setFrame(CGRect::make(16, b.size.height - 10 - 20, std::max(0.0, b.size.width - 32), 20));
}
