/*
 * Lays out a picture above a line of text, making each subview when it is first asked for. Layout
 * goes through the same accessors, so it works even if the owner has set neither.
 */
#include "features/camera/classic/JVCameraEmptyDataView.h"

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraEmptyDataView);

const std::shared_ptr<UIImageView>& JVCameraEmptyDataView::imageView()
{
    if (!m_image) {
        m_image = std::make_shared<UIImageView>();
        addSubview(m_image);
    }
    return m_image;
}

const std::shared_ptr<UILabel>& JVCameraEmptyDataView::textLabel()
{
    if (!m_text) {
        m_text = std::make_shared<UILabel>();
        m_text->setFont(UIFont::systemFontOfSize(12));
        m_text->setTextColor(JV_HexColor(0xA2A3AA));
        m_text->setText("");
        addSubview(m_text);
    }
    return m_text;
}

void JVCameraEmptyDataView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    // The accessors create what is not there yet, which is why the lines below can use m_image and
    // m_text directly.
    imageView()->sizeToFit();
    textLabel()->sizeToFit();
    CGSize image = m_image->frame().size, text = m_text->frame().size;
    // With height 200, a picture 80 high and text 15 high, top is 46.5 and the text starts at
    // 138.5. In a view shorter than the pair top is negative, and the pair sticks out equally
    // above and below.
    double top = (b.size.height - (image.height + text.height + kGap)) / 2;
    m_image->setFrame({ (b.size.width - image.width) / 2, top, image.width, image.height });
    m_text->setFrame({ (b.size.width - text.width) / 2, top + image.height + kGap, text.width, text.height });
}
