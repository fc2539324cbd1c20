#pragma once
// JarvoSmartVideoViewType: what a view showing a camera's picture answers,
// so a panel can zoom, pan, clear and capture it without knowing which
// renderer the camera's implementation made.

#include "platform/uikit/geometry/CGPoint.h"
#include "platform/uikit/graphics/UIImage.h"

class JarvoSmartVideoViewType {
public:
    virtual ~JarvoSmartVideoViewType() = default;
    virtual void jarvo_setScaled(float scaled) = 0;
    virtual void jarvo_setOffset(CGPoint offset) = 0;
    virtual void jarvo_clear() = 0;
    // The picture shown; null without one.
    virtual UIImagePtr screenshot() = 0;
    virtual bool scaleToFill() const = 0;
    virtual void setScaleToFill(bool fill) = 0;
};
