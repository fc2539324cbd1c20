/*
 * Lays out the PTZ panel, slides it in and out, and forwards the arrows' presses to the panel's
 * delegate. The constructor picks one of two layouts from the screen space left: a circle with
 * four large arrows, or a row of four small ones. That choice, kept in m_large, decides which
 * arrow members exist. The arrows and the close button stay unconnected until the first
 * setDelegate, which makes the panel itself the arrows' delegate.
 */
#include "uikit/camera/ptz/JVCameraPTZControlView.h"

#include "uikit/core/JVUIKitFunctions.h"

// m_originTop keeps the top given here; show and hide reckon from it rather than from the current
// frame, so repeated slides do not drift.
JVCameraPTZControlView::JVCameraPTZControlView(const CGRect& frame) : UIView(frame), m_originTop(frame.origin.y)
{
    setHidden(true);
    setBackgroundColor(UIColor::whiteColor());
    m_closeButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_closeButton->setFrame(CGRect::make(0, 0, frame.size.width, 47));
    m_closeButton->setBackgroundColor(UIColor::whiteColor());
    m_closeButton->setImage(UIImage::imageNamed("JVCameraUIKit.bundle/jv_camera_ptz_close"), UIControlStateNormal);
    m_closeButton->setAccessibilityIdentifier("jarvo_ipc_ptz_close");
    auto line = std::make_shared<UIView>(CGRect::make(0, 46.5, frame.size.width, 0.5));
    line->setBackgroundColor(JV_HexColor(0xF0F0F0));
    m_closeButton->addSubview(line);
    addSubview(m_closeButton);

    const double A = spaceLeft();
    // The circle is 230 high, and exactly 230 still gives the row. A 320 × 480 screen leaves 480 -
    // (180 + 167) = 133, so small arrows; 375 × 812 leaves about 434, so the circle.
    m_large = A > 230;
    if (m_large) {
        auto circle = std::make_shared<UIImageView>(UIImage::imageNamed("JVCameraUIKit.bundle/jv_camera_ptz_circle"));
        // Image views ignore touches by default, and the arrows inside would then get none.
        circle->setUserInteractionEnabled(true);
        // Centred in the part below the 47-point close bar: a panel 377 high puts the circle at
        // (377 - 47 - 230) / 2 + 47 = 97.
        circle->setFrame(CGRect::make((frame.size.width - 228) / 2, (frame.size.height - 47 - 230) / 2 + 47, 228, 230));
        addSubview(circle);
        m_leftView = std::make_shared<JVCameraPTZLeftView>(CGRect::make(8, (230 - 56) / 2.0, 56, 56));
        m_rightView = std::make_shared<JVCameraPTZRightView>(CGRect::make(228 - 8 - 56, (230 - 56) / 2.0, 56, 56));
        m_upView = std::make_shared<JVCameraPTZUpView>(CGRect::make((228 - 56) / 2.0, 8, 56, 56));
        m_downView = std::make_shared<JVCameraPTZDownView>(CGRect::make((228 - 56) / 2.0, 230 - 8 - 56, 56, 56));
        // Same order as the arrow list below, left, right, up, down; the two are matched by
        // position alone.
        const char* ids[] = { "jarvo_ipc_direction_left", "jarvo_ipc_direction_right", "jarvo_ipc_direction_up", "jarvo_ipc_direction_down" };
        int i = 0;
        for (const std::shared_ptr<JVCameraPTZArrowView>& arrow : { std::shared_ptr<JVCameraPTZArrowView>(m_leftView),
                 std::shared_ptr<JVCameraPTZArrowView>(m_rightView), std::shared_ptr<JVCameraPTZArrowView>(m_upView),
                 std::shared_ptr<JVCameraPTZArrowView>(m_downView) }) {
            arrow->arrowButton()->setAccessibilityIdentifier(ids[i++]);
            circle->addSubview(arrow);
            m_arrows.push_back(arrow);
        }
        return;
    }
    // 236 is four 46-point arrows plus a margin of 26 at both ends. At a width of 320 the gap is
    // 28 and the arrows start at 26, 100, 174 and 248, the last ending at 294.
    const double g = (JV_ScreenWidth() - 236) / 3;
    const double y = 47 + (A - 48) / 2;
    struct Slot {
        unsigned direction;
        std::shared_ptr<JVCameraPTZSmallView>* view;
    };
    // This is the order on screen from left to right; each slot points at the member the loop
    // fills.
    const Slot row[] = { { JVCameraPTZArrowView::Right, &m_sRightView }, { JVCameraPTZArrowView::Left, &m_sLeftView },
        { JVCameraPTZArrowView::Up, &m_sUpView }, { JVCameraPTZArrowView::Down, &m_sDownView } };
    for (int i = 0; i < 4; ++i) {
        *row[i].view = std::make_shared<JVCameraPTZSmallView>(CGRect::make(26 + double(i) * (g + 46), y, 46, 48), row[i].direction);
        addSubview(*row[i].view);
        m_arrows.push_back(*row[i].view);
    }
}

// Screen height less a full-width 16:9 area and 167 points of fixed heights; negative on a screen
// too short for them.
double JVCameraPTZControlView::spaceLeft() { return JV_ScreenHeight() - (JV_ScreenWidth() * 9 / 16 + 64 + 55 + 48); }

void JVCameraPTZControlView::setDelegate(std::weak_ptr<JVCameraPTZControlViewDelegate> d)
{
    m_delegate = std::move(d);
    // Later calls only swap the delegate; the wiring goes through the panel and stays valid. The
    // panel must already be owned by a shared_ptr on the first call.
    if (m_attached)
        return;
    m_attached = true;
    auto self = sharedFromThis<JVCameraPTZControlView>();
    if (m_large) {
        // The arrows hold the panel weakly, so parent and child do not keep each other alive.
        // Setting their delegate also hooks up their buttons.
        m_leftView->setDelegate(std::weak_ptr<JVCameraPTZLeftViewDelegate>(self));
        m_rightView->setDelegate(std::weak_ptr<JVCameraPTZRightViewDelegate>(self));
        m_upView->setDelegate(std::weak_ptr<JVCameraPTZUpViewDelegate>(self));
        m_downView->setDelegate(std::weak_ptr<JVCameraPTZDownViewDelegate>(self));
    } else {
        for (auto* small : { &m_sLeftView, &m_sRightView, &m_sUpView, &m_sDownView })
            (*small)->setDelegate(std::weak_ptr<JVCameraPTZSmallViewDelegate>(self));
    }
    m_closeButton->addTarget(self, [](JVCameraPTZControlView& p, UIControl&) { p.closeAction(); }, UIControlEventTouchUpInside);
}

void JVCameraPTZControlView::show()
{
    // Made visible before the slide, or the movement would not be seen.
    setHidden(false);
    UIView::animateWithDuration_animations(0.3, [weak = weakFromThis<JVCameraPTZControlView>()] {
        if (auto self = weak.lock()) {
            CGRect f = self->frame();
            self->setFrame(CGRect::make(f.origin.x, self->m_originTop + 55, f.size.width, f.size.height));
        }
    });
}

void JVCameraPTZControlView::hide()
{
    UIView::animateWithDuration_animations_completion(0.3, [weak = weakFromThis<JVCameraPTZControlView>()] {
        if (auto self = weak.lock()) {
            CGRect f = self->frame();
            // One panel height below the shown position: with an original top of 200 and a height
            // of 300, it slides from 255 to 555.
            self->setFrame(CGRect::make(f.origin.x, self->m_originTop + 55 + f.size.height, f.size.width, f.size.height));
        }
    }, [weak = weakFromThis<JVCameraPTZControlView>()](bool) {
        // Hidden only in the completion, so the panel stays visible while it slides out.
        if (auto self = weak.lock())
            self->setHidden(true);
    });
}

// Both start and end drop the message when the delegate is gone; the direction uses the arrows'
// numbering, 1 left to 4 down.
void JVCameraPTZControlView::start(unsigned direction)
{
    if (auto d = delegate())
        d->ptzControlView_startPtz(*this, direction);
}

void JVCameraPTZControlView::end(unsigned direction)
{
    if (auto d = delegate())
        d->ptzControlView_endPtz(*this, direction);
}
