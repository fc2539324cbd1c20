/*
 * Pairs a layout item with one of its attributes and makes constraints from that pair. An anchor
 * only describes a place and does not change after construction except by assignment, so it can be
 * made on the fly, used for one call and thrown away.
 */
#pragma once
// One attribute of one layout item, and the platform's anchor factories:
//
//   label->topAnchor().constraintEqualToAnchor(title->bottomAnchor(), 24)->setActive(true);
//   button->heightAnchor().constraintEqualToConstant(48)->setActive(true);

#include <memory>

#include "platform/uikit/constraints/NSLayoutAttribute.h"

class LayoutItem;
class NSLayoutConstraint;

class LayoutAnchor {
public:
    // Taken by value and moved, so passing a temporary pointer costs no extra reference count.
    LayoutAnchor(std::shared_ptr<LayoutItem> item, NSLayoutAttribute attribute)
        : m_item(std::move(item)), m_attribute(attribute)
    {
    }

    // The reference is good only as long as the anchor; copy the pointer when the anchor is a
    // temporary.
    const std::shared_ptr<LayoutItem>& item() const { return m_item; }
    NSLayoutAttribute attribute() const { return m_attribute; }

    std::shared_ptr<NSLayoutConstraint> constraintEqualToAnchor(const LayoutAnchor& other, double constant = 0) const;
    std::shared_ptr<NSLayoutConstraint> constraintGreaterThanOrEqualToAnchor(const LayoutAnchor& other, double constant = 0) const;
    std::shared_ptr<NSLayoutConstraint> constraintLessThanOrEqualToAnchor(const LayoutAnchor& other, double constant = 0) const;
    // Dimension anchors.
    std::shared_ptr<NSLayoutConstraint> constraintEqualToConstant(double constant) const;
    std::shared_ptr<NSLayoutConstraint> constraintGreaterThanOrEqualToConstant(double constant) const;
    std::shared_ptr<NSLayoutConstraint> constraintLessThanOrEqualToConstant(double constant) const;
    // The only factory here that takes a multiplier; the other anchor forms use 1.
    std::shared_ptr<NSLayoutConstraint> constraintEqualToAnchor_multiplier_constant(const LayoutAnchor& other,
        double multiplier, double constant = 0) const;

private:
    // A shared pointer, so an anchor that is kept also keeps its item alive.
    std::shared_ptr<LayoutItem> m_item;
    NSLayoutAttribute m_attribute;
};
