/*
 * Keeps an image and a label per state and shows those of the current one. Each change of an
 * image, a label or the state ends in updateImage, which pushes the pair to the underlying button,
 * so setters may be called in any order.
 */
#include "uikit/video/JVPlayerControlButton.h"

#include "platform/uikit/controls/UIImageView.h"

JV_REGISTER_CLASS(JVPlayerControlButton);

JVPlayerControlButton::JVPlayerControlButton() : UIButton() { }

JVPlayerControlButton::JVPlayerControlButton(const CGRect& frame) : UIButton(frame) { }

void JVPlayerControlButton::setImage_forPlayerControlState(UIImagePtr image, State state)
{
    if (!image)
        return;
    m_stateImages[state] = std::move(image);
    updateImage();
}

void JVPlayerControlButton::setOn(bool on)
{
    m_controlState = on ? On : Off;
    updateImage();
}

UIImagePtr JVPlayerControlButton::shownImage() const
{
    auto found = m_stateImages.find(m_controlState);
    return found == m_stateImages.end() ? nullptr : found->second;
}

void JVPlayerControlButton::setLabel_forPlayerControlState(std::string label, State state)
{
    m_stateLabels[state] = std::move(label);
    updateImage();
}

void JVPlayerControlButton::updateImage()
{
    UIButton::setImage(shownImage(), UIControlStateNormal);
    // A state without a label leaves the previous accessibility label in place, whereas a state
    // without an image clears the image.
    if (auto found = m_stateLabels.find(m_controlState); found != m_stateLabels.end())
        setAccessibilityLabel(found->second);
}

void JVPlayerControlButton::layoutSubviews()
{
    // The base class places the image view first; the frame set below then replaces its choice. A
    // 24-point image in a 40-point button starts at 8.
    UIButton::layoutSubviews();
    // The image at its own size, centred.
    if (auto view = imageView(); view && view->image()) {
        CGSize size = view->image()->size();
        view->setFrame(CGRect::make((bounds().width() - size.width) / 2, (bounds().height() - size.height) / 2, size.width, size.height));
    }
}
