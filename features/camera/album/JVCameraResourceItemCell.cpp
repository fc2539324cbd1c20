#include "features/camera/album/JVCameraResourceItemCell.h"

#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraResourceItemCell);
JV_REGISTER_CLASS(JVCameraResourceViewHeader);

JVCameraResourceItemCell::JVCameraResourceItemCell(const CGRect& frame)
    : UICollectionViewCell(frame)
{
    setAccessibilityIdentifier("jarvo_ipc_album_item");
    m_image = std::make_shared<UIImageView>();
    m_image->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_image->setClipsToBounds(true);
    m_image->setBackgroundColor(JV_HexColor(0x2F3139));
    m_play = std::make_shared<UILabel>();
    m_play->setText("▶");
    m_play->setTextColor(UIColor::colorWithWhite(1, 0.9));
    m_play->setFont(UIFont::systemFontOfSize(22));
    m_play->setTextAlignment(NSTextAlignment::Center);
    m_duration = std::make_shared<UILabel>();
    m_duration->setTextColor(UIColor::whiteColor());
    m_duration->setFont(UIFont::systemFontOfSize(11));
    m_duration->setTextAlignment(NSTextAlignment::Right);
    m_check = std::make_shared<UIView>();
    m_check->layer()->setCornerRadius(9);
    m_check->layer()->setBorderWidth(1.5);
    m_check->layer()->setBorderColor(UIColor::whiteColor());
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_image, m_play, m_duration, m_check })
        contentView()->addSubview(part);
    // The cell owns the recogniser.
    auto self = this;
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    press->setMinimumPressDuration(1);
    press->setAllowableMovement(10);
    press->addTarget([self](UIGestureRecognizer& g) {
        if (g.state() == UIGestureRecognizerState::Began && self->didLongPressPhotoBlock)
            self->didLongPressPhotoBlock();
    });
    addGestureRecognizer(press);
}

void JVCameraResourceItemCell::setThumbnailForItem(const std::string& key, UIImagePtr image)
{
    if (key == m_itemKey && image)
        m_image->setImage(std::move(image));
}

void JVCameraResourceItemCell::render(const JarvoCameraPhotoItem& item, const std::string& thumbnail, bool showSelectBtn)
{
    m_itemKey = item.filePath;
    m_image->setImage(thumbnail.empty() ? nullptr : UIImage::imageWithContentsOfFile(thumbnail));
    m_play->setHidden(!item.isVideo);
    m_duration->setHidden(!item.isVideo);
    m_duration->setText(item.durationTime);
    m_check->setHidden(!showSelectBtn);
    m_check->setBackgroundColor(item.isSelected ? JV_HexColor(0x4B5EEF) : UIColor::colorWithWhite(0, 0.3));
    setNeedsLayout();
}

void JVCameraResourceItemCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    m_image->setFrame(b);
    m_play->setFrame(b);
    m_duration->setFrame({ 4, b.size.height - 18, b.size.width - 8, 16 });
    m_check->setFrame({ b.size.width - 24, 6, 18, 18 });
}

JVCameraResourceViewHeader::JVCameraResourceViewHeader(const CGRect& frame)
    : UICollectionReusableView(frame)
{
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(14));
    m_title->setTextColor(UIColor::whiteColor());
    addSubview(m_title);
}

void JVCameraResourceViewHeader::layoutSubviews()
{
    UICollectionReusableView::layoutSubviews();
    m_title->setFrame({ 5, 0, bounds().size.width - 10, bounds().size.height });
}
