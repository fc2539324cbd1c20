#include "features/camera/settings/pages/JarvoSmartCameraPickerSlide.h"

#include <memory>

#include "modulekit/transition/UIViewJVAnimation.h"
#include "platform/uikit/view/UIView.h"

namespace JarvoSmartCameraPickerSlide {

namespace {
constexpr double kSlideDuration = 0.3;
}

void slide(UIView& panel, bool up)
{
    auto* page = panel.superviewPointer();
    if (up) {
        // As wide as the page is now, which it may not have been when made.
        if (page) {
            CGRect frame = panel.frame();
            frame.origin.x = 0;
            frame.size.width = page->bounds().size.width;
            panel.setFrame(frame);
        }
        return jv_presentFromSuperView(panel);
    }
    // Down within the page, not the screen: a page shorter than the screen
    // would otherwise see the panel jump before it goes.
    double bottom = page ? page->bounds().size.height : panel.frame().origin.y + panel.frame().size.height;
    std::weak_ptr<UIView> weak = panel.weakFromThis<UIView>();
    UIView::animateWithDuration_animations(kSlideDuration, [weak, bottom] {
        if (auto p = weak.lock()) {
            CGRect frame = p->frame();
            frame.origin.y = bottom;
            p->setFrame(frame);
        }
    });
}

} // namespace JarvoSmartCameraPickerSlide
