#pragma once
// JarvoSmartAdjustViewController: sliders bound to the camera's points,
// for the siren (volume, and how long it sounds in tens of seconds) or the
// picture (brightness, contrast, sharpness, in the schema's range). The
// number beside a slider follows the finger; the point is written when the
// finger lets go, and the slider takes the value the camera reports.
//
//   auto page = std::make_shared<JarvoSmartAdjustViewController>();
//   page->setType(JarvoSmartAdjustViewController::kDisplay);
//
// Thread-safety: main thread only.

#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"

class JarvoSmartAdjustViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JarvoSmartAdjustViewController, JarvoSmartCameraBaseSettingViewController)
public:
    static constexpr unsigned kSiren = 0;
    static constexpr unsigned kDisplay = 1;
    static constexpr const char* kReuse = "adjustCellReuse";

    void setType(unsigned type) { m_type = type; }
    void setNavTitle(std::string title) { m_title = std::move(title); }
    const std::string& navTitle() const { return m_title; }
    const std::string& jv_naviTitle() const { return navTitle(); }
    void viewDidLoad() override;
    void configCell(UITableViewCell& cell, const RowPtr& row) override;
    // The finger moved (the number follows) or let go (the write).
    void sliderValueChangingAction(JarvoSmartCameraSettingRowModel& row, double value);
    void silderAction(JarvoSmartCameraSettingRowModel& row, double value);
    void sharpnessSilderAction(JarvoSmartCameraSettingRowModel& row, double value);

private:
    std::vector<RowPtr> handlerSiren();
    std::vector<RowPtr> handlerDisplay();
    std::function<void(const Value&)> sliderWritten(JarvoSmartCameraSliderRowModel& slider, bool tens);
    std::function<void(const NSError&)> sliderRefused();
    RowPtr sliderRow(const char* title, const std::string& point, bool byCode, double value, double low, double high);
    unsigned m_type { kSiren };
    std::string m_title;
};
