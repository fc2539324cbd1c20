/*
 * Shows one feedback thread as a table of chat bubbles, with a tappable footer below and a tip
 * that slides in over the rows. viewDidLoad lays out the body, starts the first load through
 * initData and then listens for the notification that the compose screen posts after a send. A
 * successful load ends in showMessages, which swaps m_messages and reloads the table; the row
 * methods index straight into that vector. Row heights and bubble frames are computed separately
 * from the same text measurement, so the two have to stay in step.
 */
#include "features/settings/feedback/FeedbackListViewController.h"

#include <algorithm>

#include "features/settings/JVSettingsStyle.h"
#include "features/settings/feedback/FeedbackGroupViewController.h"
#include "features/settings/feedback/FeedbackViewController.h"
#include "features/settings/feedback/JVFeedbackNotifications.h"
#include "foundation/blocks/UIViewBlocksKit.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/lists/UITableView.h"
#include "sdk/device/Feedback/JarvoSmartFeedback.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVFrame.h"

JV_INSTANCE_VARIABLES(FeedbackBubbleCell, m_timeLabel, m_contentImageView, m_contentLabel, m_avatarImageView,
    m_errorImageView)

JV_REGISTER_CLASS(FeedbackView);
JV_INSTANCE_VARIABLES(FeedbackView, m_footerView, m_tipsLabel)
JV_REGISTER_CLASS(FeedbackIncomingCell);
JV_REGISTER_CLASS(FeedbackOutgoingCell);

// Body ------------------------------------------------------------------

void FeedbackView::build(double tabBarHeight)
{
    // The frames come from the current bounds, so the view needs its final frame before this runs.
    // With bounds 700 high and a tabBarHeight of 50, the footer starts at 650 and the tip at 614.
    CGRect b = bounds();
    setBackgroundColor(JVSettingsStyle::themeColor(&JVTheme::app_bg_color, 0xF5F5F5));
    m_footerView = std::make_shared<UIView>();
    m_footerView->setFrame({ 0, b.size.height - tabBarHeight, b.size.width, tabBarHeight });
    m_footerView->setBackgroundColor(UIColor::whiteColor());
    m_footerView->setAccessibilityIdentifier("feedback_talk_footer");
    auto line = std::make_shared<UIView>();
    line->setFrame({ 0, 0, b.size.width, 0.5 });
    line->setBackgroundColor(UIColor::colorWithHex(0xD8D8D8));
    m_footerView->addSubview(line);
    auto box = std::make_shared<UILabel>();
    box->setFrame({ 10, 5, b.size.width - 20, 40 });
    box->setText(jv_localized("feedback_edit_title"));
    box->setTextAlignment(NSTextAlignment::Center);
    box->setFont(UIFont::systemFontOfSize(16));
    box->setTextColor(UIColor::colorWithHex(0x666688));
    box->layer()->setBorderWidth(0.5);
    box->layer()->setBorderColor(UIColor::colorWithHex(0x888898));
    box->layer()->setCornerRadius(6);
    // The box only looks like a text field. With interaction off, a tap on it goes to the footer,
    // which carries the tap handler set in viewDidLoad.
    box->setUserInteractionEnabled(false);
    m_footerView->addSubview(box);
    addSubview(m_footerView);
    // The tip is created here but not added; viewDidLoad adds it once the table is in place, so it
    // is drawn over the rows.
    m_tipsLabel = std::make_shared<UILabel>();
    m_tipsLabel->setFrame({ 0, b.size.height - tabBarHeight - 36, b.size.width, 36 });
    m_tipsLabel->setFont(UIFont::systemFontOfSize(14));
    m_tipsLabel->setTextColor(UIColor::whiteColor());
    m_tipsLabel->setTextAlignment(NSTextAlignment::Center);
    m_tipsLabel->setBackgroundColor(UIColor::colorWithHex(0xFFD000));
    m_tipsLabel->setText(jv_localized("wait_reply"));
    m_tipsLabel->setHidden(true);
}

// Cells -------------------------------------------------------------------

FeedbackBubbleCell::FeedbackBubbleCell(bool service, const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier), m_service(service)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    double width = JV_ScreenWidth();
    m_timeLabel = std::make_shared<UILabel>();
    m_timeLabel->setFrame({ (width - 64) / 2, 0, 64, 20 });
    m_timeLabel->setTextColor(UIColor::whiteColor());
    m_timeLabel->setTextAlignment(NSTextAlignment::Center);
    m_timeLabel->setFont(UIFont::systemFontOfSize(10));
    m_timeLabel->setBackgroundColor(UIColor::colorWithHex(0xD8D8D8));
    m_timeLabel->layer()->setCornerRadius(4);
    m_timeLabel->layer()->setMasksToBounds(true);
    m_avatarImageView = std::make_shared<UIImageView>();
    m_avatarImageView->setImage(UIImage::imageNamed(service ? "jv_feedback_jvheadicon" : "jv_user_icon_default"));
    m_contentImageView = std::make_shared<UIImageView>();
    // The cap insets keep the bubble's edges unstretched; the 20-point one is on the avatar side.
    // Without the image a flat colour takes its place, so the user's white text still has a dark
    // ground.
    auto bubble = UIImage::imageNamed(service ? "at_feedback_bubble1" : "at_feedback_bubble2");
    if (bubble)
        m_contentImageView->setImage(bubble->resizableImageWithCapInsets(service ? UIEdgeInsets { 25, 20, 10, 10 } : UIEdgeInsets { 25, 10, 10, 20 }));
    else
        m_contentImageView->setBackgroundColor(service ? UIColor::whiteColor() : UIColor::colorWithHex(0x2374CC));
    m_contentImageView->layer()->setCornerRadius(8);
    m_contentLabel = std::make_shared<UILabel>();
    m_contentLabel->setFont(UIFont::systemFontOfSize(16));
    m_contentLabel->setNumberOfLines(0);
    m_contentLabel->setTextAlignment(NSTextAlignment::Left);
    m_contentLabel->setTextColor(service ? UIColor::colorWithHex(0x484848) : UIColor::whiteColor());
    // The label sits inside the bubble, so setObject gives its frame relative to the bubble, not
    // to the cell.
    m_contentImageView->addSubview(m_contentLabel);
    contentView()->addSubview(m_timeLabel);
    contentView()->addSubview(m_avatarImageView);
    contentView()->addSubview(m_contentImageView);
    m_errorImageView = std::make_shared<UIImageView>(UIImage::imageNamed("at_feedback_send_fail"));
    m_errorImageView->setHidden(true);
    contentView()->addSubview(m_errorImageView);
}

// On a 375-point screen text may take 230 points. The bubble adds 39, so the widest one is 269
// and, starting at 53, leaves 53 free on the far side.
double FeedbackBubbleCell::contentWidth() { return JV_ScreenWidth() - 145; }

double FeedbackBubbleCell::rowHeight(const JarvoSmartFeedbackModel& message)
{
    // The 26 is the padding above and below the text, 20 the gap under the bubble and 25 the time
    // strip. Text 20 points high gives 66, or 91 with a time. The font size and width limit must
    // match those in setObject, or the bubble would not fit its row.
    double height = JVSettingsStyle::textSize(message.content, 16, contentWidth()).height + 26 + 20;
    return message.ctime > 0 ? height + 25 : height;
}

void FeedbackBubbleCell::setObject(const JarvoSmartFeedbackModel& message)
{
    double top = 0;
    // Cells are reused, so both branches set the hidden flag; otherwise a row could keep the time
    // of the message it showed before.
    if (message.ctime > 0) {
        m_timeLabel->setText(jv_stringWithFormat(NSDate::dateWithTimeIntervalSince1970(message.ctime), "MM-dd HH:mm"));
        m_timeLabel->setHidden(false);
        top = 25;
    } else {
        m_timeLabel->setHidden(true);
    }
    double width = JV_ScreenWidth();
    CGSize text = JVSettingsStyle::textSize(message.content, 16, contentWidth());
    // The 39 is 26 points on the avatar side plus 13 on the other. Text of 100 by 20 gives a
    // bubble of 139 by 46.
    double bubbleWidth = text.width + 39, bubbleHeight = text.height + 26;
    if (m_service) {
        m_avatarImageView->setFrame({ 6, top, 40, 40 });
        m_contentImageView->setFrame({ 53, top, bubbleWidth, bubbleHeight });
        m_contentLabel->setFrame({ 26, 13, text.width, text.height });
    } else {
        m_avatarImageView->setFrame({ width - 48, top, 40, 40 });
        // The user's bubble is placed from the right: on a 375-point screen a 139-point bubble
        // runs from 183 to 322, just short of the avatar at 327.
        m_contentImageView->setFrame({ width - 53 - bubbleWidth, top, bubbleWidth, bubbleHeight });
        m_contentLabel->setFrame({ 13, 13, text.width, text.height });
    }
    m_contentLabel->setText(message.content);
    setAccessibilityIdentifier(m_service ? "feedback_reply" : "feedback_mine");
}

// Screen ------------------------------------------------------------------

FeedbackListViewController::FeedbackListViewController(const JVFeedbackKey& key)
    : m_hdType(key.hdType), m_hdId(key.hdId), m_feedbackKey(JVFeedbackKey::make(key.hdId, key.hdType))
{
}

std::shared_ptr<FeedbackListViewController> FeedbackListViewController::initWithKey(const JVFeedbackKey& key)
{
    return std::make_shared<FeedbackListViewController>(key);
}

std::shared_ptr<JarvoSmartFeedback> FeedbackListViewController::feedBack()
{
    // Created on first use and then kept, so later loads go through the same object.
    if (!m_feedBack)
        m_feedBack = std::make_shared<JarvoSmartFeedback>();
    return m_feedBack;
}

void FeedbackListViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    double top = JV_NaviBarHeight();
    double width = JV_ScreenWidth();
    double tabBar = JV_TabBarHeight();
    m_feedbackView = std::make_shared<FeedbackView>();
    m_feedbackView->setFrame({ 0, top, width, JV_ScreenHeight() - top });
    m_feedbackView->build(tabBar);
    view()->addSubview(m_feedbackView);
    auto table = tableView();
    // The table is placed relative to the body and ends where the footer begins. With a 724-point
    // body and an 83-point tab bar, both meet at 641.
    table->setFrame({ 0, 0, width, JV_ScreenHeight() - top - tabBar });
    table->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    auto header = std::make_shared<UIView>();
    header->setFrame({ 0, 0, width, 2 });
    table->setTableHeaderView(header);
    table->setShowsVerticalScrollIndicator(true);
    // Index 0 puts the table beneath the footer that build has already added.
    m_feedbackView->insertSubviewAtIndex(table, 0);
    m_feedbackView->addSubview(m_feedbackView->tipsLabel());
    std::weak_ptr<FeedbackListViewController> weak = weakFromThis<FeedbackListViewController>();
    // The handler belongs to a view this screen owns, so a strong pointer here would keep the
    // screen alive in a cycle. The tap does nothing if the key fails to parse or the top screen
    // has no navigation controller.
    bk_whenTapped(*m_feedbackView->footerView(), [weak] {
        auto self = weak.lock();
        auto key = self ? JVFeedbackKey::parse(self->m_feedbackKey) : std::nullopt;
        auto top = JV_TopViewController();
        auto nav = top ? top->navigationController() : nullptr;
        if (key && nav)
            nav->pushViewController(FeedbackViewController::initWithKey(*key), true);
    });
    initData();
    // A list lying beneath the compose screen gets this while still covered, so its reload starts
    // before it is visible again.
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kNotificationShowFeedbackTip, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->showTips();
    });
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("menu_title_feed_back")) });
}

void FeedbackListViewController::initData()
{
    std::weak_ptr<FeedbackListViewController> weak = weakFromThis<FeedbackListViewController>();
    // A successful answer replaces the whole list, so repeated calls add no duplicate rows. A
    // failed load leaves the rows as they were.
    feedBack()->getFeedbackList(m_hdId, std::uint32_t(m_hdType),
        [weak](const std::vector<JarvoSmartFeedbackModel>& messages) {
            if (auto self = weak.lock())
                self->showMessages(messages);
        },
        [](const NSError&) {});
}

void FeedbackListViewController::showMessages(std::vector<JarvoSmartFeedbackModel> messages)
{
    // The swap and the reload belong together: the row methods do no range check, so the table
    // must not go on using an old row count.
    m_messages = std::move(messages);
    tableView()->reloadData();
}

void FeedbackListViewController::showTips()
{
    // The reload comes before the guard, so each send refreshes the rows even when the tip has
    // already been shown.
    initData();
    if (m_hasShow)
        return;
    m_hasShow = true;
    auto tips = m_feedbackView->tipsLabel();
    // Measured inside the body. With a body 700 high and a tab bar of 50, t is 600: the tip slides
    // from 600 up to 564 and rests with its lower edge 50 points above the footer.
    double t = JV_ScreenHeight() - JV_NaviBarHeight() - JV_TabBarHeight() - 50;
    tips->setHidden(false);
    setJv_top(*tips, t);
    UIView::animateWithDuration_animations(0.2, [tips, t] { setJv_top(*tips, t - 36); });
    std::weak_ptr<FeedbackListViewController> weak = weakFromThis<FeedbackListViewController>();
    // The three seconds include the slide in. The screen may be closed meanwhile, hence the weak
    // pointer.
    DispatchQueue::main()->after(3, [weak, t] {
        auto self = weak.lock();
        if (!self)
            return;
        auto label = self->m_feedbackView->tipsLabel();
        // Hiding waits for the completion, or the tip would vanish before sliding back.
        UIView::animateWithDuration_animations_completion(0.2, [label, t] { setJv_top(*label, t); }, [label](bool) { label->setHidden(true); });
    });
}

void FeedbackListViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr& item)
{
    // Popping to the group screen drops everything above it in one step. With no navigation
    // controller or no such screen in the stack, the protocol's own back action runs.
    if (auto nav = navigationController()) {
        for (const auto& controller : nav->viewControllers())
            if (std::dynamic_pointer_cast<FeedbackGroupViewController>(controller)) {
                nav->popToViewController(controller, true);
                return;
            }
    }
    JVNavigationBarScreenProtocol::jv_naviBackItemAction(item);
}

long FeedbackListViewController::tableView_numberOfRowsInSection(UITableView&, long) { return long(m_messages.size()); }

std::shared_ptr<UITableViewCell> FeedbackListViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    const auto& message = m_messages[std::size_t(indexPath.row())];
    // Type 1 takes the outgoing cell, which is built with service set to true and so sits on the
    // left; other types take the incoming cell on the right.
    bool service = message.type == 1;
    // These strings must equal the ones the cell constructors pass on, or no cell is found for
    // reuse. The two kinds need separate pools because images and colours are fixed at
    // construction and setObject leaves them alone.
    std::string identifier = service ? "FeedbackOutgoingCell" : "FeedbackIncomingCell";
    auto cell = std::dynamic_pointer_cast<FeedbackBubbleCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = service ? std::shared_ptr<FeedbackBubbleCell>(std::make_shared<FeedbackOutgoingCell>())
                       : std::shared_ptr<FeedbackBubbleCell>(std::make_shared<FeedbackIncomingCell>());
    cell->setObject(message);
    return cell;
}

std::optional<double> FeedbackListViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return FeedbackBubbleCell::rowHeight(m_messages[std::size_t(indexPath.row())]);
}

void FeedbackListViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
}
