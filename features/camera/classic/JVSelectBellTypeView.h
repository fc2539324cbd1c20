#pragma once
// JVSelectBellTypeView: the blurred pop-up over the classic panel that
// asks a doorbell camera's owner, once, which chime is wired to the bell
// (mechanical, digital with its 5-30 s ring, or none), and writes the
// choice through JVCameraBellService. It waits below the screen, slides up
// on show and down and away when done; a failure says "fail" first, an
// offline device says it is offline.
//
//   bell->setDpManager(dp); bell->setDevice(device);
//   panel->view()->addSubview(bell); bell->show();
//
// A host that knows only the device id sets that alone: the device and its
// DP manager are then looked up on first use and kept.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/camera/classic/JVCameraBellService.h"
#include "features/camera/classic/JVSelectBellTypeViewCell.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIVisualEffectView.h"
#include "platform/uikit/lists/UITableView.h"

class JarvoSmartCameraDPManager;
class JarvoSmartDevice;

class JVSelectBellTypeView : public UIVisualEffectView,
                             public UITableViewDataSource,
                             public UITableViewDelegate,
                             public JVSelectBellTypeViewCellDelegate,
                             public JVSelectBellTypeViewCellDataSource {
    JV_CLASS(JVSelectBellTypeView, UIVisualEffectView)
public:
    static constexpr const char* kCellIdentifier = "JVSelectBellTypeViewCellIdentifier";
    static constexpr double kSlideSeconds = 0.3;

    explicit JVSelectBellTypeView(const CGRect& frame);
    void setDevId(std::string devId) { m_devId = std::move(devId); }
    const std::string& devId() const { return m_devId; }
    void setDpManager(std::shared_ptr<JarvoSmartCameraDPManager> dp);
    // The host's, else the one the device id names.
    const std::shared_ptr<JarvoSmartCameraDPManager>& dpManager();
    void setDevice(std::shared_ptr<JarvoSmartDevice> device) { m_device = std::move(device); }
    // The host's, else the one the device id names, looked up once found.
    const std::shared_ptr<JarvoSmartDevice>& device();
    // Stands in for the DP manager (tests of the writes).
    void setWriter(std::shared_ptr<JVCameraDPWriting> writer) { m_writer = std::move(writer); }
    // The service the choice is written through, made on first use.
    const std::shared_ptr<JVCameraBellService>& bellService();
    void setBellService(std::shared_ptr<JVCameraBellService> service) { m_bellService = std::move(service); }

    void show();
    void removeView();
    // A tap on a row, as the table reports it.
    void selectRow(std::size_t row);
    void doAction();
    void didSelectTime(std::int64_t seconds) override { m_second = seconds; }
    std::int64_t getSelectTime() override { return m_second; }

    std::int64_t currentRow() const { return m_currentRow; }
    std::int64_t second() const { return m_second; }
    bool isExpand() const { return m_isExpand; }
    bool isShown() const { return m_shown; }
    double rowHeight(std::size_t row) const;
    const std::vector<std::string>& dataSource() const { return m_dataSource; }
    const std::shared_ptr<UIButton>& doneButton() const { return m_done; }
    const std::shared_ptr<UITableView>& tableView() const { return m_table; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UILabel>& subTitleLabel() const { return m_subTitle; }
    // The row's cell while the table shows it.
    std::shared_ptr<JVSelectBellTypeViewCell> cellAt(std::size_t row);

    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_dataSource.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override
    {
        return rowHeight(std::size_t(indexPath.row()));
    }
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;

private:
    void buildHeader();
    void moveTop(double top);
    // What the choice is written through: the stand-in, else the DP manager.
    const std::shared_ptr<JVCameraDPWriting>& writer();

    std::string m_devId;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dpManager;
    std::shared_ptr<JVCameraDPWriting> m_writer;
    std::shared_ptr<JVCameraBellService> m_bellService;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::vector<std::string> m_dataSource;
    std::int64_t m_currentRow { 0 };
    std::int64_t m_second { JVCameraBellService::kShortestRing };
    bool m_isExpand { false };
    bool m_shown { false };
    // Done was taken for this showing: the toast that closes the pop-up
    // lets taps through, and a second done would write or close again.
    bool m_doneTaken { false };
    bool m_attached { false };
    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<UILabel> m_title, m_subTitle;
    std::shared_ptr<UIButton> m_done;
};
