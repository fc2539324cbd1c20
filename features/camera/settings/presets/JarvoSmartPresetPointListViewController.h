#pragma once
// JarvoSmartPresetPointListViewController: a PTZ camera's preset points,
// fixed slots numbered 1 to the size of the enum range its schema gives
// "ipc_preset_set", under an explanatory picture. A row opens that
// preset's configuration page; every page opened from the list shares the
// list's helper, which carries the number of the preset being served.
//
//   auto page = std::make_shared<JarvoSmartPresetPointListViewController>();
//   page->setDevId(devId);
//   page->setDpManager(manager);
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "features/camera/settings/presets/JarvoSmartPresetPointMQTTHelper.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartPresetPointListViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JarvoSmartPresetPointListViewController, JarvoSmartCameraBaseSettingViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    std::string jv_naviTitle() const;
    void presetActions(JarvoSmartCameraSettingRowModel& row);

    const std::shared_ptr<JarvoSmartPresetPointMQTTHelper>& dpHelper();
    const std::optional<std::vector<std::string>>& presetRange() const { return m_presetRange; }
    const std::shared_ptr<UIImageView>& imageView() const { return m_imageView; }
    // The row title of preset `number` (1-based).
    static std::string titleForPreset(std::size_t number);

private:
    void loadData();
    void createUI();
    void initUIData();
    SectionPtr presetSection();
    std::shared_ptr<UIView> tableFooterView();

    std::optional<std::vector<std::string>> m_presetRange;
    std::shared_ptr<JarvoSmartPresetPointMQTTHelper> m_dpHelper;
    std::shared_ptr<UIImageView> m_imageView;
};
