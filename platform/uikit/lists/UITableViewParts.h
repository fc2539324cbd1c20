/*
 * Decides when a sideways drag may open a row's actions, and turns touches on the index strip into
 * section jumps. SwipePan reads the table's editing, moving and swipe state before it lets a drag
 * begin, so these modes do not overlap. IndexView holds one label per title in the same order,
 * which lets a label's position serve as the title's index. It hands that index to its direct
 * superview, so it must be added straight to the table.
 */
#pragma once
// The table view's private pieces, shared by the files that implement
// UITableView, one job each (UITableView*.cpp): the sideways pan that opens
// swipe actions, the section index along the trailing edge, and the
// measures they share. Included only by those files.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/lists/UITableView.h"

namespace UITableViewParts {

inline constexpr double kPlainTitleHeight = 28;
inline constexpr double kGroupedTitleHeight = 38;
inline constexpr double kGroupedSpacing = 18;
inline constexpr double kIndexWidth = 20;
inline constexpr double kActionMinWidth = 74;

} // namespace UITableViewParts

// Horizontal drags on a row with swipe actions.
class UITableView::SwipePan : public UIPanGestureRecognizer {
protected:
    bool shouldBegin(CGPoint t) const override
    {
        // The drag must be more sideways than vertical: a translation of (10, 4) can go on, while
        // (5, 5) is refused.
        if (!UIPanGestureRecognizer::shouldBegin(t) || std::abs(t.x) <= std::abs(t.y))
            return false;
        auto* table = dynamic_cast<UITableView*>(view());
        // While editing, or while a row is being moved, drags on rows must not open swipe actions.
        if (!table || table->m_editing || table->m_movingRow)
            return false;
        // Taking off the translation gives the point where the finger went down, so the row is the
        // one first touched: x 150 after a move of -20 means a start at 170.
        CGPoint start = locationInView(table) - t;
        auto ip = table->indexPathForRowAtPoint(start);
        if (!ip)
            return false;
        // The row whose actions are already open accepts a drag in either direction, without
        // asking for a configuration again.
        if (table->m_swipe && table->m_swipe->indexPath == *ip)
            return true;
        // The sign of the translation picks the side. A side with no actions refuses the drag.
        auto config = table->swipeConfiguration(*ip, t.x < 0);
        return config && !config->actions().empty();
    }
};

// The section index titles along the trailing edge; touching or dragging
// over them jumps to their sections.
class UITableView::IndexView : public UIView {
public:
    IndexView()
    {
        setBackgroundColor(UIColor::clearColor());
        setOpaque(false);
        setAccessibilityIdentifier("table_section_index");
    }
    // Replaces all labels, so the old ones must leave the view tree before the list is cleared.
    void setTitles(const std::vector<std::string>& titles)
    {
        for (auto& l : m_labels)
            l->removeFromSuperview();
        m_labels.clear();
        for (auto& t : titles) {
            auto label = std::make_shared<UILabel>();
            label->setText(t);
            label->setFont(UIFont::boldSystemFontOfSize(11));
            label->setTextColor(UIColor::systemBlueColor());
            label->setTextAlignment(NSTextAlignment::Center);
            addSubview(label);
            m_labels.push_back(label);
        }
        setNeedsLayout();
    }
    std::size_t count() const { return m_labels.size(); }
    void layoutSubviews() override
    {
        double h = 14, total = h * double(m_labels.size());
        // The labels are centred as a block: ten of them take 140 points, so in a height of 400
        // they start at 130. If they need more than the height, they start at 0.
        double y = std::max(0.0, (bounds().height() - total) / 2);
        for (auto& l : m_labels) {
            l->setFrame(CGRectMake(0, y, bounds().width(), h));
            y += h;
        }
    }
    bool excludesAncestorGesture(const UIGestureRecognizer&) const override { return true; }
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*) override { jump(touches); }
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*) override { jump(touches); }
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*) override {}

private:
    // Picks the label whose middle is nearest, so a touch above or below the block gives the first
    // or last title. With middles at 137 and 151, a touch at 146 is 9 and 5 away and picks the
    // second. A tie keeps the earlier label.
    void jump(const std::vector<std::shared_ptr<UITouch>>& touches)
    {
        if (touches.empty() || m_labels.empty())
            return;
        CGPoint p = touches.front()->locationInView(this);
        long best = 0;
        double bestDistance = 1e18;
        for (std::size_t i = 0; i < m_labels.size(); ++i) {
            double d = std::abs(m_labels[i]->frame().midY() - p.y);
            if (d < bestDistance) {
                bestDistance = d;
                best = long(i);
            }
        }
        if (auto* table = dynamic_cast<UITableView*>(superviewPointer()))
            table->selectSectionIndexTitle(best);
    }
    std::vector<std::shared_ptr<UILabel>> m_labels;
};
