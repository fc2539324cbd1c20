#pragma once
// JVSelectBellTypeViewController: a doorbell camera's chime (mechanical,
// digital, none; DP 165) and a digital chime's ring time (5-30 s, DP 166),
// starting from the camera's values and written through the bell service
// when the user goes back, only when something changed. An offline camera
// cannot take it: the page goes without writing. A failed save is said
// with a warning, and the page goes when the warning has closed.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "features/camera/classicsettings/JVSelectBellTypeView2Cell.h"

class JVSelectBellTypeViewController : public JVClassicSettingTablePage,
                                       public JVSelectBellTypeView2CellDelegate,
                                       public JVSelectBellTypeView2CellDataSource,
                                       public JVNavigationBarScreenProtocol {
    JV_CLASS(JVSelectBellTypeViewController, JVClassicSettingTablePage)
public:
    JVSelectBellTypeViewController();
    void viewDidLoad() override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    void backItemClicked();
    // The chime's duration and type written to this page's camera, as the
    // classic panel's pop-up writes them.
    void setBellTime_bellMode_success_failure(std::int64_t seconds, std::int64_t mode, std::function<void()> success,
        std::function<void(const NSError&)> failure);
    static constexpr const char* kCellIdentifier = "JVSelectBellTypeView2CellIdentifier";
    void didSelectTime(std::int64_t seconds) override { m_second = seconds; }
    std::int64_t getSelectTime() override { return m_second; }

    std::int64_t currentRow() const { return m_currentRow; }
    std::int64_t second() const { return m_second; }
    bool isExpand() const { return m_isExpand; }
    // The row's cell while the table shows it.
    std::shared_ptr<JVSelectBellTypeView2Cell> cellAt(long row);
    // The digital row's stepper.
    std::shared_ptr<JVSelectBellTimeView> timeView();
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;

protected:
    UITableViewStyle tableStyle() const override { return UITableViewStyle::Plain; }
    CellKind cellKindAt(const NSIndexPath& indexPath, const Value& item) const override;
    std::shared_ptr<UITableViewCell> customCellAt(UITableView& table, const NSIndexPath& indexPath, const Value& item) override;

private:
    void initData();
    void rebuild();
    void choose(std::int64_t type);
    bool isOpen(long row) const { return row == 1 && m_isExpand; }
    bool isSupportBellTime();

    std::int64_t m_currentRow { 0 };
    std::int64_t m_second { 5 };
    std::int64_t m_pCurrentRow { 0 };
    std::int64_t m_pSecond { 5 };
    bool m_isExpand { false };
    bool m_saving { false };
};
