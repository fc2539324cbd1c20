#include "platform/uikit/app/UIDevice.h"

#include "platform/foundation/NSNotificationCenter.h"

#include <cstdlib>

JV_REGISTER_CLASS(UIDevice);

std::shared_ptr<UIDevice> UIDevice::currentDevice()
{
    static auto& device = *new auto(std::make_shared<UIDevice>());
    return device;
}

double UIDevice::systemVersionNumber() const
{
    // "10.3.1" reads as 10.3, as a decimal scan of the text would.
    return std::strtod(m_systemVersion.c_str(), nullptr);
}

void UIDevice::setOrientation(long orientation)
{
    if (!m_takesOrientation)
        return;
    ++m_setCount;
    m_orientation = (orientation >= 0 && orientation <= 6) ? static_cast<UIDeviceOrientation>(orientation) : UIDeviceOrientation::Unknown;
    if (orientation >= 1 && orientation <= 4)
        m_interfaceOrientation = static_cast<UIInterfaceOrientation>(orientation);
}

void UIDevice::turnDevice(UIDeviceOrientation orientation)
{
    m_orientation = orientation;
    NSNotificationCenter::defaultCenter().post(UIDeviceOrientationDidChangeNotification);
}

void UIDevice::reset()
{
    m_systemVersion = "16.0";
    m_orientation = UIDeviceOrientation::Portrait;
    m_interfaceOrientation = UIInterfaceOrientation::Portrait;
    m_setCount = 0;
    m_takesOrientation = true;
}
