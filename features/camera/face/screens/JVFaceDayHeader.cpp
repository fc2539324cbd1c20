#include "features/camera/face/screens/JVFaceDayHeader.h"

#include <algorithm>

#include "features/camera/face/views/JVFaceStyle.h"

JV_REGISTER_CLASS(JVFaceDayHeader);

JVFaceDayHeader::JVFaceDayHeader(const CGRect& frame)
    : UICollectionReusableView(frame)
{
    setBackgroundColor(UIColor::whiteColor());
    m_title = jvFaceLabel(12, 0x989898);
    addSubview(m_title);
}

void JVFaceDayHeader::layoutSubviews()
{
    UICollectionReusableView::layoutSubviews();
    CGRect b = bounds();
    CGSize s = m_title->sizeThatFits({ b.size.width - 30, b.size.height });
    m_title->setFrame({ 15, 12, std::min(s.width, b.size.width - 30), std::min(s.height, std::max(0.0, b.size.height - 12)) });
}
