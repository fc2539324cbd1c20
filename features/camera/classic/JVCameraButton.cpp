/*
 * Draws a grid button and turns touches into an on/off flag for its delegate. The look is set by
 * paint(), which colours icon and title together, while m_currentSelected holds the state apart
 * from the colour. A touch runs from touchesBegan(), where the delegate may change the permission,
 * to touchesEnded(), which reads that permission before it flips anything.
 */
#include "features/camera/classic/JVCameraButton.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/gestures/UITouch.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

constexpr double kIconSide = 48;
constexpr double kTitleHeight = 24;

} // namespace

JVCameraButton::JVCameraButton(const CGRect& frame, JVCameraButtonModel item)
    : UIControl(frame)
    , m_item(std::move(item))
{
    setClipsToBounds(true);
    setBackgroundColor(UIColor::whiteColor());
    m_imageView = std::make_shared<UIImageView>();
    // Template mode makes the icon take the tint colour; without it paint() would recolour just
    // the title.
    if (auto image = jv_ipc_panel_imageNamed(m_item.imageName))
        m_imageView->setImage(image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
    // Icon and title refuse touches, so a finger on either one lands on the button itself.
    m_imageView->setUserInteractionEnabled(false);
    addSubview(m_imageView);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setText(jv_localized(m_item.title));
    m_titleLabel->setFont(UIFont::systemFontOfSize(12));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_titleLabel->setAccessibilityIdentifier(m_item.accessibilityIdentifier);
    m_titleLabel->setUserInteractionEnabled(false);
    addSubview(m_titleLabel);
    setAccessibilityLabel(jv_localized(m_item.title));
    // Comes last because paint() uses both subviews.
    paint(JV_HexColor(kNormalColor));
}

void JVCameraButton::paint(UIColorPtr color)
{
    m_imageView->setTintColor(color);
    m_titleLabel->setTextColor(color);
}

void JVCameraButton::selectButton()
{
    paint(JV_HexColor(kSelectedColor));
    m_currentSelected = true;
}

void JVCameraButton::unSelectButton()
{
    paint(JV_HexColor(kNormalColor));
    m_currentSelected = false;
}

void JVCameraButton::disableButton()
{
    // The normal colour at 20% opacity. m_currentSelected keeps its value here; colour and
    // interaction are all that change.
    paint(JV_HexColor(kNormalColor)->colorWithAlphaComponent(0.2));
    setUserInteractionEnabled(false);
    setEnabled(false);
}

void JVCameraButton::enableButton()
{
    paint(JV_HexColor(kNormalColor));
    setUserInteractionEnabled(true);
    setEnabled(true);
}

void JVCameraButton::setPermission_isSelect(bool hasPermission, bool isSelect)
{
    // Just records the permission. A button without it still shades and still tells the delegate
    // on touch down, but touchesEnded() stops before the flip.
    m_noPermission = !hasPermission;
    if (isSelect)
        selectButton();
    else
        unSelectButton();
}

void JVCameraButton::layoutSubviews()
{
    CGSize size = bounds().size;
    // The line at 60% of the height divides the two: in a 100 by 100 button the title starts at y
    // 60 and the 48-point icon spans y 12 to 60, at x 26.
    m_titleLabel->setFrame({ 0, size.height * 0.6, size.width, kTitleHeight });
    m_imageView->setFrame({ (size.width - kIconSide) / 2, size.height * 0.6 - kIconSide, kIconSide, kIconSide });
}

void JVCameraButton::touchesBegan(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*)
{
    setBackgroundColor(JV_HexColor(kPressedBackground));
    if (auto d = m_delegate.lock())
        d->touchesBegin(*this);
}

// Sliding changes nothing; the shade stays until the finger lifts or the touch is cancelled.
void JVCameraButton::touchesMoved(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*) {}

void JVCameraButton::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*)
{
    // Comes before the early returns, so the shade goes whatever the lift turns out to mean.
    setBackgroundColor(UIColor::whiteColor());
    if (m_noPermission)
        return;
    // A finger that slid away before lifting (a drag that began on the grid)
    // meant no press, as with any button.
    if (!touches.empty() && touches.front() && !isInsideForTracking(touches.front()->locationInView(this)))
        return;
    // Uses the flag before it flips: an off button takes the selected colour and then becomes on.
    // An item without needSelect flips and reports as well, but keeps its colour.
    if (m_item.needSelect)
        paint(JV_HexColor(m_currentSelected ? kNormalColor : kSelectedColor));
    m_currentSelected = !m_currentSelected;
    // The delegate may rebuild the grid and drop this button.
    auto keep = shared_from_this();
    if (auto d = m_delegate.lock())
        d->touchesEnded_isSelect(*this, m_currentSelected);
}

void JVCameraButton::touchesCancelled(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*)
{
    // A cancelled touch is no press: the flag stays and the delegate hears nothing.
    setBackgroundColor(UIColor::whiteColor());
}
