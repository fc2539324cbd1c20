#include "features/camera/classicsettings/JVCameraAlertPickrView.h"

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/layer/CALayer.h"

JV_REGISTER_CLASS(JVCameraAlertPickrView);

JVCameraAlertPickrView::JVCameraAlertPickrView(const CGRect& frame)
    : JVAlertPickrView(frame)
{
    for (const auto& button : { cancelButton(), confirmButton() })
        button->layer()->setCornerRadius(0);
}
