/*
 * Shows a list of entries as full-width button rows with thin lines between them and a pointer
 * drawn above the top edge. setItems rebuilds the rows and asks for a layout, and layoutSubviews
 * then gives rows, lines and pointer their geometry from the current width. The static size
 * helpers let the caller work out a frame before the menu is laid out.
 */
#include "features/camera/live/views/JVCameraMenuView.h"

#include <algorithm>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraMenuView);

JVCameraMenuView::JVCameraMenuView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(JV_HexColor(0x1B1B1B));
    m_triangle = std::make_shared<CAShapeLayer>();
    m_triangle->setFillColor(JV_HexColor(0x1B1B1B));
    m_triangle->setLineWidth(0.5);
    layer()->addSublayer(m_triangle);
}

double JVCameraMenuView::widthForItems(const std::vector<JVCameraMenuButtonItem>& items)
{
    // The floor for short titles: a title 80 pt wide needs 80 + 54 + 15 = 149 and still gets 157,
    // one of 100 gets 169.
    double widest = 157;
    UILabel measure;
    // Must match the title font set in setItems, or the measured width no longer fits the rows.
    measure.setFont(UIFont::systemFontOfSize(16));
    for (const auto& item : items) {
        measure.setText(item.title);
        widest = std::max(widest, measure.sizeThatFits({ 10000, 10000 }).width + 54 + 15);
    }
    return widest;
}

void JVCameraMenuView::setItems(std::vector<JVCameraMenuButtonItem> items)
{
    m_items = std::move(items);
    // Old rows leave the view before the list is cleared; otherwise the view would keep them and
    // show them under the new ones.
    for (const auto& row : m_rows)
        row->removeFromSuperview();
    m_rows.clear();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        auto row = std::make_shared<UIButton>();
        row->setImage(m_items[i].image, UIControlStateNormal);
        row->setTitle(m_items[i].title, UIControlStateNormal);
        row->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        row->setTitleColor(UIColor::colorWithWhite(1, 0.9), UIControlStateNormal);
        row->setAccessibilityIdentifier(m_items[i].accessibilityIdentifier);
        // The rows are the menu's own, so their actions never outlive it.
        row->addTarget([this, i](UIControl&) {
            // The tap looks its entry up by index at that moment, hence the range check; an entry
            // without an action does nothing.
            if (i < m_items.size() && m_items[i].action)
                m_items[i].action();
        }, UIControlEventTouchUpInside);
        addSubview(row);
        m_rows.push_back(row);
        // Each row but the last carries a line, so three entries get two.
        if (i + 1 < m_items.size()) {
            auto line = std::make_shared<UIView>();
            line->setBackgroundColor(UIColor::colorWithWhite(1, 0.05));
            // Starts at 1, because views have tag 0 by default and layoutSubviews finds the lines
            // by a tag other than 0.
            line->setTag(int(i) + 1);
            row->addSubview(line);
        }
    }
    setNeedsLayout();
}

void JVCameraMenuView::layoutSubviews()
{
    double w = bounds().size.width;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // Row 2, the third, starts at 2 * 48.5 = 97.
        m_rows[i]->setFrame({ 0, double(i) * kRowHeight, w, kRowHeight });
        for (const auto& sub : m_rows[i]->subviews())
            if (sub->tag() != 0)
                sub->setFrame({ 0, kRowHeight - 0.5, w, 0.5 });
    }
    // Drawn at each layout, as the pointer hangs on the width and would stay in its old place
    // after a resize.
    addTriangle();
}

void JVCameraMenuView::addTriangle()
{
    double w = bounds().size.width;
    // The pointer above the top edge, its apex 18 pt in from the right.
    auto path = UIBezierPath::bezierPath();
    // At a width of 200 the corners are (189, 0), (182, -7) and (175, 0). The negative y lies
    // outside the bounds, so clipping this view to them would cut the pointer off.
    path->moveToPoint({ w - 11, 0 });
    path->addLineToPoint({ w - 18, -7 });
    path->addLineToPoint({ w - 25, 0 });
    path->closePath();
    m_triangle->setPath(path);
}
