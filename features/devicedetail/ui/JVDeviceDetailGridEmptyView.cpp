/*
 * Centres a picture and a caption horizontally, at heights fixed from the top of the view and not
 * from its size.
 */
#include "features/devicedetail/ui/JVDeviceDetailGridEmptyView.h"

#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceDetailGridEmptyView);

JVDeviceDetailGridEmptyView::JVDeviceDetailGridEmptyView()
    : m_image(std::make_shared<UIImageView>(UIImage::imageNamed(kPicture)))
    , m_text(std::make_shared<UILabel>())
{
    setBackgroundColor(UIColor::clearColor());
    // layoutSubviews reads the picture's size from its bounds, so they must be set here first.
    m_image->sizeToFit();
    m_text->setFont(UIFont::systemFontOfSize(10));
    m_text->setTextColor(JV_HexColor(0x999999));
    m_text->setText(jv_localized("jv_device_detail_section_control_empty"));
    addSubview(m_image);
    addSubview(m_text);
}

void JVDeviceDetailGridEmptyView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGRect b = bounds();
    const CGSize image = m_image->bounds().size;
    m_image->setFrame({ (b.size.width - image.width) / 2, 42 - image.height / 2, image.width, image.height });
    const CGSize text = m_text->sizeThatFits({ b.size.width, 40 });
    // The picture is centred at 42 and the caption 14 points below its lower edge. A picture 40
    // high covers 22 to 62, so the caption's centre is at 76 and a 12-point-high caption starts at
    // 70.
    const double centreY = 42 + image.height / 2 + 14;
    m_text->setFrame({ (b.size.width - std::ceil(text.width)) / 2, centreY - std::ceil(text.height) / 2, std::ceil(text.width),
        std::ceil(text.height) });
}
