/*
 * Lays out two title views by hand: the setters change the content and ask for a layout, and
 * layoutSubviews measures the parts and centres them. Their sizes come from the text and picture,
 * so nothing is positioned before that pass.
 */
#include "uikit/camera/overlay/JVCameraNaviTitleView.h"

#include "platform/uikit/graphics/UIFont.h"

JVCameraNaviTitleView::JVCameraNaviTitleView(const CGRect& frame) : UIView(frame)
{
    m_title = std::make_shared<UILabel>();
    m_title->setTextColor(UIColor::whiteColor());
    m_title->setFont(UIFont::boldSystemFontOfSize(15));
    m_title->setTextAlignment(NSTextAlignment::Center);
    addSubview(m_title);
    m_subTitle = std::make_shared<UILabel>();
    m_subTitle->setTextColor(UIColor::whiteColor());
    m_subTitle->setFont(UIFont::systemFontOfSize(11));
    m_subTitle->setTextAlignment(NSTextAlignment::Center);
    addSubview(m_subTitle);
}

void JVCameraNaviTitleView::setTitle_subTitle(const std::string& title, const std::string& subTitle)
{
    m_title->setText(title);
    m_subTitle->setText(subTitle);
    setNeedsLayout();
}

void JVCameraNaviTitleView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    // Both labels must be fitted first, because the frames below use their new sizes.
    m_title->sizeToFit();
    m_subTitle->sizeToFit();
    CGSize t = m_title->frame().size, s = m_subTitle->frame().size;
    // In a bar 200 by 44, a title 60 by 18 lands at (70, 4) and ends at the middle, 22, where the
    // subtitle begins.
    m_title->setFrame(CGRect::make((size.width - t.width) / 2, size.height / 2 - t.height, t.width, t.height));
    m_subTitle->setFrame(CGRect::make((size.width - s.width) / 2, size.height / 2, s.width, s.height));
}

JVMenuNaviView::JVMenuNaviView(const CGRect& frame) : UIView(frame)
{
    m_title = std::make_shared<UILabel>();
    m_title->setTextColor(UIColor::whiteColor());
    m_title->setFont(UIFont::systemFontOfSize(17));
    addSubview(m_title);
    m_image = std::make_shared<UIImageView>();
    addSubview(m_image);
    // Added last so that it lies over the title and picture and receives their touches.
    m_button = UIButton::buttonWithType(UIButtonType::Custom);
    addSubview(m_button);
}

void JVMenuNaviView::setTitle_image(const std::string& title, UIImagePtr image)
{
    m_title->setText(title);
    m_image->setImage(std::move(image));
    setNeedsLayout();
}

void JVMenuNaviView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    m_title->sizeToFit();
    CGSize image = m_image->image() ? m_image->image()->size() : CGSize {};
    CGSize t = m_title->frame().size;
    // Centres text, gap and picture as one. In a width of 200, a text of 60 and a picture of 12
    // give a left edge of 62, and the picture starts at 126.
    double left = (size.width - (t.width + image.width + 4)) / 2;
    m_title->setFrame(CGRect::make(left, (size.height - t.height) / 2, t.width, t.height));
    m_image->setFrame(CGRect::make(m_title->frame().maxX() + 4, (size.height - image.height) / 2, image.width, image.height));
    m_button->setFrame(bounds());
}
