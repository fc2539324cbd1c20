/*
 * Lays the buttons out in a single evenly spaced row.
 */
#include "uikit/camera/toolbar/JVCameraControlBar.h"

JV_REGISTER_CLASS(JVCameraControlBar);

void JVCameraControlBar::layoutSubviews()
{
    JVCameraBaseToolBar::layoutSubviews();
    const double n = double(m_buttons.size());
    if (n == 0)
        return;
    const double W = bounds().size.width, H = bounds().size.height;
    // Half the gap between buttons: with W 320, H 40 and four buttons it is 20, giving x = 20,
    // 100, 180 and 260.
    const double s = (W - H * n) / (2 * n);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFrame(CGRect::make(s * double(2 * i + 1) + H * double(i), 0, H, H));
}
