/*
 * Builds constraints, switches them on and off and tells the view that holds them about changes. A
 * new constraint has no effect until setActive(true) finds a host in the items' tree and passes
 * the constraint to it. Later changes of constant or priority raise the revision and ask that host
 * for layout. Items are held weakly, so they are locked before use and may turn out null.
 */
#include "platform/uikit/constraints/NSLayoutConstraint.h"

#include <algorithm>
#include <cstdio>

#include "platform/uikit/constraints/LayoutItem.h"
#include "platform/uikit/view/UIView.h"

JV_REGISTER_CLASS(NSLayoutConstraint);

namespace {

// The nearest view that holds both (null when they share no tree).
UIView* commonAncestor(UIView* a, UIView* b)
{
    // With one view absent the other is the answer, so a constraint on a single item is hosted by
    // that item's own view. Two absent views give null.
    if (!a)
        return b;
    if (!b)
        return a;
    // Climbs from a, so the first view that also holds b is the nearest. For siblings under p, a
    // fails the test and p is returned.
    for (UIView* v = a; v; v = v->superviewPointer())
        if (b->isDescendantOfView(v))
            return v;
    return nullptr;
}

} // namespace

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(const std::shared_ptr<LayoutItem>& item1,
    NSLayoutAttribute attribute1, NSLayoutRelation relation, const std::shared_ptr<LayoutItem>& item2,
    NSLayoutAttribute attribute2, double multiplier, double constant)
{
    auto c = std::make_shared<NSLayoutConstraint>();
    c->m_first = item1;
    c->m_firstAttribute = attribute1;
    c->m_relation = relation;
    c->m_second = item2;
    // A second item counts only together with a real attribute; otherwise the right-hand side is
    // the constant alone.
    c->m_hasSecond = item2 && attribute2 != NSLayoutAttribute::NotAnAttribute;
    c->m_secondAttribute = c->m_hasSecond ? attribute2 : NSLayoutAttribute::NotAnAttribute;
    c->m_multiplier = multiplier;
    c->m_constant = constant;
    return c;
}

void NSLayoutConstraint::activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints)
{
    for (auto& c : constraints)
        if (c)
            c->setActive(true);
}

void NSLayoutConstraint::deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints)
{
    for (auto& c : constraints)
        if (c)
            c->setActive(false);
}

// An empty weak pointer also reports expired, so the second one is tested only if there is a
// second item.
bool NSLayoutConstraint::hasDeadItems() const { return m_first.expired() || (m_hasSecond && m_second.expired()); }

void NSLayoutConstraint::markLayout()
{
    // Raised even when no view holds the constraint, so a change made while inactive still shows
    // up in revision().
    ++m_revision;
    if (m_installedOn)
        m_installedOn->setNeedsLayout();
}

void NSLayoutConstraint::setConstant(double constant)
{
    // Setting the same value again costs no revision and no layout pass.
    if (constant == m_constant)
        return;
    m_constant = constant;
    markLayout();
}

void NSLayoutConstraint::setPriority(UILayoutPriority priority)
{
    // Clamped before the comparison: 0 becomes 1, and 1200 on a required constraint becomes 1000
    // and counts as no change.
    priority = std::clamp(priority, 1.0f, 1000.0f);
    if (priority == m_priority)
        return;
    m_priority = priority;
    markLayout();
}

void NSLayoutConstraint::setActive(bool active)
{
    if (active == m_active)
        return;
    if (!active) {
        if (m_installedOn)
            m_installedOn->uninstallConstraint(this);
        m_active = false;
        return;
    }
    auto first = m_first.lock();
    auto second = m_second.lock();
    UIView* a = first ? first->layoutOwnerView() : nullptr;
    UIView* b = second ? second->layoutOwnerView() : nullptr;
    UIView* host = commonAncestor(a, b);
    // Failure is only logged; the constraint stays inactive, which callers can check with
    // isActive().
    if (!host) {
        std::fprintf(stderr, "layout: cannot activate %s: its items share no view tree\n", description().c_str());
        return;
    }
    host->installConstraint(sharedFromThis<NSLayoutConstraint>());
}

// Yields text such as "a.left == b.right + 8 @750"; an item that is gone prints as "nil".
std::string NSLayoutConstraint::description() const
{
    auto first = m_first.lock();
    auto second = m_second.lock();
    const char* rel = m_relation == NSLayoutRelation::Equal ? "==" : m_relation == NSLayoutRelation::LessThanOrEqual ? "<=" : ">=";
    std::string s = (first ? first->layoutItemName() : std::string("nil")) + "." + std::string(layoutAttributeName(m_firstAttribute)) + " " + rel + " ";
    char buf[96];
    if (m_hasSecond) {
        s += (second ? second->layoutItemName() : std::string("nil")) + "." + std::string(layoutAttributeName(m_secondAttribute));
        if (m_multiplier != 1) {
            std::snprintf(buf, sizeof buf, " * %g", m_multiplier);
            s += buf;
        }
        if (m_constant != 0) {
            // The sign becomes the operator and the magnitude follows, so -8 prints as " - 8".
            std::snprintf(buf, sizeof buf, " %c %g", m_constant < 0 ? '-' : '+', m_constant < 0 ? -m_constant : m_constant);
            s += buf;
        }
    } else {
        // Without a second item the constant is the whole right-hand side, so even 0 is printed.
        std::snprintf(buf, sizeof buf, "%g", m_constant);
        s += buf;
    }
    if (m_priority < UILayoutPriorityRequired) {
        std::snprintf(buf, sizeof buf, " @%g", double(m_priority));
        s += buf;
    }
    if (!m_identifier.empty())
        s += " [" + m_identifier + "]";
    return s;
}
