// The live page's memory points: the strip of the cloud's list under the
// pad, adding one where the camera looks now, and going to one.

#include "features/camera/live/page/JVCameraViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"
#include "uikit/core/JVUIKitFunctions.h"

bool JVCameraViewController::focusPointsLocked()
{
    if (presenter()->couldOperateFocusPoint())
        return false;
    JVCameraToastView::showError_inView(jv_localized("ipc_errmasg_add_memory_point_cruise"), view());
    return true;
}

void JVCameraViewController::reloadFocusPoints()
{
    if (!presenter()->isSupportFocusPoint())
        return;
    std::weak_ptr<JVCameraViewController> weak = sharedFromThis<JVCameraViewController>();
    presenter()->requestFocusPoints(
        [weak](const std::vector<JVCameraFocusPointModel>& points) {
            if (auto self = weak.lock()) {
                self->m_focusPoints = points;
                self->layoutFocusStrip();
            }
        },
        nullptr);
}

void JVCameraViewController::layoutFocusStrip()
{
    if (!m_focusStrip)
        return;
    for (const auto& sub : std::vector<std::shared_ptr<UIView>>(m_focusStrip->subviews()))
        sub->removeFromSuperview();
    double x = 12;
    std::weak_ptr<JVCameraViewController> weak = sharedFromThis<JVCameraViewController>();
    for (std::size_t i = 0; i < m_focusPoints.size(); ++i) {
        auto button = std::make_shared<UIButton>();
        button->setTitle(m_focusPoints[i].name, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(13));
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setBackgroundColor(JV_HexColor(0x2A2A2A));
        button->layer()->setCornerRadius(14);
        double width = 24 + 8.0 * double(m_focusPoints[i].name.size());
        button->setFrame({ x, 4, width, 28 });
        x += width + 8;
        button->addTarget([weak, i](UIControl&) {
            if (auto self = weak.lock())
                self->focusOnPointAt(i);
        }, UIControlEventTouchUpInside);
        m_focusStrip->addSubview(button);
    }
}

void JVCameraViewController::addPointAction()
{
    if (focusPointsLocked())
        return;
    std::weak_ptr<JVCameraViewController> weak = sharedFromThis<JVCameraViewController>();
    JVAlertView::showTextFieldAlertViewWithTitle(jv_localized("ipc_memory_point_add"), "", 1,
        [](const std::shared_ptr<JVAlertViewTextField>& field, std::size_t) {
            field->setPlaceholder(jv_localized("ipc_memory_point_name"));
        },
        { jv_localized("Confirm") }, jv_localized("cancel"), [weak](const JVAlertView::Ptr& alert, long index) {
            auto self = weak.lock();
            if (!self || index != 1 || alert->textFieldsArray().empty())
                return;
            self->addFocusPointNamed(alert->textFieldsArray().front()->text());
        });
}

void JVCameraViewController::addFocusPointNamed(const std::string& name)
{
    if (name.find_first_not_of(" \t") == std::string::npos) {
        JVCameraToastView::showError_inView(jv_localized("ipc_memory_point_name_empty"), view());
        return;
    }
    if (focusPointsLocked())
        return;
    presenter()->addFocusPointWithName(name, weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        if (error)
            JVCameraToastView::showError_inView(error->localizedDescription(), self.view());
        // The list follows the camera's report (JV_CAMERA_FOCUS_CHANGED).
    }));
}

void JVCameraViewController::focusOnPointAt(std::size_t index)
{
    if (index >= m_focusPoints.size() || focusPointsLocked())
        return;
    presenter()->focusOnPoint(m_focusPoints[index], weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        if (error)
            JVCameraToastView::showError_inView(error->localizedDescription(), self.view());
    }));
}
