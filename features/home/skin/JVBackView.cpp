#include "features/home/skin/JVBackView.h"

JV_REGISTER_CLASS(JVBackView);

void JVBackView::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    // A copy: the handler may close the pop-up and with it this backdrop.
    if (auto handler = m_touchHandler)
        handler();
    UIView::touchesBegan(touches, event);
}
