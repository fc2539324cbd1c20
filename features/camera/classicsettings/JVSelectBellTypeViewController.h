#pragma once
// JVSelectBellTypeViewController: a doorbell camera's chime (mechanical,
// digital, none; DP 165) and a digital chime's ring time (5-30 s, DP 166),
// starting from the camera's values and written through the bell service
// when the user goes back, only when something changed. An offline camera
// or a failed save says so and keeps the page open, so nothing chosen is
// lost unseen.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/camera/stepper/JVSelectBellTimeView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVSelectBellTypeViewController : public JVClassicSettingTablePage,
                                       public JVSelectBellTimeViewDelegate,
                                       public JVNavigationBarScreenProtocol {
    JV_CLASS(JVSelectBellTypeViewController, JVClassicSettingTablePage)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVSelectBellTypeViewController();
    void viewDidLoad() override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    void backItemClicked();
    void didSelectTime(unsigned long seconds) override { m_second = std::int64_t(seconds); }

    std::int64_t currentRow() const { return m_currentRow; }
    std::int64_t second() const { return m_second; }
    bool isExpand() const { return m_isExpand; }
    std::shared_ptr<JVSelectBellTimeView> timeView() const { return m_timeView; }

protected:
    CellKind cellKindAt(const NSIndexPath& indexPath, const Value& item) const override;
    std::shared_ptr<UITableViewCell> customCellAt(UITableView& table, const NSIndexPath& indexPath, const Value& item) override;

private:
    std::shared_ptr<UITableViewCell> chimeCell(const NSIndexPath& indexPath, const Value& item);
    void initData();
    void rebuild();
    void choose(std::int64_t type);
    bool isSupportBellTime();

    std::int64_t m_currentRow { 0 };
    std::int64_t m_second { 5 };
    std::int64_t m_pCurrentRow { 0 };
    std::int64_t m_pSecond { 5 };
    bool m_isExpand { false };
    bool m_saving { false };
    std::shared_ptr<JVSelectBellTimeView> m_timeView;
};
