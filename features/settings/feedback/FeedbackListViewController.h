#pragma once
// FeedbackListViewController: the messages of one feedback thread as chat
// bubbles: the service team's replies (type 1) on the left, the user's own
// messages on the right, in the cloud's order. A footer bar opens the
// compose screen for the same thread; after a send the list reloads and,
// once per screen, shows the "wait for the reply" tip. Its back button
// returns straight to the thread list when one is below.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/settings/feedback/JVFeedbackKey.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "sdk/device/Feedback/JarvoSmartFeedbackModels.h"
#include "uikit/base/JXBaseTableViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartFeedback;
class UIImageView;
class UILabel;

// The body of the talk list: the footer bar and the tip.
class FeedbackView : public UIView {
    JV_CLASS(FeedbackView, UIView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void build(double tabBarHeight);
    std::shared_ptr<UIView> footerView() const { return m_footerView; }
    std::shared_ptr<UILabel> tipsLabel() const { return m_tipsLabel; }

private:
    std::shared_ptr<UIView> m_footerView;
    std::shared_ptr<UILabel> m_tipsLabel;
};

// One message; the subclasses choose the side.
class FeedbackBubbleCell : public UITableViewCell {
    JV_CLASS(FeedbackBubbleCell, UITableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    FeedbackBubbleCell(bool service, const std::string& reuseIdentifier);
    void setObject(const JarvoSmartFeedbackModel& message);

    std::shared_ptr<UILabel> timeLabel() const { return m_timeLabel; }
    std::shared_ptr<UILabel> contentLabel() const { return m_contentLabel; }
    std::shared_ptr<UIImageView> contentImageView() const { return m_contentImageView; }
    std::shared_ptr<UIImageView> avatarImageView() const { return m_avatarImageView; }
    // A message that was not sent; the talk never marks one, so it stays hidden.
    std::shared_ptr<UIImageView> errorImageView() const { return m_errorImageView; }

    // The content's width limit, the screen width less 145.
    static double contentWidth();
    static double rowHeight(const JarvoSmartFeedbackModel& message);

private:
    bool m_service;
    std::shared_ptr<UILabel> m_timeLabel;
    std::shared_ptr<UIImageView> m_contentImageView;
    std::shared_ptr<UILabel> m_contentLabel;
    std::shared_ptr<UIImageView> m_avatarImageView;
    std::shared_ptr<UIImageView> m_errorImageView;
};

class FeedbackIncomingCell : public FeedbackBubbleCell {
    JV_CLASS(FeedbackIncomingCell, FeedbackBubbleCell)
public:
    FeedbackIncomingCell() : FeedbackBubbleCell(false, "FeedbackIncomingCell") {}
};

class FeedbackOutgoingCell : public FeedbackBubbleCell {
    JV_CLASS(FeedbackOutgoingCell, FeedbackBubbleCell)
public:
    FeedbackOutgoingCell() : FeedbackBubbleCell(true, "FeedbackOutgoingCell") {}
};

class FeedbackListViewController : public JXBaseTableViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(FeedbackListViewController, JXBaseTableViewController)
public:
    explicit FeedbackListViewController(const JVFeedbackKey& key);
    static std::shared_ptr<FeedbackListViewController> initWithKey(const JVFeedbackKey& key);

    void viewDidLoad() override;
    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }

    void initData();
    // Shows these messages (the cloud's answer), replacing the rows.
    void showMessages(std::vector<JarvoSmartFeedbackModel> messages);
    void showTips();
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;

    long tableView_numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    const std::vector<JarvoSmartFeedbackModel>& messages() const { return m_messages; }
    const std::string& feedbackKey() const { return m_feedbackKey; }
    bool hasShow() const { return m_hasShow; }
    std::shared_ptr<FeedbackView> feedbackView() const { return m_feedbackView; }
    std::shared_ptr<JarvoSmartFeedback> feedBack();

private:
    bool m_hasShow { false };
    std::int32_t m_hdType { 0 };
    std::string m_hdId;
    std::string m_feedbackKey;
    std::shared_ptr<FeedbackView> m_feedbackView;
    std::shared_ptr<JarvoSmartFeedback> m_feedBack;
    std::vector<JarvoSmartFeedbackModel> m_messages;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
