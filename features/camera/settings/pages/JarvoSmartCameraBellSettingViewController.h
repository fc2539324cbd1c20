#pragma once
// JarvoSmartCameraBellSettingViewController: a doorbell camera's chime: its
// type (mechanical, digital or none) and, for a digital chime, adding and
// removing it, its tune, how long it rings (5 to 30 s, on a wheel) and its
// volume (a slider written when let go). Each setting is a data point that
// changes its row when the camera reports it.
//
//   auto page = std::make_shared<JarvoSmartCameraBellSettingViewController>();
//   page->setDevId(devId);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "platform/uikit/pickers/UIPickerView.h"

class JarvoSmartCameraAlertPickerView;

class JarvoSmartCameraBellSettingViewController : public JarvoSmartCameraBaseSettingViewController,
                                                  public UIPickerViewDataSource,
                                                  public UIPickerViewDelegate {
    JV_CLASS(JarvoSmartCameraBellSettingViewController, JarvoSmartCameraBaseSettingViewController)
public:
    void viewDidLoad() override;
    void configCell(UITableViewCell& cell, const RowPtr& row) override;
    void initData();
    SectionPtr digitalChimeSection();
    void reloadDigitalSection();
    static std::optional<std::string> titleForDp(const std::string& dp);

    void selectorAction(JarvoSmartCameraSettingRowModel& row);
    void bellTimeAction(JarvoSmartCameraSettingRowModel& row);
    void confirmButtonTap();
    void showPicker();
    void hidePicker();
    void bindDigitalChimeAction();
    void removeDigitalChimeAction();
    void chimeVolumeAction(JarvoSmartCameraSettingRowModel& row, double released);

    std::int64_t bellTime() const { return m_bellTime; }
    std::int64_t minBellTime() const { return m_minBellTime; }
    std::int64_t maxBellTime() const { return m_maxBellTime; }
    bool isPickerShow() const { return m_pickerShown; }
    std::shared_ptr<JarvoSmartCameraAlertPickerView> alertPickerView();
    // Under the wheel: a tap beside it puts the wheel away.
    std::shared_ptr<UIView> pickerMaskView() const { return m_mask; }

    long numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    long pickerView_numberOfRowsInComponent(UIPickerView&, long) override { return long(m_maxBellTime - m_minBellTime + 1); }
    std::optional<std::string> pickerView_titleForRow_forComponent(UIPickerView&, long row, long) override;
    void pickerView_didSelectRow_inComponent(UIPickerView&, long row, long) override { m_bellTime = m_minBellTime + row; }

private:
    std::shared_ptr<UIView> tableFooterView();
    std::int64_t clampedBellTime();
    void readBellRange();
    void slide(bool up);
    void writeRingExists(const char* value);
    std::int64_t m_bellTime { 5 }, m_minBellTime { 5 }, m_maxBellTime { 5 };
    bool m_pickerShown { false };
    std::shared_ptr<JarvoSmartCameraAlertPickerView> m_picker;
    std::shared_ptr<UIView> m_mask;
};
