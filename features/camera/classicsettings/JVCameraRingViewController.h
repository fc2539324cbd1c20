#pragma once
// JVCameraRingViewController: the indoor ring unit of a doorbell camera.
// Unbound (DP 155 "0"): the empty view with its add button. Bound: the
// setting view's four tunes (DP 156 "1"-"4"), the ring volume written when
// the finger lifts (DP 157, 1-100), and unbinding, which asks first. Every
// write counts when the camera reports it; the page then shows what the
// device record holds. A failed volume write is shown and the slider goes
// back to the camera's volume.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/camera/classicsettings/JVCameraRingSettingView.h"
#include "features/camera/classicsettings/JVCameraRingViews.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/base/JXBaseViewController.h"

class JarvoSmartCameraDPManager;

class JVCameraRingViewController : public JXBaseViewController,
                                   public JVCameraRingEmptyViewDelegate,
                                   public JVCameraRingSettingViewDataSource,
                                   public JVCameraRingSettingViewDelegate {
    JV_CLASS(JVCameraRingViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setDevId(std::string devId) { m_devId = std::move(devId); }
    const std::string& devId() const { return m_devId; }
    void setDpManager(std::shared_ptr<JarvoSmartCameraDPManager> dp) { m_dpManager = std::move(dp); }
    // Made for the device id on first use when the opener gave none.
    std::shared_ptr<JarvoSmartCameraDPManager> dpManager();

    void viewDidLoad() override;
    void reloadData();
    bool isPair() const { return m_isPair; }
    const std::string& tune() const { return m_tune; }
    std::int64_t volume() const { return m_volume; }
    std::shared_ptr<JVCameraRingEmptyView> ringEmptyView() const { return m_empty; }
    std::shared_ptr<JVCameraRingSettingView> ringSettingView() const { return m_setting; }
    std::shared_ptr<UIButton> pairButton() const { return m_empty ? m_empty->pairButton() : nullptr; }
    // The volume row's slider while the table shows it.
    std::shared_ptr<UISlider> slider();

    void didClickedPair(JVCameraRingEmptyView& view) override;
    std::string getCameraRingTune(JVCameraRingSettingView&) override { return m_tune; }
    int getCameraRingVolume(JVCameraRingSettingView&) override { return int(m_volume); }
    void didSelectCameraRing(long row) override;
    // The slider let go at a value.
    void didChangeCameraRingVolume(int volume) override;
    void didSelectCameraUnbind() override;

private:
    void setUpCurrentCenterItem();
    void writeRing(const char* dp, const Value& value);
    void reloadVolumeRow();

    std::string m_devId;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dpManager;
    bool m_isPair { false };
    std::string m_tune;
    std::int64_t m_volume { 0 };
    std::shared_ptr<JVCameraRingEmptyView> m_empty;
    std::shared_ptr<JVCameraRingSettingView> m_setting;
};
