/*
 * Turns the list of arranged views into layout constraints, which do the actual placing. Changes
 * to the list or settings mark the stack dirty, and layoutSubviews() then calls rebuild(), which
 * throws away the previous constraints and spacer guides and makes a new set. Visibility is
 * checked by comparing the visible views with those last built for, so hiding a view needs no call
 * to the stack. Arranged views are also subviews, but a subview need not be arranged.
 */
#include "platform/uikit/controls/UIStackView.h"

#include <algorithm>

#include "platform/uikit/constraints/NSLayoutConstraint.h"
#include "platform/uikit/constraints/UILayoutGuide.h"

JV_REGISTER_CLASS(UIStackView);

UIStackView::UIStackView() { setOpaque(false); }

UIStackView::UIStackView(std::vector<std::shared_ptr<UIView>> arranged) : UIStackView()
{
    for (auto& v : arranged)
        addArrangedSubview(v);
}

void UIStackView::addArrangedSubview(const std::shared_ptr<UIView>& view) { insertArrangedSubview(view, m_arranged.size()); }

void UIStackView::insertArrangedSubview(const std::shared_ptr<UIView>& view, std::size_t index)
{
    if (!view)
        return;
    // Taking the view out first makes a repeated insert a move, with the index counted in the list
    // without it: moving a to 2 in a, b, c gives b, c, a. Larger indexes are clamped to the end.
    std::erase(m_arranged, view);
    index = std::min(index, m_arranged.size());
    m_arranged.insert(m_arranged.begin() + std::ptrdiff_t(index), view);
    if (view->superviewPointer() != this)
        addSubview(view);
    invalidate();
}

void UIStackView::removeArrangedSubview(const UIView* view)
{
    // Matches by address and leaves the view hierarchy alone. The constraints made for the view
    // last until the next rebuild.
    std::erase_if(m_arranged, [view](auto& v) { return v.get() == view; });
    invalidate();
}

void UIStackView::willRemoveSubview(UIView* subview)
{
    // A removed subview is no longer arranged either.
    std::erase_if(m_arranged, [subview](auto& v) { return v.get() == subview; });
    m_dirty = true;
}

void UIStackView::invalidate()
{
    m_dirty = true;
    setNeedsLayout();
}

std::vector<const UIView*> UIStackView::visibleArranged() const
{
    // Order is kept, so the comparison in layoutSubviews() also notices reordering. The copy in
    // m_builtFor is only compared, never dereferenced, and so needs no ownership.
    std::vector<const UIView*> out;
    for (auto& v : m_arranged)
        if (!v->isHidden())
            out.push_back(v.get());
    return out;
}

void UIStackView::layoutSubviews()
{
    // Hiding an arranged view changes the line.
    if (m_dirty || visibleArranged() != m_builtFor)
        rebuild();
}

void UIStackView::rebuild()
{
    m_dirty = false;
    // Old constraints go before the guides they refer to, and both go before new ones are made;
    // otherwise two sets would compete for the same views.
    NSLayoutConstraint::deactivateConstraints(m_generated);
    m_generated.clear();
    for (auto& g : m_spacers)
        removeLayoutGuide(g);
    m_spacers.clear();
    // Recorded before the early return below, so a stack with nothing visible doesn't rebuild on
    // every layout pass.
    m_builtFor = visibleArranged();

    std::vector<std::shared_ptr<UIView>> views;
    for (auto& v : m_arranged)
        if (!v->isHidden())
            views.push_back(v);
    if (views.empty())
        return;

    const bool horizontal = m_axis == UILayoutConstraintAxis::Horizontal;
    // The rest is written in terms of a main and a cross axis, so one body serves both directions.
    // Left and Right are used, not Leading and Trailing, so the order doesn't follow the writing
    // direction.
    const auto lead = horizontal ? NSLayoutAttribute::Left : NSLayoutAttribute::Top;
    const auto trail = horizontal ? NSLayoutAttribute::Right : NSLayoutAttribute::Bottom;
    const auto size = horizontal ? NSLayoutAttribute::Width : NSLayoutAttribute::Height;
    const auto crossLead = horizontal ? NSLayoutAttribute::Top : NSLayoutAttribute::Left;
    const auto crossTrail = horizontal ? NSLayoutAttribute::Bottom : NSLayoutAttribute::Right;
    const auto crossCenter = horizontal ? NSLayoutAttribute::CenterY : NSLayoutAttribute::CenterX;
    const auto crossSize = horizontal ? NSLayoutAttribute::Height : NSLayoutAttribute::Width;
    auto self = layoutItemPtr();
    // Only builds and collects a constraint; the whole set is activated together at the end, with
    // priorities already in place.
    auto add = [&](std::shared_ptr<LayoutItem> a, NSLayoutAttribute aa, NSLayoutRelation rel, std::shared_ptr<LayoutItem> b,
                   NSLayoutAttribute ba, double multiplier = 1, double constant = 0, UILayoutPriority priority = UILayoutPriorityRequired) {
        auto c = NSLayoutConstraint::constraintWithItem(a, aa, rel, b, ba, multiplier, constant);
        c->setPriority(priority);
        c->setIdentifier("UISV-stack");
        m_generated.push_back(c);
    };
    const bool spaced = m_distribution == UIStackViewDistribution::EqualSpacing || m_distribution == UIStackViewDistribution::EqualCentering;

    for (auto& v : views)
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The main axis is one chain from the stack's leading edge, through each view, to its trailing
    // edge. A single view is pinned at both ends.
    add(views.front()->layoutItemPtr(), lead, NSLayoutRelation::Equal, self, lead);
    for (std::size_t i = 1; i < views.size(); ++i) {
        auto prev = views[i - 1]->layoutItemPtr(), cur = views[i]->layoutItemPtr();
        if (!spaced) {
            add(cur, lead, NSLayoutRelation::Equal, prev, trail, 1, m_spacing);
            continue;
        }
        // Equal gaps need a size that can be solved for, so each gap becomes an invisible guide
        // between two views. Three 50-point views in a 300-point stack get two gaps of 75.
        auto gap = std::make_shared<UILayoutGuide>();
        gap->setIdentifier("UISV-spacing");
        addLayoutGuide(gap);
        m_spacers.push_back(gap);
        add(gap, lead, NSLayoutRelation::Equal, prev, trail);
        add(cur, lead, NSLayoutRelation::Equal, gap, trail);
        // Spacing is a minimum here, not the exact gap as in the other distributions.
        add(gap, size, NSLayoutRelation::GreaterThanOrEqual, nullptr, NSLayoutAttribute::NotAnAttribute, 1, m_spacing);
        add(gap, crossLead, NSLayoutRelation::Equal, self, crossLead);
        // Zero thickness and a pinned edge fix the guide across the axis, where its position would
        // otherwise be undetermined.
        add(gap, crossSize, NSLayoutRelation::Equal, nullptr, NSLayoutAttribute::NotAnAttribute, 1, 0);
        // Each later gap is tied to the first, which has nothing to match yet.
        if (m_spacers.size() > 1)
            add(gap, size, NSLayoutRelation::Equal, m_spacers.front(), size);
    }
    add(views.back()->layoutItemPtr(), trail, NSLayoutRelation::Equal, self, trail);

    auto first = views.front()->layoutItemPtr();
    double firstNatural = horizontal ? views.front()->intrinsicContentSize().width : views.front()->intrinsicContentSize().height;
    for (std::size_t i = 1; i < views.size(); ++i) {
        auto cur = views[i]->layoutItemPtr();
        // Every view is measured against the first. With three views, 300 points and a spacing of
        // 10, each gets 280 / 3, about 93.3. Plain Fill adds no size rule, leaving the split to
        // the views' own constraints.
        if (m_distribution == UIStackViewDistribution::FillEqually) {
            add(cur, size, NSLayoutRelation::Equal, first, size);
        } else if (m_distribution == UIStackViewDistribution::FillProportionally) {
            double natural = horizontal ? views[i]->intrinsicContentSize().width : views[i]->intrinsicContentSize().height;
            // Natural sizes of 40 and 80 give a multiplier of 2, so 300 points without spacing
            // split into 100 and 200. A view lacking a positive natural size gets no ratio, and if
            // the first lacks one, none do. Priority 999 lets a required size win.
            if (firstNatural > 0 && natural > 0)
                add(cur, size, NSLayoutRelation::Equal, first, size, natural / firstNatural, 0, 999);
        }
    }

    for (auto& v : views) {
        auto item = v->layoutItemPtr();
        switch (m_alignment) {
        case UIStackViewAlignment::Fill:
            add(item, crossLead, NSLayoutRelation::Equal, self, crossLead);
            add(item, crossTrail, NSLayoutRelation::Equal, self, crossTrail);
            break;
        case UIStackViewAlignment::Leading:
            add(item, crossLead, NSLayoutRelation::Equal, self, crossLead);
            // One edge is pinned and the other only bounded, so the view keeps its own cross size
            // but can't stick out of the stack.
            add(item, crossTrail, NSLayoutRelation::LessThanOrEqual, self, crossTrail);
            break;
        case UIStackViewAlignment::Trailing:
            add(item, crossTrail, NSLayoutRelation::Equal, self, crossTrail);
            add(item, crossLead, NSLayoutRelation::GreaterThanOrEqual, self, crossLead);
            break;
        // Takes Center and both baseline alignments. With the centres equal, bounding one edge
        // bounds the opposite one as well.
        default:
            add(item, crossCenter, NSLayoutRelation::Equal, self, crossCenter);
            add(item, crossLead, NSLayoutRelation::GreaterThanOrEqual, self, crossLead);
            break;
        }
    }
    // Zero is a pull rather than a result: at this low priority the stack shrinks until the edge
    // limits above stop it. Views of 20 and 44 points give 44, unless something stronger sets the
    // size.
    if (m_alignment != UIStackViewAlignment::Fill)
        // Without a size of its own the stack hugs its tallest view.
        add(self, crossSize, NSLayoutRelation::Equal, nullptr, NSLayoutAttribute::NotAnAttribute, 1, 0, UILayoutPriorityFittingSizeLevel);
    NSLayoutConstraint::activateConstraints(m_generated);
}
