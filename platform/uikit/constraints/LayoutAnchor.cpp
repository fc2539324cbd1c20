/*
 * Makes constraints from anchors by passing both sides to
 * NSLayoutConstraint::constraintWithItem(). This anchor is the first side and the other anchor, or
 * none, is the second; the methods differ only in relation, multiplier and constant.
 */
#include "platform/uikit/constraints/LayoutAnchor.h"

#include "platform/uikit/constraints/NSLayoutConstraint.h"

// Reads as this = other + constant: with the other anchor at 100 and a constant of 24, this one is
// placed at 124.
std::shared_ptr<NSLayoutConstraint> LayoutAnchor::constraintEqualToAnchor(const LayoutAnchor& o, double constant) const
{
    return NSLayoutConstraint::constraintWithItem(m_item, m_attribute, NSLayoutRelation::Equal, o.m_item, o.m_attribute, 1, constant);
}

// The direction matters: this anchor is the one that may be larger.
std::shared_ptr<NSLayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualToAnchor(const LayoutAnchor& o, double constant) const
{
    return NSLayoutConstraint::constraintWithItem(m_item, m_attribute, NSLayoutRelation::GreaterThanOrEqual, o.m_item,
        o.m_attribute, 1, constant);
}

std::shared_ptr<NSLayoutConstraint> LayoutAnchor::constraintLessThanOrEqualToAnchor(const LayoutAnchor& o, double constant) const
{
    return NSLayoutConstraint::constraintWithItem(m_item, m_attribute, NSLayoutRelation::LessThanOrEqual, o.m_item,
        o.m_attribute, 1, constant);
}

// With no second item the constant is the whole right-hand side.
std::shared_ptr<NSLayoutConstraint> LayoutAnchor::constraintEqualToConstant(double c) const
{
    return NSLayoutConstraint::constraintWithItem(m_item, m_attribute, NSLayoutRelation::Equal, nullptr,
        NSLayoutAttribute::NotAnAttribute, 1, c);
}

std::shared_ptr<NSLayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualToConstant(double c) const
{
    return NSLayoutConstraint::constraintWithItem(m_item, m_attribute, NSLayoutRelation::GreaterThanOrEqual, nullptr,
        NSLayoutAttribute::NotAnAttribute, 1, c);
}

std::shared_ptr<NSLayoutConstraint> LayoutAnchor::constraintLessThanOrEqualToConstant(double c) const
{
    return NSLayoutConstraint::constraintWithItem(m_item, m_attribute, NSLayoutRelation::LessThanOrEqual, nullptr,
        NSLayoutAttribute::NotAnAttribute, 1, c);
}

// The multiplier acts before the constant: another width of 200 with multiplier 0.5 and constant
// 10 gives 110.
std::shared_ptr<NSLayoutConstraint> LayoutAnchor::constraintEqualToAnchor_multiplier_constant(const LayoutAnchor& o,
    double multiplier, double constant) const
{
    return NSLayoutConstraint::constraintWithItem(m_item, m_attribute, NSLayoutRelation::Equal, o.m_item, o.m_attribute,
        multiplier, constant);
}
