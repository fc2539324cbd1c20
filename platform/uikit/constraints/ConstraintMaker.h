/*
 * Records constraint lines as chained calls and builds them later. An attribute call on
 * ConstraintMaker starts a new item; calls on that item return the item itself, so they add to the
 * same line. Whatever is passed to a relation is first converted to a ConstraintTarget, which
 * remembers what kind of value it was. Constraints come into being only in
 * ConstraintMaker::build(), so modifiers may stand before or after the relation.
 */
#pragma once
// The maker API over constraints, for screens that read "left 24,
// right -24, top = title bottom + 24, width <= ...":
//
//   view->mas_makeConstraints([&](ConstraintMaker& make) {
//       make.left().right().equalTo(superview).inset(24);
//       make.top().equalTo(title->mas_bottom()).offset(24);
//       make.width().lessThanOrEqualTo((screenWidth - 78) * 0.5);
//       make.height().equalTo(48).priority(UILayoutPriorityDefaultHigh);
//       make.edges().equalTo(scroll).insets(UIEdgeInsetsMake(8, 8, 8, 8));
//   });
//
// A number for a position attribute means "the superview's same
// attribute plus that much"; for width and height it is the size itself.
// A view or guide means its same attribute; an anchor (mas_bottom(),
// bottomAnchor()) names the attribute. offset() adds to every constant,
// inset() moves edges inwards, multipliedBy()/dividedBy() scale the
// second item. The maker turns off translatesAutoresizingMaskIntoConstraints.
//
// mas_updateConstraints changes the constant of an earlier maker
// constraint with the same items, attributes, relation, multiplier and
// priority, and adds the rest; mas_remakeConstraints drops every earlier
// maker constraint of the view first.

#include <deque>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/uikit/constraints/LayoutAnchor.h"
#include "platform/uikit/constraints/LayoutItem.h"
#include "platform/uikit/geometry/CGRect.h"

// Declarations are enough here, as this header uses both types only through pointers and
// references.
class NSLayoutConstraint;
class UIView;

// A value with a tag: m_kind says which of the other fields were set, and the rest keep their
// defaults. The constructors are deliberately usable as implicit conversions, which is what lets
// equalTo() take a number, a view or an anchor directly.
class ConstraintTarget {
public:
    enum class Kind { Constant, Item, Anchor, Size, Point };

    ConstraintTarget(double constant) : m_kind(Kind::Constant), m_constant(constant) {}
    ConstraintTarget(int constant) : ConstraintTarget(double(constant)) {}
    // Copies the item and attribute out, so the anchor may be a temporary such as
    // title->mas_bottom().
    ConstraintTarget(const LayoutAnchor& anchor) : m_kind(Kind::Anchor), m_item(anchor.item()), m_attribute(anchor.attribute()) {}
    // A template because C++ allows only one user-defined conversion in a row, and
    // shared_ptr<UIView> to shared_ptr<LayoutItem> would already use it up. A null pointer is
    // accepted here; build() then reports the attribute and skips it.
    template<class T, std::enable_if_t<std::is_base_of_v<LayoutItem, T>, int> = 0>
    ConstraintTarget(const std::shared_ptr<T>& item) : m_kind(Kind::Item), m_item(item)
    {
    }
    ConstraintTarget(CGSize size) : m_kind(Kind::Size), m_size(size) {}
    ConstraintTarget(CGPoint point) : m_kind(Kind::Point), m_point(point) {}

    Kind kind() const { return m_kind; }
    double constant() const { return m_constant; }
    const std::shared_ptr<LayoutItem>& item() const { return m_item; }
    NSLayoutAttribute attribute() const { return m_attribute; }
    CGSize size() const { return m_size; }
    CGPoint point() const { return m_point; }

private:
    Kind m_kind;
    double m_constant { 0 };
    std::shared_ptr<LayoutItem> m_item;
    NSLayoutAttribute m_attribute { NSLayoutAttribute::NotAnAttribute };
    CGSize m_size;
    CGPoint m_point;
};

// One line of the maker: a list of attributes sharing one target, relation, multiplier and
// priority. Insets, size offset and centre offset are stored for the whole line, but build()
// applies each only to the attributes it concerns.
class ConstraintMakerItem {
public:
    ConstraintMakerItem& left() { return add(NSLayoutAttribute::Left); }
    ConstraintMakerItem& right() { return add(NSLayoutAttribute::Right); }
    ConstraintMakerItem& top() { return add(NSLayoutAttribute::Top); }
    ConstraintMakerItem& bottom() { return add(NSLayoutAttribute::Bottom); }
    ConstraintMakerItem& leading() { return add(NSLayoutAttribute::Leading); }
    ConstraintMakerItem& trailing() { return add(NSLayoutAttribute::Trailing); }
    ConstraintMakerItem& width() { return add(NSLayoutAttribute::Width); }
    ConstraintMakerItem& height() { return add(NSLayoutAttribute::Height); }
    ConstraintMakerItem& centerX() { return add(NSLayoutAttribute::CenterX); }
    ConstraintMakerItem& centerY() { return add(NSLayoutAttribute::CenterY); }
    // Adds four attributes, so the line builds up to four constraints, in this order.
    ConstraintMakerItem& edges() { return top().left().bottom().right(); }
    ConstraintMakerItem& size() { return width().height(); }
    ConstraintMakerItem& center() { return centerX().centerY(); }
    // Words that only read well.
    ConstraintMakerItem& with() { return *this; }
    ConstraintMakerItem& and_() { return *this; }

    // An item holds a single relation and target, so a later relation replaces an earlier one. A
    // minimum and a maximum need two lines.
    ConstraintMakerItem& equalTo(const ConstraintTarget& target) { return relate(NSLayoutRelation::Equal, target); }
    ConstraintMakerItem& lessThanOrEqualTo(const ConstraintTarget& target) { return relate(NSLayoutRelation::LessThanOrEqual, target); }
    ConstraintMakerItem& greaterThanOrEqualTo(const ConstraintTarget& target) { return relate(NSLayoutRelation::GreaterThanOrEqual, target); }
    ConstraintMakerItem& mas_equalTo(const ConstraintTarget& target) { return equalTo(target); }
    ConstraintMakerItem& mas_lessThanOrEqualTo(const ConstraintTarget& target) { return lessThanOrEqualTo(target); }
    ConstraintMakerItem& mas_greaterThanOrEqualTo(const ConstraintTarget& target) { return greaterThanOrEqualTo(target); }

    // Adds up over calls: offset(8).offset(4) gives 12. The insets, size offset and centre offset
    // below replace the earlier value instead.
    ConstraintMakerItem& offset(double amount) { m_offset += amount; return *this; }
    ConstraintMakerItem& inset(double amount) { return insets(UIEdgeInsets { amount, amount, amount, amount }); }
    ConstraintMakerItem& insets(UIEdgeInsets insets) { m_insets = insets; return *this; }
    ConstraintMakerItem& sizeOffset(CGSize offset) { m_sizeOffset = offset; return *this; }
    ConstraintMakerItem& centerOffset(CGPoint offset) { m_centerOffset = offset; return *this; }
    ConstraintMakerItem& multipliedBy(double m) { m_multiplier = m; return *this; }
    // Overwrites the multiplier: dividedBy(4) gives 0.25 even after multipliedBy(3). Zero leaves
    // it as it was, which avoids an infinite factor.
    ConstraintMakerItem& dividedBy(double d) { m_multiplier = d != 0 ? 1.0 / d : m_multiplier; return *this; }
    ConstraintMakerItem& priority(float p) { m_priority = p; return *this; }
    ConstraintMakerItem& priorityLow() { return priority(250); }
    ConstraintMakerItem& priorityMedium() { return priority(500); }
    ConstraintMakerItem& priorityHigh() { return priority(750); }
    ConstraintMakerItem& priorityRequired() { return priority(1000); }

    // The constraints this line made, once the block has run.
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const { return m_built; }

private:
    // Lets the maker call build() and fill m_built, which are closed to code that uses the chain.
    friend class ConstraintMaker;
    ConstraintMakerItem& add(NSLayoutAttribute a);
    ConstraintMakerItem& relate(NSLayoutRelation relation, const ConstraintTarget& target);
    std::vector<std::shared_ptr<NSLayoutConstraint>> build(UIView& view) const;

    std::vector<NSLayoutAttribute> m_attributes;
    NSLayoutRelation m_relation { NSLayoutRelation::Equal };
    // Empty until a relation is given; build() makes nothing for such a line.
    std::optional<ConstraintTarget> m_target;
    double m_offset { 0 };
    UIEdgeInsets m_insets;
    CGSize m_sizeOffset;
    CGPoint m_centerOffset;
    double m_multiplier { 1 };
    // 1000 is the same value that priorityRequired() sets, so a line is required unless it says
    // otherwise.
    float m_priority { 1000 };
    // Empty until ConstraintMaker::build() has run, and replaced if it runs again.
    std::vector<std::shared_ptr<NSLayoutConstraint>> m_built;
};

class ConstraintMaker {
public:
    // Holds only a reference, so the view has to outlive the maker.
    explicit ConstraintMaker(UIView& view) : m_view(view) {}

    // Starts a new line. In make.left().right() only left() is called here; right() is called on
    // the item, so both share one line.
    ConstraintMakerItem& left() { return next().left(); }
    ConstraintMakerItem& right() { return next().right(); }
    ConstraintMakerItem& top() { return next().top(); }
    ConstraintMakerItem& bottom() { return next().bottom(); }
    ConstraintMakerItem& leading() { return next().leading(); }
    ConstraintMakerItem& trailing() { return next().trailing(); }
    ConstraintMakerItem& width() { return next().width(); }
    ConstraintMakerItem& height() { return next().height(); }
    ConstraintMakerItem& centerX() { return next().centerX(); }
    ConstraintMakerItem& centerY() { return next().centerY(); }
    ConstraintMakerItem& edges() { return next().edges(); }
    ConstraintMakerItem& size() { return next().size(); }
    ConstraintMakerItem& center() { return next().center(); }

    // Builds every line's constraints.
    std::vector<std::shared_ptr<NSLayoutConstraint>> build();

private:
    ConstraintMakerItem& next() { return m_items.emplace_back(); }
    UIView& m_view;
    // A deque because emplace_back leaves references to existing elements valid. With a vector,
    // starting another line could move the items and break references that the caller still holds.
    std::deque<ConstraintMakerItem> m_items;
};
