/*
 * Builds the table of a search screen and answers its data-source questions by passing them to the
 * controller, which it holds weakly. The row count doubles as the trigger for the empty view:
 * during a search, the answer for section 0 shows or hides it, and a change to another status
 * hides it. Keyboard notifications, observed from the first table onwards, change that view's
 * height. Set the controller before asking for the table, because the search bar's height decides
 * where the empty view starts.
 */
#include "uikit/search/JVSearchNoResultAppearanceController.h"

#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIKeyboard.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/search/JVSearchController.h"

JV_REGISTER_CLASS(JVSearchNoResultAppearanceController);

JVSearchNoResultAppearanceController::~JVSearchNoResultAppearanceController()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<UIView> JVSearchNoResultAppearanceController::emptyView()
{
    // Made on first use and never null, so dismissEmptyView can run before there is a table.
    if (!m_emptyView) {
        m_emptyView = std::make_shared<UIView>();
        m_emptyView->setBackgroundColor(UIColor::whiteColor());
    }
    return m_emptyView;
}

std::shared_ptr<UILabel> JVSearchNoResultAppearanceController::emptyLabel()
{
    if (!m_emptyLabel) {
        m_emptyLabel = std::make_shared<UILabel>();
        m_emptyLabel->setFont(UIFont::systemFontOfSize(14));
        m_emptyLabel->setTextColor(JV_HexColor(0x81828B));
        m_emptyLabel->setTextAlignment(NSTextAlignment::Center);
        // Zero lifts the line limit, so a long search text wraps.
        m_emptyLabel->setNumberOfLines(0);
    }
    return m_emptyLabel;
}

void JVSearchNoResultAppearanceController::observeKeyboard()
{
    // Asking for a second table comes through here again; without this guard each notification
    // would be handled twice.
    if (m_observing)
        return;
    m_observing = true;
    auto self = sharedFromThis<JVSearchNoResultAppearanceController>();
    // The handlers capture a weak pointer, so they don't keep this object alive.
    std::weak_ptr<JVSearchNoResultAppearanceController> weak = self;
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(self, UIKeyboardWillShowNotification, [weak](const NSNotification& n) {
        if (auto s = weak.lock())
            s->keyboardWillShow(n.userInfo);
    });
    center.addObserver(self, UIKeyboardWillHideNotification, [weak](const NSNotification&) {
        if (auto s = weak.lock())
            s->keyboardWillHide();
    });
}

namespace {
double barHeight(const std::shared_ptr<JVSearchController>& c)
{
    // Zero when the controller is gone or has no bar yet; the empty view then starts at the
    // table's top.
    return c && c->searchBar() ? c->searchBar()->frame().size.height : 0;
}
} // namespace

std::shared_ptr<UITableView> JVSearchNoResultAppearanceController::tableViewWithFrame_style(const CGRect& frame, UITableViewStyle style)
{
    observeKeyboard();
    m_tableView = std::make_shared<UITableView>(frame, style);
    m_tableView->setTableFooterView(std::make_shared<UIView>());
    // This object owns the table, so the table gets only a weak pointer back; a strong one would
    // make a cycle.
    m_tableView->setDataSource(std::weak_ptr<UITableViewDataSource>(sharedFromThis<JVSearchNoResultAppearanceController>()));
    auto view = emptyView();
    view->addSubview(emptyLabel());
    view->setHidden(true);
    m_tableView->addSubview(view);
    const double b = barHeight(searchController());
    // With a bar of 56 on a screen 812 high, the view starts at 56 and is 756 high. Later code
    // keeps this y.
    view->setFrame(CGRectMake(0, b, JV_ScreenWidth(), JV_ScreenHeight() - b));
    return m_tableView;
}

void JVSearchNoResultAppearanceController::showEmptyView(const std::string& text)
{
    auto view = emptyView();
    view->setHidden(false);
    // Only the width is refreshed, from the table's present bounds; the height may have been
    // shortened for the keyboard and must be kept.
    if (m_tableView)
        view->setFrame(CGRectMake(0, view->frame().origin.y, m_tableView->bounds().size.width, view->frame().size.height));
    emptyLabel()->setText(jv_localized("no_search_result") + " \"" + text + "\"");
    const CGRect b = view->bounds();
    // Leaves at least 20 points on each side: a 375-point screen allows 335. The measured size is
    // then capped, so the label can't outgrow the view.
    CGSize fit = emptyLabel()->sizeThatFits(CGSizeMake(JV_ScreenWidth() - 40, b.size.height));
    fit.width = std::min(fit.width, JV_ScreenWidth() - 40);
    fit.height = std::min(fit.height, b.size.height);
    emptyLabel()->setFrame(CGRectMake((b.size.width - fit.width) / 2, (b.size.height - fit.height) / 2, fit.width, fit.height));
    // The empty view is a subview of the table and would scroll with it. dismissEmptyView turns
    // scrolling back on.
    if (m_tableView)
        m_tableView->setScrollEnabled(false);
}

void JVSearchNoResultAppearanceController::dismissEmptyView()
{
    emptyView()->setHidden(true);
    if (m_tableView)
        m_tableView->setScrollEnabled(true);
}

void JVSearchNoResultAppearanceController::searchControllerStatusDidChanged(JVSearchController& controller)
{
    // Entering the searching state changes nothing here, since the row count decides then.
    if (controller.searchStatus() != JVSearchStatusSearching)
        dismissEmptyView();
}

long JVSearchNoResultAppearanceController::numberOfSectionsInTableView(UITableView& t)
{
    auto c = searchController();
    // Without a controller the table has one section of no rows, so no cell is needed.
    return c ? c->numberOfSectionsInTableView(t) : 1;
}

long JVSearchNoResultAppearanceController::tableView_numberOfRowsInSection(UITableView& t, long section)
{
    auto c = searchController();
    const long rows = c ? c->tableView_numberOfRowsInSection(t, section) : 0;
    // Each reload during a search updates the empty view through this question, so a subclass only
    // has to return its count. Other sections have no say.
    if (section == 0 && c && c->searchStatus() == JVSearchStatusSearching) {
        if (rows > 0)
            dismissEmptyView();
        else
            showEmptyView(c->searchBar()->text());
    }
    return rows;
}

std::shared_ptr<UITableViewCell> JVSearchNoResultAppearanceController::tableView_cellForRowAtIndexPath(UITableView& t, const NSIndexPath& ip)
{
    auto c = searchController();
    return c ? c->tableView_cellForRowAtIndexPath(t, ip) : nullptr;
}

std::optional<std::string> JVSearchNoResultAppearanceController::tableView_titleForHeaderInSection(UITableView& t, long s)
{
    auto c = searchController();
    return c ? c->tableView_titleForHeaderInSection(t, s) : std::nullopt;
}

std::optional<std::string> JVSearchNoResultAppearanceController::tableView_titleForFooterInSection(UITableView& t, long s)
{
    auto c = searchController();
    return c ? c->tableView_titleForFooterInSection(t, s) : std::nullopt;
}

std::optional<std::vector<std::string>> JVSearchNoResultAppearanceController::sectionIndexTitlesForTableView(UITableView& t)
{
    auto c = searchController();
    return c ? c->sectionIndexTitlesForTableView(t) : std::nullopt;
}

std::optional<long> JVSearchNoResultAppearanceController::tableView_sectionForSectionIndexTitle_atIndex(UITableView& t,
    const std::string& title, long index)
{
    auto c = searchController();
    // With no controller, the title's index serves as the section: title 3 leads to section 3.
    return c ? c->tableView_sectionForSectionIndexTitle_atIndex(t, title, index) : std::optional<long>(index);
}

void JVSearchNoResultAppearanceController::keyboardWillShow(const Value& userInfo)
{
    const double b = barHeight(searchController());
    // The end frame gives the keyboard's final height. With a screen of 812, a bar of 56 and a
    // keyboard of 291.4, the view becomes 812 - 56 - 291 = 465 high.
    const double keyboard = std::floor(UIKeyboardFrameFromValue(userInfo[UIKeyboardFrameEndUserInfoKey]).size.height);
    auto view = emptyView();
    CGRect f = view->frame();
    f.size.height = JV_ScreenHeight() - b - keyboard;
    auto table = m_tableView;
    UIView::animateWithDuration_animations(0.3, [view, f, table] {
        view->setFrame(f);
        if (table)
            table->layoutIfNeeded();
    });
}

void JVSearchNoResultAppearanceController::keyboardWillHide()
{
    const double b = barHeight(searchController());
    auto view = emptyView();
    CGRect f = view->frame();
    // Back to the full height below the bar, which is measured anew.
    f.size.height = JV_ScreenHeight() - b;
    UIView::animateWithDuration_animations(0.3, [view, f] { view->setFrame(f); });
}
