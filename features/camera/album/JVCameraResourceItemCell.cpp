/*
 * Shows one album item and reports taps and long presses through the owner's blocks. The
 * constructor builds the parts once; render then refills them for each item, and a thumbnail that
 * arrives later enters through setThumbnailForItem, which checks the key render stored. The cell
 * changes only its own look on a tap: the item itself is a const input, so the owner must record
 * the choice.
 */
#include "features/camera/album/JVCameraResourceItemCell.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/animation/CAKeyframeAnimation.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraResourceItemCell);
JV_REGISTER_CLASS(JVCameraResourceViewHeader);

JVCameraResourceItemCell::JVCameraResourceItemCell(const CGRect& frame)
    : UICollectionViewCell(frame)
{
    setAccessibilityIdentifier("jarvo_ipc_album_item");
    m_image = std::make_shared<UIImageView>();
    m_image->setContentMode(UIViewContentMode::ScaleAspectFill);
    // Aspect fill draws past the tile's edges, so the excess has to be cut off.
    m_image->setClipsToBounds(true);
    m_image->setBackgroundColor(JV_HexColor(0x2F3139));
    // A recording's length reads on a strip that darkens to black.
    m_bottom = std::make_shared<UIView>();
    m_bottom->setBackgroundColor(UIColor::clearColor());
    m_bottom->setUserInteractionEnabled(false);
    m_bottomShade = CAGradientLayer::layer();
    // A gradient layer runs from top to bottom by default, so the strip is clear at its top and
    // black at its bottom.
    m_bottomShade->setColors({ UIColor::clearColor(), UIColor::blackColor() });
    m_bottom->layer()->addSublayer(m_bottomShade);
    m_duration = std::make_shared<UILabel>();
    m_duration->setTextColor(UIColor::whiteColor());
    m_duration->setFont(UIFont::systemFontOfSize(11));
    m_duration->setTextAlignment(NSTextAlignment::Left);
    m_selectButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_selectButton->setAccessibilityIdentifier("jarvo_ipc_album_item_select");
    m_selectMark = std::make_shared<UIImageView>();
    // The mark lies over the button, so touches on it must fall through to the button.
    m_selectMark->setUserInteractionEnabled(false);
    // Back to front: the picture, the strip, the length, the button, the mark.
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_image, m_bottom, m_duration, m_selectButton, m_selectMark })
        contentView()->addSubview(part);
    // The cell owns the button and the recogniser.
    auto self = this;
    // The handler holds a plain pointer; an owning one would make the cell keep itself alive
    // through its own button.
    m_selectButton->addTarget([self](UIControl&) { self->selectPhotoButtonClick(); }, UIControlEventTouchUpInside);
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    press->setMinimumPressDuration(1);
    press->setAllowableMovement(10);
    press->addTarget([self](UIGestureRecognizer& g) {
        // The recogniser also reports movement and release; taking only Began gives one report per
        // press.
        if (g.state() == UIGestureRecognizerState::Began && self->didLongPressPhotoBlock)
            self->didLongPressPhotoBlock();
    });
    addGestureRecognizer(press);
}

void JVCameraResourceItemCell::setThumbnailForItem(const std::string& key, UIImagePtr image)
{
    // Cells are reused while thumbnails are being made. If the cell asked for item A and now shows
    // B, A's late picture is dropped here; a null image leaves the present one alone.
    if (key == m_itemKey && image)
        m_image->setImage(std::move(image));
}

void JVCameraResourceItemCell::render(const JarvoCameraPhotoItem& item, const std::string& thumbnail, bool showSelectBtn)
{
    // Set first, as this key decides which late thumbnails are accepted from now on.
    m_itemKey = item.filePath;
    m_itemSelected = item.isSelected;
    // An empty path clears the previous item's picture, so a reused cell doesn't show the wrong
    // frame while waiting.
    m_image->setImage(thumbnail.empty() ? nullptr : UIImage::imageWithContentsOfFile(thumbnail));
    // What a screen reader says of the picture: a recording or a photo.
    m_image->setAccessibilityLabel(jv_localized(item.isVideo ? "ipc_album_item_video" : "ipc_album_item_photo"));
    m_bottom->setHidden(!item.isVideo);
    m_duration->setHidden(!item.isVideo);
    m_duration->setText(item.durationTime);
    // Mark and button hide together; with the button hidden, a tap on the tile is left to the
    // collection view.
    m_selectMark->setHidden(!showSelectBtn);
    m_selectButton->setHidden(!showSelectBtn);
    m_selectButton->setSelected(item.isSelected);
    showMarkForSelected(item.isSelected);
    setNeedsLayout();
}

void JVCameraResourceItemCell::showMarkForSelected(bool selected)
{
    auto mark = jv_ipc_panel_imageNamed(selected ? "yt_photo_sel_photoPickerVc" : "jv_photo_original_def");
    m_selectMark->setImage(mark);
    // A mark drawn larger than its place is fitted, a smaller one centred.
    m_selectMark->setContentMode(mark && mark->size().width > 27 ? UIViewContentMode::ScaleAspectFit : UIViewContentMode::Center);
}

void JVCameraResourceItemCell::selectPhotoButtonClick()
{
    m_selectButton->setSelected(!m_selectButton->isSelected());
    // m_itemSelected changes only in render, so the reported choice is the opposite of the state
    // the item had when last rendered.
    bool choose = !m_itemSelected;
    // Redrawn at once, without waiting for the owner to render the cell again.
    showMarkForSelected(m_selectButton->isSelected());
    // The mark swells a little past its size and settles.
    auto bounce = CAKeyframeAnimation::animationWithKeyPath("transform.scale");
    // The four scales are spread evenly over 0.3 s, about 0.1 s apart, and end at 1.0 so the mark
    // doesn't jump when the animation is removed.
    bounce->setValues({ 1.0, 1.15, 0.92, 1.0 });
    bounce->setDuration(0.3);
    // Adding under the same key replaces a bounce still running, so quick taps don't pile up.
    m_selectMark->layer()->addAnimation(bounce, "bounce");
    if (didSelectPhotoBlock)
        didSelectPhotoBlock(choose);
}

void JVCameraResourceItemCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    m_image->setFrame(b);
    m_bottom->setFrame({ 0, b.size.height - 17, b.size.width, 17 });
    // A sublayer doesn't follow its view's size, so the gradient is resized by hand after the
    // strip.
    m_bottomShade->setFrame(m_bottom->bounds());
    m_duration->setFrame({ 6, b.size.height - 17, b.size.width - 12, 17 });
    m_selectButton->setFrame(b);
    // The 24-point mark sits 3 points from the right and bottom edges: in a 100-point tile it
    // spans 73 to 97.
    m_selectMark->setFrame({ b.size.width - 27, b.size.height - 27, 24, 24 });
}

JVCameraResourceViewHeader::JVCameraResourceViewHeader(const CGRect& frame)
    : UICollectionReusableView(frame)
{
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(14));
    m_title->setTextColor(JV_HexColor(0x333333));
    addSubview(m_title);
}

void JVCameraResourceViewHeader::layoutSubviews()
{
    UICollectionReusableView::layoutSubviews();
    // Insets the date by 8 points on both sides, hence 16 off the width.
    m_title->setFrame({ 8, 0, bounds().size.width - 16, bounds().size.height });
}
