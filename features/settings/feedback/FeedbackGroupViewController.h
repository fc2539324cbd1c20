#pragma once
// FeedbackGroupViewController: the help-and-feedback entry page
// ("helpAndFeedBack"): the user's feedback threads in the cloud's order, a
// row opening the thread's talk list, and a fixed footer ("add_feedback")
// opening the type list. It reloads on pull-to-refresh and after every
// accepted send; a failed load keeps the rows it had.
//
// FeedbackTypeViewController: the topics for a new thread, grouped under
// titles; a topic opens the compose screen in the "without refresh" mode.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/lists/UITableViewCell.h"
#include "sdk/device/Feedback/JarvoSmartFeedbackModels.h"
#include "uikit/base/JXBaseTableViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartFeedback;
class UIImageView;
class UILabel;
class UITableView;

class FeedbackGroupViewCell : public UITableViewCell {
    JV_CLASS(FeedbackGroupViewCell, UITableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    FeedbackGroupViewCell();
    void setCellInfo(const std::string& title, const std::string& time, const std::string& desc);
    // "05-07" of "2019-05-07 10:11:12"; nothing when there is no three-part date.
    static std::optional<std::string> shortDate(const std::string& dateTime);

    std::string key;
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> timeLabel() const { return m_timeLabel; }
    std::shared_ptr<UILabel> descLabel() const { return m_descLabel; }

private:
    std::shared_ptr<UILabel> m_titleLabel, m_timeLabel, m_descLabel;
};

class FeedbackGroupViewController : public JXBaseTableViewController {
    JV_CLASS(FeedbackGroupViewController, JXBaseTableViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    bool showPullToRefresh() override { return true; }
    bool showInfinite() override { return false; }
    void reload() override { initData(); }
    std::optional<std::string> titleForEmptyView() override;

    void initData();
    static double footerHeight();

    long tableView_numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 90; }
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long) override { return 0.1; }
    std::optional<double> tableView_heightForFooterInSection(UITableView&, long) override { return 0.1; }
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    const std::vector<JarvoSmartFeedbackTalkListModel>& threads() const { return m_threads; }
    std::shared_ptr<UIView> footerView() const { return m_footerView; }
    std::shared_ptr<JarvoSmartFeedback> feedBack();

private:
    std::shared_ptr<UIView> m_footerView;
    std::shared_ptr<JarvoSmartFeedback> m_feedBack;
    std::vector<JarvoSmartFeedbackTalkListModel> m_threads;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};

class FeedbackTypeViewCell : public UITableViewCell {
    JV_CLASS(FeedbackTypeViewCell, UITableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    FeedbackTypeViewCell();
    void setCellInfo(const std::string& title);
    void setOnlyCellStyle();
    void setFirstCellStyle();
    void setMiddleCellStyle();
    void setLastCellStyle();

    std::string key;
    std::shared_ptr<UIView> topLineView() const { return m_topLineView; }
    std::shared_ptr<UIView> middleLineView() const { return m_middleLineView; }
    std::shared_ptr<UIView> bottomLineView() const { return m_bottomLineView; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIImageView> arrowView() const { return m_arrowView; }
    bool hasTapRecognizer { false };

private:
    void lines(bool top, bool middle, bool bottom);
    std::shared_ptr<UIView> m_itemView, m_topLineView, m_middleLineView, m_bottomLineView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_arrowView;
};

class FeedbackTypeViewController : public JXBaseViewController, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(FeedbackTypeViewController, JXBaseViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    void initData();
    // Opens the compose screen of the tapped item's thread.
    void itemCellTap(const FeedbackTypeViewCell& cell);

    long numberOfSectionsInTableView(UITableView&) override;
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;

    std::shared_ptr<UITableView> tableView() const { return m_tableView; }
    const std::vector<JarvoSmartFeedbackTypeListModel>& dataSource() const { return m_dataSource; }
    std::shared_ptr<JarvoSmartFeedback> feedBack();

private:
    std::shared_ptr<UITableView> m_tableView;
    std::vector<JarvoSmartFeedbackTypeListModel> m_dataSource;
    std::shared_ptr<JarvoSmartFeedback> m_feedBack;
};
