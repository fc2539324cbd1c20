#include "features/sweeper/laser/JVRCTSweeperHandle.h"

#include "platform/uikit/controls/UILabel.h"

std::shared_ptr<UIView> JVRCTMakeSweeperHandle(const char* mark, const char* identifier, double side)
{
    auto handle = std::make_shared<UILabel>(CGRect { 0, 0, side, side });
    handle->setText(mark);
    handle->setTextAlignment(NSTextAlignment::Center);
    handle->setTextColor(UIColor::whiteColor());
    handle->setFont(UIFont::boldSystemFontOfSize(13));
    handle->setBackgroundColor(UIColor::colorWithHex(0xE0533D));
    handle->layer()->setCornerRadius(side / 2);
    handle->setUserInteractionEnabled(true);
    handle->setAccessibilityIdentifier(identifier);
    return handle;
}
