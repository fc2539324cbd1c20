/*
 * Gives views and guides one way to hand out anchors and solver variables. The named accessors all
 * end in anchor(), which pairs an attribute with the shared pointer that layoutItemPtr() returns.
 * Only position and size exist as variables, so the other edges have to be expressed through them,
 * the right edge for instance as x + width. A subclass supplies its owner view, its pointer and
 * its name, and may relabel the variables.
 */
#pragma once
// Anything constraints can pin: a view or a layout guide. Each item has
// four solver variables, its left, top, width and height in its window's
// (its root view's) coordinates.

#include <memory>
#include <string>

#include "platform/uikit/constraints/LayoutAnchor.h"
#include "platform/uikit/layout/Variable.h"

class UIView;

class LayoutItem {
public:
    virtual ~LayoutItem() = default;

    // The view this item belongs to (itself for a view).
    virtual UIView* layoutOwnerView() const = 0;
    virtual std::shared_ptr<LayoutItem> layoutItemPtr() = 0;
    // Printed by NSLayoutConstraint::description() in front of the attribute, as in "name.width".
    virtual std::string layoutItemName() const = 0;

    LayoutAnchor leftAnchor() { return anchor(NSLayoutAttribute::Left); }
    LayoutAnchor rightAnchor() { return anchor(NSLayoutAttribute::Right); }
    LayoutAnchor topAnchor() { return anchor(NSLayoutAttribute::Top); }
    LayoutAnchor bottomAnchor() { return anchor(NSLayoutAttribute::Bottom); }
    LayoutAnchor leadingAnchor() { return anchor(NSLayoutAttribute::Leading); }
    LayoutAnchor trailingAnchor() { return anchor(NSLayoutAttribute::Trailing); }
    LayoutAnchor widthAnchor() { return anchor(NSLayoutAttribute::Width); }
    LayoutAnchor heightAnchor() { return anchor(NSLayoutAttribute::Height); }
    LayoutAnchor centerXAnchor() { return anchor(NSLayoutAttribute::CenterX); }
    LayoutAnchor centerYAnchor() { return anchor(NSLayoutAttribute::CenterY); }
    // The maker's names for the same anchors.
    LayoutAnchor mas_left() { return leftAnchor(); }
    LayoutAnchor mas_right() { return rightAnchor(); }
    LayoutAnchor mas_top() { return topAnchor(); }
    LayoutAnchor mas_bottom() { return bottomAnchor(); }
    LayoutAnchor mas_leading() { return leadingAnchor(); }
    LayoutAnchor mas_trailing() { return trailingAnchor(); }
    LayoutAnchor mas_width() { return widthAnchor(); }
    LayoutAnchor mas_height() { return heightAnchor(); }
    LayoutAnchor mas_centerX() { return centerXAnchor(); }
    LayoutAnchor mas_centerY() { return centerYAnchor(); }

    // Makes a new anchor on each call; nothing is cached in the item.
    LayoutAnchor anchor(NSLayoutAttribute attribute) { return LayoutAnchor(layoutItemPtr(), attribute); }

    struct Variables {
        layout::Variable x, y, width, height;
    };
    const Variables& layoutVariables() const { return m_vars; }

protected:
    // Replaces the four variables with newly constructed ones instead of relabelling them in
    // place. The name "cell" gives cell.x, cell.y, cell.w and cell.h. A reference obtained earlier
    // from layoutVariables() sees the new set afterwards.
    void nameLayoutVariables(const std::string& name)
    {
        m_vars = { layout::Variable(name + ".x"), layout::Variable(name + ".y"), layout::Variable(name + ".w"),
            layout::Variable(name + ".h") };
    }

private:
    // Usable from construction on; until nameLayoutVariables() runs, different items carry the
    // same labels.
    Variables m_vars { layout::Variable("x"), layout::Variable("y"), layout::Variable("w"), layout::Variable("h") };
};
