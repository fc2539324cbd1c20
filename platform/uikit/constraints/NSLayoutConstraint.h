#pragma once
// NSLayoutConstraint: firstItem.firstAttribute RELATION
// secondItem.secondAttribute × multiplier + constant, at a priority.
//
// Activating a constraint installs it on the nearest common ancestor of
// its items' views; the next layout pass of that tree solves it. A
// required constraint that conflicts with the others is left out of the
// solution and reported (UIView::unsatisfiableConstraints on the root);
// the rest still lay out.
//
// Constraints hold their items weakly; views hold the constraints
// installed on them. Removing a view from its superview deactivates the
// constraints that tie it to views outside its subtree.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/constraints/NSLayoutAttribute.h"

class LayoutItem;
class UIView;

class NSLayoutConstraint : public NSObject {
    JV_CLASS(NSLayoutConstraint, NSObject)
public:
    NSLayoutConstraint() = default;
    static std::shared_ptr<NSLayoutConstraint> constraintWithItem(const std::shared_ptr<LayoutItem>& item1,
        NSLayoutAttribute attribute1, NSLayoutRelation relation, const std::shared_ptr<LayoutItem>& item2,
        NSLayoutAttribute attribute2, double multiplier, double constant);
    static void activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
    static void deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);

    std::shared_ptr<LayoutItem> firstItem() const { return m_first.lock(); }
    NSLayoutAttribute firstAttribute() const { return m_firstAttribute; }
    NSLayoutRelation relation() const { return m_relation; }
    std::shared_ptr<LayoutItem> secondItem() const { return m_second.lock(); }
    NSLayoutAttribute secondAttribute() const { return m_secondAttribute; }
    double multiplier() const { return m_multiplier; }
    bool hasSecondItem() const { return m_hasSecond; }

    double constant() const { return m_constant; }
    void setConstant(double constant);
    UILayoutPriority priority() const { return m_priority; }
    void setPriority(UILayoutPriority priority);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    const std::string& identifier() const { return m_identifier; }
    void setIdentifier(std::string id) { m_identifier = std::move(id); }

    // The view it is installed on while active.
    UIView* installedOn() const { return m_installedOn; }
    // Bumped by every change the engine must see.
    std::uint64_t revision() const { return m_revision; }
    // True while the items are gone (the constraint can never hold again).
    bool hasDeadItems() const;

    std::string description() const override;

private:
    friend class UIView;
    void markLayout();

    std::weak_ptr<LayoutItem> m_first;
    std::weak_ptr<LayoutItem> m_second;
    NSLayoutAttribute m_firstAttribute { NSLayoutAttribute::NotAnAttribute };
    NSLayoutAttribute m_secondAttribute { NSLayoutAttribute::NotAnAttribute };
    NSLayoutRelation m_relation { NSLayoutRelation::Equal };
    double m_multiplier { 1 };
    double m_constant { 0 };
    UILayoutPriority m_priority { UILayoutPriorityRequired };
    bool m_hasSecond { false };
    bool m_active { false };
    std::string m_identifier;
    UIView* m_installedOn { nullptr };
    std::uint64_t m_revision { 0 };
};
