/*
 * Builds the pop-up afresh for a showing and takes it down afterwards. A showing drops any
 * leftover window, stores the actions, sets up window, dim and card, and fades in; hide() starts
 * the fade out, and its completion calls dropWindow(). The table reads m_dataSource by row, and a
 * tap on a row's message comes back through showDetail() with that row's number, which closes the
 * pop-up before the next page is presented. m_showing turns false when the fade out starts while
 * m_window lives until it ends, so for 0.3 s the two differ.
 */
#include "features/scene/log/JVSceneLogDetailView.h"

#include "features/scene/log/JVSceneLogErrorDetailViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneLogDetailView);

namespace {

constexpr double kCardTitleHeight = 59;
// The step between the card heights, and the table's guess for a row not yet measured; real rows
// may be higher.
constexpr double kActionRowHeight = 72;

} // namespace

// The table gets this height less 134: 144, 216 or 288 points, which is two, three or four rows of
// 72. What does not fit scrolls inside the card. An empty list also gets 422.
double JVSceneLogDetailView::cardHeight(std::size_t actions)
{
    return actions == 1 ? 278 : actions == 2 ? 350 : 422;
}

// A 375-point screen gives 315, a margin of 30 on either side. At 320 the same sum would leave
// 260, so that width has its own value with margins of 10.
double JVSceneLogDetailView::cardWidth(double screenWidth)
{
    return screenWidth == 320 ? 300 : screenWidth - 60;
}

void JVSceneLogDetailView::showWithTitle_actList(const std::string& title,
    const std::vector<JarvoSmartSceneLogDetailModel>& actions)
{
    // Every showing builds its own window and card; one still fading out goes now.
    dropWindow();
    // A copy, because rows and taps look actions up here by index long after the caller's vector
    // may be gone.
    m_dataSource = actions;
    CGRect screen = UIScreen::mainScreen()->bounds();
    double width = screen.size.width, height = screen.size.height;
    m_window = std::make_shared<UIWindow>(screen);
    m_window->setWindowLevel(UIWindowLevelAlert);
    m_window->setBackgroundColor(UIColor::clearColor());
    // The dim swallows touches outside the card and does nothing with them.
    m_touchLayer = std::make_shared<UIControl>();
    m_touchLayer->setFrame(m_window->bounds());
    m_touchLayer->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.7));
    m_window->addSubview(m_touchLayer);
    // Must be read before makeKeyAndVisible(), after which the key window is the pop-up itself.
    // dropWindow() above has already handed the key back from an older pop-up, so that one is not
    // remembered here.
    m_previousKey = UIWindow::keyWindow();
    m_window->makeKeyAndVisible();
    setFrame(m_window->bounds());
    setBackgroundColor(UIColor::clearColor());
    m_window->addSubview(sharedFromThis<JVSceneLogDetailView>());
    m_showing = true;

    double h = cardHeight(actions.size()), w = cardWidth(width);
    auto card = std::make_shared<UIView>();
    card->setFrame(CGRect::make((width - w) / 2, (height - h) / 2, w, h));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(16);
    card->setClipsToBounds(true);
    card->setAccessibilityIdentifier("scene_log_detail");
    auto heading = std::make_shared<UILabel>();
    heading->setFrame(CGRect::make(16, 0, w - 32, kCardTitleHeight));
    heading->setText(title);
    heading->setFont(UIFont::boldSystemFontOfSize(16));
    heading->setTextColor(JV_HexColor(0x22242C));
    heading->setTextAlignment(NSTextAlignment::Center);
    card->addSubview(heading);

    // With two actions h is 350: the table runs from 59 to 275, the divider lies at 291.5 and the
    // button fills 292 to 350.
    m_tableView = std::make_shared<UITableView>(CGRect::make(0, kCardTitleHeight, w, h - 134), UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setRowHeight(UITableViewAutomaticDimension);
    m_tableView->setEstimatedRowHeight(kActionRowHeight);
    m_tableView->registerClass<JVLogDetailTableViewCell>(JVLogDetailTableViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedFromThis<JVSceneLogDetailView>());
    m_tableView->setDelegate(sharedFromThis<JVSceneLogDetailView>());
    m_tableView->setAccessibilityIdentifier("scene_log_actions");
    card->addSubview(m_tableView);
    m_tableView->reloadData();
    std::weak_ptr<JVSceneLogDetailView> weak = sharedFromThis<JVSceneLogDetailView>();

    auto divider = std::make_shared<UIView>();
    divider->setFrame(CGRect::make(0, h - 58.5, w, 0.5));
    divider->setBackgroundColor(JV_HexColor(0xDBDBDB));
    card->addSubview(divider);
    auto confirm = UIButton::buttonWithType(UIButtonType::Custom);
    confirm->setFrame(CGRect::make(0, h - 58, w, 58));
    confirm->setTitle(jv_localized("jv_alert_confirm"), UIControlStateNormal);
    confirm->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    confirm->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
    confirm->setAccessibilityIdentifier("smart_known");
    // The view holds the card, the card the button and the button this block, so a strong pointer
    // here would let the view keep itself alive for as long as the card stays.
    confirm->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->hide(); }, UIControlEventTouchUpInside);
    card->addSubview(confirm);
    m_card = card;
    addSubview(card);

    // Set before the animation, which fades from the current value up to 1.
    m_window->setAlpha(0);
    // The blocks hold the window itself, not the member, which a newer showing may have replaced
    // by the time they run.
    auto window = m_window;
    UIView::animateWithDuration_animations(kFadeSeconds, [window] { window->setAlpha(1); });
}

void JVSceneLogDetailView::hide()
{
    // A second call during the fade ends here, so one showing gets one fade and one completion.
    if (!m_showing)
        return;
    m_showing = false;
    // Taps belong to the app's window again at once: a page presented as
    // the pop-up closes comes from there.
    if (auto previous = m_previousKey.lock(); previous && m_window && m_window->isKeyWindow())
        previous->makeKeyWindow();
    // The fading window still covers the screen; without this it would catch touches meant for the
    // app below.
    if (m_window)
        m_window->setUserInteractionEnabled(false);
    // Keeps the view alive until the completion has run, even if its owner lets go during the
    // fade.
    auto self = sharedFromThis<JVSceneLogDetailView>();
    auto window = m_window;
    UIView::animateWithDuration_animations_completion(
        kFadeSeconds, [window] { if (window) window->setAlpha(0); },
        [self, window](bool) {
            // A newer showing has a window of its own.
            if (self->m_window == window)
                self->dropWindow();
        });
}

// The table stays until the next showing: a tap inside one of its rows may
// be what closed the pop-up.
void JVSceneLogDetailView::dropWindow()
{
    // A new showing may come here straight from a visible pop-up, without hide() having cleared
    // the flag.
    m_showing = false;
    if (m_touchLayer) {
        m_touchLayer->removeFromSuperview();
        m_touchLayer.reset();
    }
    if (m_card) {
        m_card->removeFromSuperview();
        m_card.reset();
    }
    removeFromSuperview();
    if (m_window) {
        // Read before the window is hidden and released. After hide() has handed the key back this
        // is false, so the key is not taken from a window that has received it since.
        bool wasKey = m_window->isKeyWindow();
        m_window->setHidden(true);
        m_window.reset();
        if (auto previous = m_previousKey.lock(); wasKey && previous)
            previous->makeKeyWindow();
    }
}

long JVSceneLogDetailView::tableView_numberOfRowsInSection(UITableView&, long) { return long(m_dataSource.size()); }

std::shared_ptr<UITableViewCell> JVSceneLogDetailView::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVLogDetailTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(JVLogDetailTableViewCell::kReuseIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<JVLogDetailTableViewCell>();
    const auto row = std::size_t(indexPath.row());
    // A row beyond the list gets its cell back without render() or a tap block.
    if (row >= m_dataSource.size())
        return cell;
    cell->render(m_dataSource[row]);
    cell->subTitleLabel()->setAccessibilityIdentifier("scene_log_action_" + std::to_string(row));
    std::weak_ptr<JVSceneLogDetailView> weak = weakFromThis<JVSceneLogDetailView>();
    // The block carries the row number and looks the action up at the tap. Setting it here also
    // replaces the block a reused cell brought from its earlier row.
    cell->setShowDetail([weak, row] {
        if (auto self = weak.lock())
            self->showDetail(row);
    });
    return cell;
}

// The index is checked again because the list may have been replaced since the row was made. An
// action that is done, or failed without sub-results, leaves the pop-up open.
void JVSceneLogDetailView::showDetail(std::size_t index)
{
    if (index >= m_dataSource.size() || !isActionable(m_dataSource[index]))
        return;
    auto detail = m_dataSource[index].detail;
    // Comes before the presentation, since it returns the key to the app's window, where the page
    // is to appear. Without a top controller the pop-up still closes and no page opens.
    hide();
    auto page = std::make_shared<JVSceneLogErrorDetailViewController>();
    page->setDataSource(std::move(detail));
    if (auto top = JV_TopViewController())
        top->presentViewController(JVNavigationController::initWithRootViewController(page), true);
}
