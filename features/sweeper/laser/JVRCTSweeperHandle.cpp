/*
 * Builds the square view that an editing view uses as a handle; the caller positions it and
 * attaches the gestures.
 */
#include "features/sweeper/laser/JVRCTSweeperHandle.h"

#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "platform/uikit/controls/UIImageView.h"

std::shared_ptr<UIView> JVRCTMakeSweeperHandle(const char* picture, const char* identifier, const char* label, double side)
{
    auto handle = std::make_shared<UIImageView>(CGRect { 0, 0, side, side });
    handle->setImage(jvrct_imageNamed(picture));
    handle->setContentMode(UIViewContentMode::Center);
    // An image view ignores touches by default, so gestures on it need this.
    handle->setUserInteractionEnabled(true);
    handle->setAccessibilityIdentifier(identifier);
    handle->setAccessibilityLabel(label);
    return handle;
}
