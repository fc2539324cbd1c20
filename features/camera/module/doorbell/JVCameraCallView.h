#pragma once
// JVCameraCallView: the in-app overlay of a plain doorbell's ring. It
// covers the key window with the visitor's snapshot (data point 154, a hex
// text of the picture's address, loaded over https), the device's name and
// two buttons; accept, decline and its own 15 s time-out each call the
// action once (accepted YES only for accept) and take the overlay away.
//
//   auto overlay = std::make_shared<JVCameraCallView>(window->frame(), devId,
//       [](bool accepted) { ... });
//   overlay->show();
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/camera/module/doorbell/JVCameraCallButton.h"
#include "features/camera/module/doorbell/JVCameraCallThumbView.h"
#include "features/camera/module/doorbell/JVDoorbellRingTone.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"

class JarvoSmartDevice;

class JVCameraCallView : public UIView, public JarvoSmartDeviceDelegate {
    JV_CLASS(JVCameraCallView, UIView)
public:
    static constexpr double kTimeOut = 15;
    static constexpr const char* kSnapshotDp = "154";

    JVCameraCallView(const CGRect& frame, std::string devId, std::function<void(bool accepted)> action);
    ~JVCameraCallView() override;

    void show();
    void hide();
    void acceptAction();
    void refuseAction();

    // The snapshot address of DP 154's hex text, https; empty when none.
    static std::string snapshotUrlOf(const Value& dps);

    const std::string& devId() const { return m_devId; }
    std::shared_ptr<JVCameraCallThumbView> thumbView() const { return m_thumbView; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<JVCameraCallButton> acceptButton() const { return m_acceptButton; }
    std::shared_ptr<JVCameraCallButton> refuseButton() const { return m_refuseButton; }
    const std::shared_ptr<JVDoorbellRingTone>& warningSound() const { return m_warningSound; }

    void device_dpsUpdate(JarvoSmartDevice& device, const Value& dps) override;
    void layoutSubviews() override;

private:
    void build();
    void finish(bool accepted);

    std::string m_devId;
    std::function<void(bool)> m_action;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::shared_ptr<NSTimer> m_timeOut;
    std::shared_ptr<JVDoorbellRingTone> m_warningSound;
    std::shared_ptr<JVCameraCallThumbView> m_thumbView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel;
    std::shared_ptr<JVCameraCallButton> m_refuseButton;
    std::shared_ptr<JVCameraCallButton> m_acceptButton;
    bool m_built { false };
};
