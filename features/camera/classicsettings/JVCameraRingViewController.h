#pragma once
// JVCameraRingViewController: the indoor ring unit of a doorbell camera.
// Unbound (DP 155 "0"): an empty state with an add button. Bound: one of
// four tunes (DP 156 "1"-"4"), the ring volume on a slider written when
// the finger lifts (DP 157, 1-100), and unbinding, which asks first. Every
// write counts when the camera reports it; the page then shows what the
// device record holds. A failed volume write is shown and the slider goes
// back to the camera's volume.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/camera/classicsettings/JVCameraRingViews.h"
#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVCameraRingViewController : public JVClassicSettingTablePage, public JVCameraRingEmptyViewDelegate {
    JV_CLASS(JVCameraRingViewController, JVClassicSettingTablePage)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVCameraRingViewController();
    void viewDidLoad() override;
    void reloadData();
    bool isPair() const { return m_isPair; }
    const std::string& tune() const { return m_tune; }
    std::int64_t volume() const { return m_volume; }
    std::shared_ptr<JVCameraRingEmptyView> ringEmptyView() const { return m_empty; }
    std::shared_ptr<UIButton> pairButton() const { return m_empty ? m_empty->pairButton() : nullptr; }
    // The volume row's slider while the table shows it.
    std::shared_ptr<UISlider> slider();
    void didClickedPair(JVCameraRingEmptyView& view) override;
    // The slider let go at a value.
    void didChangeCameraRingVolume(std::int64_t volume);

protected:
    double headerHeightFor(long section) const override { return section == 2 ? 24 : 42; }
    double footerHeightFor(long) const override { return 0.1; }
    CellKind cellKindAt(const NSIndexPath& indexPath, const Value& item) const override;
    std::shared_ptr<UITableViewCell> customCellAt(UITableView& table, const NSIndexPath& indexPath, const Value& item) override;

private:
    void buildEmptyView();
    void reloadVolumeRow();
    void writeRing(const char* dp, const Value& value);
    void askToUnbind(const Value&);

    bool m_isPair { false };
    std::string m_tune;
    std::int64_t m_volume { 0 };
    std::shared_ptr<JVCameraRingEmptyView> m_empty;
};
