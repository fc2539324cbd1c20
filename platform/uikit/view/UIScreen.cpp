#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(UIScreen);

std::shared_ptr<UIScreen> UIScreen::mainScreen()
{
    static const auto screen = std::make_shared<UIScreen>();
    return screen;
}

void UIScreen::reset()
{
    m_bounds = CGRect::make(0, 0, 375, 812);
    m_scale = 3;
    m_safeArea = { 44, 0, 34, 0 };
}
