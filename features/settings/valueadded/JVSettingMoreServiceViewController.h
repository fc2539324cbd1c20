#pragma once
// JVSettingMoreServiceViewController: the more-services screen
// ("settingMoreService"): the cloud's partner services as boards, the
// recommended ones (group "2") first, then the partner services (group
// "1"); group "3" is not shown here. The list comes from the "me" tab's
// cache ("KUserCenterMoreService") or, when that is empty, from the
// value-added service. The camera order list, when listed, becomes the bar's
// right item. The groups are built and read on the main queue only.
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/settings/valueadded/JVCollectionBoardView.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIScrollView;
class UILabel;

class JVSettingMoreServiceViewController : public JXBaseViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVSettingMoreServiceViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    // The analytics service's identifier of a tap on the order list; it must stay as it is.
    static constexpr const char* kOrderListEvent = "4ovkyonGokhLGe4OWY8zg";
    static constexpr const char* kCacheKey = "KUserCenterMoreService";

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The order list's bar item is the screen's to answer.
    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;

    void requestSpeechServices();
    void processResultData(const Value& list);
    // Cell height for a board of n services: board + 40 + 10.
    static float caculateHeightWithItemCount(long count);

    const std::string& orderListURL() const { return m_orderListURL; }
    // The group keys shown, in row order.
    std::vector<std::string> shownGroups() const;
    // One per group the list has: the shown groups first, then "" for each
    // group this screen has no board for (a row left unfilled).
    std::vector<std::string> rowGroups() const;
    const std::vector<std::shared_ptr<UIView>>& rowViews() const { return m_rows; }

private:
    void show();

    std::map<std::string, std::vector<JVBoardCollectionCellModel>> m_serviceGroupDic;
    std::string m_orderListURL;
    std::shared_ptr<UIScrollView> m_scrollView;
    std::vector<std::shared_ptr<UIView>> m_rows;
};
