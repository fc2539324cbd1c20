// UITableView: swipe actions: opening, sliding, closing and performing them.
// One of the files that implement UITableView (UITableView.h), one job each.

#include "platform/uikit/lists/UITableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/lists/UITableViewParts.h"
#include "platform/uikit/view/UIWindow.h"

using UITableViewParts::kActionMinWidth;

// Swipe actions.

std::shared_ptr<UISwipeActionsConfiguration> UITableView::swipeConfiguration(const NSIndexPath& ip, bool trailing)
{
    // The delegate is asked first for either edge; only the trailing edge has a fallback, built
    // here from the data source's delete support. A row that is not valid gets no configuration,
    // so callers need not check the index path themselves.
    ensureData();
    if (!validRow(ip))
        return nullptr;
    auto d = tableDelegate();
    std::shared_ptr<UISwipeActionsConfiguration> config;
    if (d)
        config = trailing ? d->tableView_trailingSwipeActionsConfigurationForRowAtIndexPath(*this, ip)
                          : d->tableView_leadingSwipeActionsConfigurationForRowAtIndexPath(*this, ip);
    // A configuration from the delegate wins even when its action list is empty. That is how a row
    // refuses the standard delete button: openSwipeActions then finds nothing to show and returns
    // false.
    if (config || !trailing)
        return config;
    // The standard: a delete button for rows that can be deleted.
    auto ds = dataSource();
    if (!ds || !ds->respondsToCommitEditingStyle() || editingStyleFor(ip) != UITableViewCellEditingStyle::Delete)
        return nullptr;
    std::string title = "Delete";
    if (d)
        if (auto t = d->tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(*this, ip))
            title = *t;
    // The handler holds the table weakly, because the table itself holds the configuration through
    // m_swipe and a strong capture would form a cycle. The data source is looked up again when the
    // button is pressed, not kept from now.
    auto weak = weakFromThis<UITableView>();
    auto action = UIContextualAction::contextualActionWithStyle(UIContextualActionStyle::Destructive, title,
        [weak, ip](UIContextualAction&, UIView&, UIContextualAction::CompletionHandler done) {
            if (auto self = weak.lock())
                if (auto ds = self->dataSource())
                    ds->tableView_commitEditingStyle_forRowAtIndexPath(*self, UITableViewCellEditingStyle::Delete, ip);
            if (done)
                done(true);
        });
    if (d)
        if (auto id = d->tableView_identifierForDeleteConfirmationButtonForRowAtIndexPath(*this, ip))
            action->setAccessibilityIdentifier(*id);
    return UISwipeActionsConfiguration::configurationWithActions({ action });
}

// Opens the actions at their full width and returns whether there was something to open. An
// earlier swipe is closed even when the new one fails, so at most one row is swiped at a time.
bool UITableView::openSwipeActions(const NSIndexPath& indexPath, bool trailing)
{
    closeSwipeActions();
    // Layout comes before the lookup in m_visible so that the map matches the rows now on screen.
    // A row without a visible cell cannot be opened, since the buttons live inside its cell.
    layoutIfNeeded();
    auto config = swipeConfiguration(indexPath, trailing);
    auto cellIt = m_visible.find(indexPath);
    if (!config || config->actions().empty() || cellIt == m_visible.end())
        return false;
    auto cell = cellIt->second;
    auto container = std::make_shared<UIView>();
    container->setClipsToBounds(true);
    container->setAccessibilityIdentifier("table_swipe_actions");
    double total = 0;
    for (auto& action : config->actions()) {
        auto button = std::make_shared<UIButton>();
        button->setTitle(action->title(), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setBackgroundColor(action->backgroundColor());
        if (!action->accessibilityIdentifier().empty())
            button->setAccessibilityIdentifier(action->accessibilityIdentifier());
        // The title's width plus 30, rounded up, with kActionMinWidth as the floor: a title of
        // 51.2 asks for 82. setSwipeOffset works out the same width again, so both formulas must
        // stay alike or the buttons no longer fill the strip.
        double w = std::max(kActionMinWidth, std::ceil(button->sizeThatFits({ 0, 0 }).width + 30));
        button->setFrame(CGRectMake(0, 0, w, cell->bounds().height()));
        // The button keeps only weak references. The action lives on through the configuration
        // stored in m_swipe, and a tap that finds the table or the action gone does nothing.
        button->addTarget(
            [weak = weakFromThis<UITableView>(), wa = std::weak_ptr(action)](UIControl&) {
                auto self = weak.lock();
                auto a = wa.lock();
                if (self && a)
                    self->performSwipeAction(a);
            },
            UIControlEventTouchUpInside);
        total += w;
        container->addSubview(button);
    }
    cell->addSubview(container);
    if (auto d = tableDelegate())
        d->tableView_willBeginEditingRowAtIndexPath(*this, indexPath);
    // The sum of the button widths becomes the resting width, which setSwipeOffset scales against
    // and a released pan snaps to. The swipe must be stored before setSwipeOffset runs, as that
    // returns at once without one.
    m_swipe = Swipe { indexPath, trailing, config, container, total, 0, 0, false };
    setSwipeOffset(trailing ? -total : total);
    m_swipe->open = true;
    return true;
}

// Offsets are signed: negative uncovers the trailing actions, positive the leading ones. The
// offset is recorded even if the row's cell is not visible, in which case no view is touched.
void UITableView::setSwipeOffset(double offset)
{
    if (!m_swipe)
        return;
    m_swipe->offset = offset;
    auto it = m_visible.find(m_swipe->indexPath);
    if (it == m_visible.end())
        return;
    auto& cell = *it->second;
    cell.setSwipeOffset(offset);
    double w = cell.bounds().width(), h = cell.bounds().height(), shown = std::abs(offset);
    auto& view = *m_swipe->actionsView;
    // The strip stays pinned to its edge and grows with the swipe: in a cell 320 wide, an offset
    // of -80 gives a trailing strip at x 240, 80 wide.
    view.setFrame(m_swipe->trailing ? CGRectMake(w - shown, 0, shown, h) : CGRectMake(0, 0, shown, h));
    // The buttons share what is shown in proportion; the first one sits at
    // the swiped edge.
    double scale = m_swipe->width > 0 ? shown / m_swipe->width : 0;
    // Trailing buttons are laid from the right edge inwards, leading ones from the left. With
    // natural widths 80 and 100 and 90 points shown, the scale is 0.5: on the trailing side the
    // first button gets x 50 and width 40, the second x 0 and width 50.
    double x = m_swipe->trailing ? shown : 0;
    for (auto& b : view.subviews()) {
        double bw = b->frame().width() > 0 ? b->frame().width() : kActionMinWidth;
        // Measured from the title each time, because the current frame already carries the scale
        // of the previous call. The cast relies on openSwipeActions putting nothing but UIButtons
        // into the strip.
        double natural = std::max(kActionMinWidth, std::ceil(static_cast<UIButton&>(*b).sizeThatFits({ 0, 0 }).width + 30));
        bw = natural * scale;
        if (m_swipe->trailing) {
            x -= bw;
            b->setFrame(CGRectMake(x, 0, bw, h));
        } else {
            b->setFrame(CGRectMake(x, 0, bw, h));
            x += bw;
        }
    }
    // The first action takes up what a long swipe adds.
    if (!view.subviews().empty() && shown > m_swipe->width) {
        auto& first = view.subviews().front();
        CGRect f = first->frame();
        double extra = shown - m_swipe->width * scale;
        if (m_swipe->trailing)
            first->setFrame(CGRectMake(f.minX() - extra, 0, f.width() + extra, h));
        else
            first->setFrame(CGRectMake(f.minX(), 0, f.width() + extra, h));
    }
}

void UITableView::closeSwipeActions()
{
    if (!m_swipe)
        return;
    // The state is moved out and cleared before the cell and the delegate are called, so a
    // delegate that closes or opens a swipe from its callback does not meet the old one.
    auto swipe = std::move(*m_swipe);
    m_swipe.reset();
    if (auto it = m_visible.find(swipe.indexPath); it != m_visible.end())
        it->second->setSwipeOffset(0);
    swipe.actionsView->removeFromSuperview();
    if (auto d = tableDelegate())
        d->tableView_didEndEditingRowAtIndexPath(*this, swipe.indexPath);
}

void UITableView::performSwipeAction(const std::shared_ptr<UIContextualAction>& action)
{
    if (!m_swipe)
        return;
    // Holds the table until the handler returns, since the handler may drop the last outside
    // reference to it.
    auto keep = sharedFromThis<UITableView>();
    UIView* source = m_swipe->actionsView.get();
    // The strip stays open until the handler calls this, which may be much later, hence the weak
    // reference. Both true and false close the swipe.
    auto done = [weak = weakFromThis<UITableView>()](bool) {
        if (auto self = weak.lock())
            self->closeSwipeActions();
    };
    if (action->handler())
        action->handler()(*action, *source, done);
    else
        done(false);
}

void UITableView::handleSwipePan(UIPanGestureRecognizer& pan)
{
    auto keep = sharedFromThis<UITableView>();
    double dx = pan.translationInView(this).x;
    switch (pan.state()) {
    case UIGestureRecognizerState::Began: {
        // Location minus translation is where the finger went down. At (190, 104) after moving
        // (-10, 4) that is (200, 100), so the row is the one first touched, even if the finger has
        // since crossed into another.
        CGPoint start = pan.locationInView(this) - pan.translationInView(this);
        auto ip = indexPathForRowAtPoint(start);
        if (!ip)
            return;
        // A new drag on the open row continues from where it rests: from -160, a drag of +40 leads
        // to -120.
        if (m_swipe && m_swipe->indexPath == *ip && m_swipe->open) {
            m_swipe->startOffset = m_swipe->offset;
            return;
        }
        if (!openSwipeActions(*ip, dx < 0))
            return;
        // openSwipeActions has just shown the strip at full width; it is put back to zero so that
        // it follows the finger from the edge.
        m_swipe->open = false;
        m_swipe->startOffset = 0;
        setSwipeOffset(0);
        break;
    }
    case UIGestureRecognizerState::Changed: {
        if (!m_swipe)
            return;
        double limit = bounds().width();
        double o = m_swipe->startOffset + dx;
        // The clamp keeps the strip on the side it opened from. Dragging back past zero stops at
        // closed and does not uncover the other edge's actions.
        o = m_swipe->trailing ? std::clamp(o, -limit, 0.0) : std::clamp(o, 0.0, limit);
        setSwipeOffset(o);
        break;
    }
    default: {
        if (!m_swipe)
            return;
        // With 160 points of buttons in a table 320 wide, releasing beyond 192 performs the first
        // action if the configuration allows it, beyond 80 snaps open, and otherwise closes. Only
        // Ended can perform or open; a cancelled pan closes.
        double shown = std::abs(m_swipe->offset);
        if (pan.state() == UIGestureRecognizerState::Ended && m_swipe->configuration->performsFirstActionWithFullSwipe()
            && shown > bounds().width() * 0.6) {
            m_swipe->open = true;
            performSwipeAction(m_swipe->configuration->actions().front());
        } else if (pan.state() == UIGestureRecognizerState::Ended && shown > m_swipe->width / 2) {
            setSwipeOffset(m_swipe->trailing ? -m_swipe->width : m_swipe->width);
            m_swipe->open = true;
        } else {
            closeSwipeActions();
        }
        break;
    }
    }
}

// A tie goes to scrolling: (10, 10) begins the table's pan, (-12, 5) does not.
bool UITableView::panShouldBegin(CGPoint translation) const
{
    // Sideways drags on rows belong to the swipe actions.
    return std::abs(translation.y) >= std::abs(translation.x);
}

void UITableView::contentOffsetDidChange()
{
    // Only a drag by the finger closes the swipe; an offset set by code leaves it open.
    if (m_swipe && isDragging())
        closeSwipeActions();
}
