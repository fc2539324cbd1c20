/*
 * Keeps the simulated display's settings in one shared object and passes changes on: new bounds or
 * insets go to the layout through UIView, a new brightness goes out as a notification.
 */
#include "platform/uikit/view/UIScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/view/UIView.h"

JV_REGISTER_CLASS(UIScreen);

std::shared_ptr<UIScreen> UIScreen::mainScreen()
{
    static const auto& screen = *new auto(std::make_shared<UIScreen>());
    return screen;
}

void UIScreen::reset()
{
    m_bounds = CGRect::make(0, 0, 375, 812);
    m_scale = 3;
    m_safeArea = { 44, 0, 34, 0 };
    // Written directly, so a reset posts no brightness notification.
    m_brightness = kDefaultBrightness;
    geometryChanged();
}

void UIScreen::setBounds(const CGRect& bounds)
{
    m_bounds = bounds.standardized();
    geometryChanged();
}

void UIScreen::setSafeAreaInsets(UIEdgeInsets insets)
{
    m_safeArea = insets;
    geometryChanged();
}

void UIScreen::geometryChanged() { UIView::screenGeometryChanged(); }

void UIScreen::setBrightness(double brightness)
{
    // NaN would slip through std::clamp, so it stands for the current value and ends at the check
    // below; 1.7 becomes 1.
    double value = std::isnan(brightness) ? m_brightness : std::clamp(brightness, 0.0, 1.0);
    if (value == m_brightness)
        return;
    m_brightness = value;
    NSNotificationCenter::defaultCenter().post(UIScreenBrightnessDidChangeNotification, sharedFromThis<UIScreen>());
}
