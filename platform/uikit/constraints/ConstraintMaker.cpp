/*
 * Turns the lines recorded by the maker into constraints. ConstraintMaker::build() walks its items
 * in the order they were started, and each item yields one constraint per attribute. For each
 * attribute the item first works out the second side from the kind of target, then adds insets and
 * offsets to the constant, and finally applies relation, multiplier and priority.
 */
#include "platform/uikit/constraints/ConstraintMaker.h"

#include <cstdio>

#include "platform/uikit/constraints/NSLayoutConstraint.h"
#include "platform/uikit/view/UIView.h"

ConstraintMakerItem& ConstraintMakerItem::add(NSLayoutAttribute a)
{
    m_attributes.push_back(a);
    return *this;
}

ConstraintMakerItem& ConstraintMakerItem::relate(NSLayoutRelation relation, const ConstraintTarget& target)
{
    m_relation = relation;
    m_target = target;
    return *this;
}

// Attributes are handled one by one, so one line may give several constraints, or none if it has
// no relation.
std::vector<std::shared_ptr<NSLayoutConstraint>> ConstraintMakerItem::build(UIView& view) const
{
    std::vector<std::shared_ptr<NSLayoutConstraint>> out;
    if (!m_target) {
        std::fprintf(stderr, "layout: a maker line of %s has no relation; ignored\n", view.layoutItemName().c_str());
        return out;
    }
    auto self = view.layoutItemPtr();
    auto superview = view.superview();
    for (NSLayoutAttribute a : m_attributes) {
        std::shared_ptr<LayoutItem> second;
        NSLayoutAttribute secondAttribute = NSLayoutAttribute::NotAnAttribute;
        double constant = 0;
        switch (m_target->kind()) {
        case ConstraintTarget::Kind::Item:
            second = m_target->item();
            secondAttribute = a;
            break;
        case ConstraintTarget::Kind::Anchor:
            second = m_target->item();
            secondAttribute = m_target->attribute();
            break;
        case ConstraintTarget::Kind::Constant:
            constant = m_target->constant();
            // A number for width or height stands alone; for a position it is measured from the
            // superview's same attribute.
            if (!isSizeAttribute(a)) {
                second = superview;
                secondAttribute = a;
            }
            break;
        case ConstraintTarget::Kind::Size:
            if (a == NSLayoutAttribute::Width)
                constant = m_target->size().width;
            else if (a == NSLayoutAttribute::Height)
                constant = m_target->size().height;
            break;
        case ConstraintTarget::Kind::Point:
            constant = a == NSLayoutAttribute::CenterX ? m_target->point().x : a == NSLayoutAttribute::CenterY ? m_target->point().y : 0;
            second = superview;
            secondAttribute = a;
            break;
        }
        // Drops this attribute only; the others of the line are still built. It happens, for
        // example, when a position is given as a number and the view has no superview.
        if (secondAttribute != NSLayoutAttribute::NotAnAttribute && !second) {
            std::fprintf(stderr, "layout: %s.%s needs a superview or a second item; ignored\n", view.layoutItemName().c_str(),
                std::string(layoutAttributeName(a)).c_str());
            continue;
        }
        switch (a) {
        case NSLayoutAttribute::Left:
        case NSLayoutAttribute::Leading:
            constant += m_insets.left;
            break;
        case NSLayoutAttribute::Top:
            constant += m_insets.top;
            break;
        case NSLayoutAttribute::Right:
        case NSLayoutAttribute::Trailing:
            // Right and bottom subtract, so a positive inset moves inwards on each side: insets of
            // 8 give left +8 and right -8.
            constant -= m_insets.right;
            break;
        case NSLayoutAttribute::Bottom:
            constant -= m_insets.bottom;
            break;
        case NSLayoutAttribute::Width:
            constant += m_sizeOffset.width;
            break;
        case NSLayoutAttribute::Height:
            constant += m_sizeOffset.height;
            break;
        case NSLayoutAttribute::CenterX:
            constant += m_centerOffset.x;
            break;
        case NSLayoutAttribute::CenterY:
            constant += m_centerOffset.y;
            break;
        case NSLayoutAttribute::NotAnAttribute:
            break;
        }
        // Added with its own sign after the insets: right with inset 24 and offset -4 ends at -28.
        constant += m_offset;
        // The multiplier scales only a second item. width equalTo(100) with multipliedBy(0.5)
        // therefore stays 100.
        auto c = NSLayoutConstraint::constraintWithItem(self, a, m_relation, second, secondAttribute,
            second ? m_multiplier : 1, constant);
        c->setPriority(m_priority);
        out.push_back(c);
    }
    return out;
}

std::vector<std::shared_ptr<NSLayoutConstraint>> ConstraintMaker::build()
{
    std::vector<std::shared_ptr<NSLayoutConstraint>> all;
    for (auto& item : m_items) {
        // Kept on the item as well, so that constraints() on a line returns the same objects as
        // the full list.
        item.m_built = item.build(m_view);
        all.insert(all.end(), item.m_built.begin(), item.m_built.end());
    }
    return all;
}
