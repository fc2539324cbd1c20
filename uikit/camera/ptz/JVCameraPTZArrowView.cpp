/*
 * Builds one direction arrow with its highlight and turns button events into press and release
 * messages. The direction picks pictures and mask size through lookOf, and the constructor lays
 * them out for the small or the large form. Nothing is reported until attachButton has run; after
 * that touchStart and touchEnd switch the highlight first and then call the subclass's send
 * method.
 */
#include "uikit/camera/ptz/JVCameraPTZArrowView.h"

#include <string>

namespace {

struct Look {
    const char* arrow;
    const char* mask;
    CGSize maskSize;
};

// The mask's file name carries the direction opposite to the arrow's. An unknown direction yields
// empty names, which kitImage turns into null images.
Look lookOf(unsigned direction)
{
    switch (direction) {
    case JVCameraPTZArrowView::Up:
        return { "up", "jv_camera_ptz_mask_down", { 148, 104 } };
    case JVCameraPTZArrowView::Down:
        return { "down", "jv_camera_ptz_mask_up", { 148, 104 } };
    case JVCameraPTZArrowView::Left:
        return { "left", "jv_camera_ptz_mask_right", { 104, 148 } };
    case JVCameraPTZArrowView::Right:
        return { "right", "jv_camera_ptz_mask_left", { 104, 148 } };
    default:
        return { "", "", {} };
    }
}

UIImagePtr kitImage(const std::string& name) { return name.empty() ? nullptr : UIImage::imageNamed("JVCameraUIKit.bundle/" + name); }

} // namespace

JVCameraPTZArrowView::JVCameraPTZArrowView(unsigned direction, bool small, const CGRect& frame)
    : UIView(frame)
    , m_direction(direction)
    , m_small(small)
{
    setBackgroundColor(UIColor::clearColor());
    Look look = lookOf(direction);
    std::string arrow = *look.arrow ? std::string("jv_camera_ptz_arrow_") + look.arrow : "";
    m_button = UIButton::buttonWithType(UIButtonType::Custom);
    m_button->setImage(kitImage(arrow), UIControlStateNormal);
    m_button->setImage(kitImage(arrow.empty() ? "" : arrow + "_active"), UIControlStateHighlighted);
    if (small) {
        m_highlight = std::make_shared<UIImageView>(kitImage("jv_camera_ptz_button_circle"));
        m_highlight->setFrame(CGRect::make(0, 0, 46, 48));
        addSubview(m_highlight);
        m_button->setFrame(CGRect::make((46 - 32) / 2.0, (48 - 32) / 2.0, 32, 32));
        addSubview(m_button);
        return;
    }
    m_button->setFrame(CGRect::make(0, 0, 56, 56));
    m_highlight = std::make_shared<UIImageView>(kitImage(look.mask));
    m_highlight->setHidden(true);
    m_highlight->setUserInteractionEnabled(false);
    // The mask lies partly outside the arrow's 56 points; nothing clips it.
    const CGSize m = look.maskSize;
    // Each mask shares the arrow's outer edge and reaches over the pad from there: Up gets x = (56
    // - 148) / 2 = -46 and y = 0, Down gets y = 56 - 104 = -48.
    CGRect place;
    switch (direction) {
    case Up: place = CGRect::make((56 - m.width) / 2, 0, m.width, m.height); break;
    case Down: place = CGRect::make((56 - m.width) / 2, 56 - m.height, m.width, m.height); break;
    case Left: place = CGRect::make(0, (56 - m.height) / 2, m.width, m.height); break;
    case Right: place = CGRect::make(56 - m.width, (56 - m.height) / 2, m.width, m.height); break;
    default: break;
    }
    m_highlight->setFrame(place);
    // Added before the button, so the lit mask lies beneath the arrow picture.
    addSubview(m_highlight);
    addSubview(m_button);
}

// Cannot be done in the constructor, since sharedFromThis needs a shared_ptr that already owns the
// view. The flag keeps a second delegate from adding the targets again, which would report each
// press twice.
void JVCameraPTZArrowView::attachButton()
{
    if (m_attached)
        return;
    m_attached = true;
    auto self = sharedFromThis<JVCameraPTZArrowView>();
    m_button->addTarget(self, [](JVCameraPTZArrowView& v, UIControl&) { v.touchStart(); }, UIControlEventTouchDown);
    // All three endings are needed: a finger that slides off or a cancelled touch would otherwise
    // leave the highlight on and the release unreported.
    m_button->addTarget(self, [](JVCameraPTZArrowView& v, UIControl&) { v.touchEnd(); },
        UIControlEventTouchUpInside | UIControlEventTouchUpOutside | UIControlEventTouchCancel);
}

void JVCameraPTZArrowView::touchStart()
{
    m_highlight->setHidden(false);
    sendTouchStart();
}

void JVCameraPTZArrowView::touchEnd()
{
    m_highlight->setHidden(true);
    sendTouchEnd();
}
