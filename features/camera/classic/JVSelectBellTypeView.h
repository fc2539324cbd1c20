#pragma once
// JVSelectBellTypeView: the blurred pop-up over the classic panel that
// asks a doorbell camera's owner, once, which chime is wired to the bell
// (mechanical, digital with its 5-30 s ring, or none), and writes the
// choice through JVCameraBellService. It closes itself when done; a
// failure says "fail" first, an offline device says it is offline.
//
//   bell->setDpManager(dp); bell->setDevice(device);
//   panel->view()->addSubview(bell); bell->show();
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "features/camera/classic/JVCameraBellService.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIVisualEffectView.h"
#include "uikit/camera/stepper/JVSelectBellTimeView.h"

class JarvoSmartCameraDPManager;
class UIImageView;
class JarvoSmartDevice;

class JVSelectBellTypeView : public UIVisualEffectView, public JVSelectBellTimeViewDelegate {
    JV_CLASS(JVSelectBellTypeView, UIVisualEffectView)
public:
    static constexpr double kRowHeight = 70;
    static constexpr double kOpenRowHeight = 120;

    explicit JVSelectBellTypeView(const CGRect& frame);
    void setDpManager(std::shared_ptr<JarvoSmartCameraDPManager> dp);
    void setDevice(std::shared_ptr<JarvoSmartDevice> device) { m_device = std::move(device); }
    // Stands in for the DP manager (tests of the writes).
    void setWriter(std::shared_ptr<JVCameraDPWriting> writer) { m_writer = std::move(writer); }

    void show();
    void removeView();
    void selectRow(std::size_t row);
    void doAction();
    void didSelectTime(unsigned long seconds) override { m_second = std::int64_t(seconds); }

    std::int64_t currentRow() const { return m_currentRow; }
    std::int64_t second() const { return m_second; }
    bool isExpand() const { return m_isExpand; }
    bool isShown() const { return m_shown; }
    double rowHeight(std::size_t row) const { return row == 1 && m_isExpand ? kOpenRowHeight : kRowHeight; }
    const std::shared_ptr<UIButton>& doneButton() const { return m_done; }
    const std::vector<std::shared_ptr<UIButton>>& rows() const { return m_rows; }
    // Each row's check mark: highlighted on the chosen row.
    const std::vector<std::shared_ptr<UIImageView>>& marks() const { return m_marks; }
    const std::vector<std::shared_ptr<UILabel>>& rowTitles() const { return m_rowTitles; }
    const std::shared_ptr<JVSelectBellTimeView>& timeView() const { return m_timeView; }

    void layoutSubviews() override;

private:
    void refreshRows();

    std::shared_ptr<JVCameraDPWriting> m_writer;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::int64_t m_currentRow { 0 };
    std::int64_t m_second { JVCameraBellService::kShortestRing };
    bool m_isExpand { false };
    bool m_shown { false };
    std::shared_ptr<UILabel> m_title, m_subTitle;
    std::vector<std::shared_ptr<UIButton>> m_rows;
    std::vector<std::shared_ptr<UIImageView>> m_marks;
    std::vector<std::shared_ptr<UILabel>> m_rowTitles;
    std::vector<std::shared_ptr<UIView>> m_lines;
    std::shared_ptr<UILabel> m_timeTitle;
    std::shared_ptr<JVSelectBellTimeView> m_timeView;
    std::shared_ptr<UIButton> m_done;
};
