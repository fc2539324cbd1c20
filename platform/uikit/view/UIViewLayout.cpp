// UIView: layout passes, constraints and layout guides.

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/constraints/LayoutEngine.h"
#include "platform/uikit/constraints/NSLayoutConstraint.h"
#include "platform/uikit/constraints/UILayoutGuide.h"
#include "platform/uikit/view/UIView.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// The trees waiting for the next layout turn. posted is true from the request for a turn until
// that turn starts. The roots are weak, so waiting for layout does not keep a closed tree alive.
struct LayoutSchedule {
    bool posted { false };
    std::vector<std::weak_ptr<UIView>> roots;
};

LayoutSchedule& schedule()
{
    // Allocated once and not destroyed, so a view marked dirty while the program exits still finds
    // a valid list.
    static LayoutSchedule& s = *new LayoutSchedule();
    return s;
}

// Counts calls of layoutDirtyViews over all trees, one for each view visited, whether or not its
// own layout ran.
std::uint64_t layoutVisits = 0;
// Part of every tree's revision, so one increment makes all of them out of date without visiting
// any.
std::uint64_t screenChanges = 0;

// Searches v and its descendants and stops at the first view that has opted out of mask
// translation or holds a constraint. layoutPass uses the answer to decide whether the tree needs
// an engine.
bool usesConstraints(const UIView& v)
{
    if (!v.translatesAutoresizingMaskIntoConstraints() || !v.constraints().empty())
        return true;
    for (auto& c : v.subviews())
        if (usesConstraints(*c))
            return true;
    return false;
}

} // namespace

void UIView::setNeedsLayout()
{
    m_needsLayout = true;
    // The chain's marks let a pass skip every subtree nobody touched.
    UIView* root = this;
    for (UIView* v = this; v; v = v->m_superviewRaw) {
        v->m_subtreeNeedsLayout = true;
        root = v;
    }
    // Makes the root's revision differ from the synced one, so the next pass updates the engine as
    // well as the marked views.
    ++root->m_layoutRevision;
    scheduleLayout(root);
}

void UIView::scheduleLayout(UIView* root)
{
    // A running pass sees new marks in its own loop and needs no extra turn. A root with no live
    // shared owner, as during construction or destruction, cannot be queued through a weak
    // pointer.
    if (root->m_applyingLayout || root->weak_from_this().expired())
        return;
    auto& s = schedule();
    // Trees that died or were joined to another since are let go here, so
    // the list stays as short as the number of live dirty trees.
    bool known = false;
    std::erase_if(s.roots, [&](const std::weak_ptr<UIView>& w) {
        auto r = w.lock();
        if (!r || r->superviewPointer())
            return true;
        known = known || r.get() == root;
        return false;
    });
    if (!known)
        s.roots.push_back(root->weakFromThis<UIView>());
    // One turn serves every tree that gets dirty before it runs.
    if (s.posted)
        return;
    s.posted = true;
    // The display cycle: one pass per dirty tree on the next main-queue turn.
    DispatchQueue::main()->async([] {
        // The list is taken and posted is reset before any pass runs. Marks made during the passes
        // can then post a new turn, and they don't grow the vector being walked.
        auto roots = std::move(schedule().roots);
        schedule().roots.clear();
        schedule().posted = false;
        for (auto& w : roots)
            if (auto r = w.lock(); r && !r->superviewPointer())
                r->layoutPass();
    });
}

// Lays out the whole tree from its root, at once, not just this view's part. A tree with nothing
// to do returns at the first check.
void UIView::layoutIfNeeded() { rootView()->layoutPass(); }

std::uint64_t UIView::layoutVisitCount() { return layoutVisits; }

// Asks for no turn by itself; each tree takes the change up at its next pass.
void UIView::screenGeometryChanged() { ++screenChanges; }

// Alternates between the engine, which sets frames, and the views' own layout, which may change
// constraints or frames in turn, until a round changes nothing. The limit of 8 rounds ends the
// loop when the two keep undoing each other. Returns true if any round moved or laid out
// something.
bool UIView::layoutPass()
{
    // Both only grow, so their sum moves whenever either does.
    auto revision = [this] { return m_layoutRevision + screenChanges; };
    // The first test stops re-entry: layoutIfNeeded called from inside layoutSubviews returns here
    // instead of starting a nested pass on the same tree.
    if (m_applyingLayout || (!m_subtreeNeedsLayout && m_syncedRevision == revision()))
        return false;
    m_applyingLayout = true;
    bool any = false;
    for (int pass = 0; pass < 8; ++pass) {
        bool moved = false;
        // The engine syncs again only after a change in the tree since its
        // last sync, its own frame writes included.
        if (m_syncedRevision != revision()) {
            // Read before the update, so changes made during it count as not yet synced. If seen
            // is 7 and the engine's frame writes raise the revision to 9, 7 is stored and the next
            // round syncs again.
            std::uint64_t seen = revision();
            if (usesConstraints(*this)) {
                if (!m_engine)
                    m_engine = std::make_unique<LayoutEngine>(*this);
                moved = m_engine->update();
            } else {
                // Kept, the engine would pin every frame where it already
                // is on every pass, long after the last constraint went.
                m_engine.reset();
            }
            m_syncedRevision = seen;
        }
        // Tested after the engine has run, so views it has just marked are laid out in the same
        // round.
        bool laidOut = m_subtreeNeedsLayout && layoutDirtyViews();
        any = any || moved || laidOut;
        if (!moved && !laidOut)
            break;
    }
    m_applyingLayout = false;
    return any;
}

// Works from the top down: a view places its children before they lay out their own, so each child
// works with its new size. Returns true if any layoutSubviews ran.
bool UIView::layoutDirtyViews()
{
    ++layoutVisits;
    bool ran = false;
    // Cleared before the descent, so marks made during it bring the pass back.
    m_subtreeNeedsLayout = false;
    if (m_needsLayout) {
        m_needsLayout = false;
        // The locked pointer keeps the controller alive until both of its callbacks have run.
        auto controller = m_controller.lock();
        // Tells notePlacer whose layout is running. The previous value is put back afterwards
        // because one layout can start another, for instance in a detached tree.
        UIView* outer = std::exchange(s_placing, this);
        if (controller)
            controller->managedViewWillLayoutSubviews();
        layoutSubviews();
        if (controller)
            controller->managedViewDidLayoutSubviews();
        s_placing = outer;
        ran = true;
    }
    // Walks a copy, since a child's layout may add or remove siblings. The call stands before "||
    // ran" so that an earlier true doesn't skip the remaining children.
    for (auto& child : std::vector(m_subviews))
        if (child->m_subtreeNeedsLayout)
            ran = child->layoutDirtyViews() || ran;
    return ran;
}

// Marks this view in any case, then resizes the children that still follow their autoresizing
// masks.
void UIView::boundsSizeChanged(CGSize old)
{
    setNeedsLayout();
    if (!m_autoresizesSubviews)
        return;
    CGSize now = bounds().size;
    double dw = now.width - old.width, dh = now.height - old.height;
    for (auto& child : m_subviews) {
        unsigned m = child->m_autoresizingMask;
        // Children that opted out of mask translation are left to the constraints.
        if (!child->m_translatesMask || m == UIViewAutoresizingNone)
            continue;
        CGRect f = child->frame();
        // The change is shared equally by the flexible parts of each axis.
        auto share = [](double delta, bool a, bool b, bool c, double& pa, double& pb) {
            // With delta 30 and a flexible width and right margin, n is 2 and each part is 15: the
            // width grows by 15, the origin stays, and the margin gets the rest by itself. With
            // nothing flexible the outputs stay 0 and the child keeps its place on that axis.
            int n = int(a) + int(b) + int(c);
            if (n == 0)
                return;
            double part = delta / n;
            pa = a ? part : 0;
            pb = b ? part : 0;
        };
        double left = 0, width = 0, top = 0, height = 0;
        share(dw, m & UIViewAutoresizingFlexibleLeftMargin, m & UIViewAutoresizingFlexibleWidth,
            m & UIViewAutoresizingFlexibleRightMargin, left, width);
        share(dh, m & UIViewAutoresizingFlexibleTopMargin, m & UIViewAutoresizingFlexibleHeight,
            m & UIViewAutoresizingFlexibleBottomMargin, top, height);
        // Shrinking stops at zero, so a large negative change can't produce a negative size.
        child->setFrame(CGRect::make(f.origin.x + left, f.origin.y + top, std::max(0.0, f.size.width + width),
            std::max(0.0, f.size.height + height)));
    }
}

// Makes the engine sync at the next pass but marks no view and schedules nothing; callers that
// need a turn also call setNeedsLayout.
void UIView::layoutInputChanged() { ++rootView()->m_layoutRevision; }

void UIView::frameChangedForLayout()
{
    layoutInputChanged();
    UIView* root = rootView();
    // Outside a pass, a frame set by hand in a tree with an engine has to be checked against the
    // constraints, so a turn is requested through the parent. During a pass the frame writes come
    // from layout itself, and marking the parent for each would keep the loop busy.
    if (root->m_engine && !root->m_applyingLayout && m_superviewRaw)
        m_superviewRaw->setNeedsLayout();
}

CGSize UIView::sizeThatFits(CGSize size) const
{
    (void)size;
    // By default the current size is the answer, so sizeToFit changes nothing unless a subclass
    // overrides this.
    return bounds().size;
}

void UIView::sizeToFit()
{
    CGRect f = frame();
    CGSize s = sizeThatFits(f.size);
    setFrame(CGRect { f.origin, s });
}

// A new content size can matter to the parent, to a more distant ancestor that set this view's
// frame, and to the view's own layout, so all three are marked.
void UIView::invalidateIntrinsicContentSize()
{
    if (m_superviewRaw)
        m_superviewRaw->setNeedsLayout();
    markPlacer();
    setNeedsLayout();
}

// Remembers which ancestor's layout is placing this view, so that markPlacer can later ask it to
// run again.
void UIView::notePlacer()
{
    if (!s_placing || s_placing == m_placer || s_placing == this)
        return;
    // A layout that sets frames in another tree (a detached cell being
    // measured) does not place them.
    for (UIView* a = m_superviewRaw; a; a = a->m_superviewRaw)
        if (a == s_placing) {
            m_placer = a;
            return;
        }
}

// A placer that is the direct parent needs nothing here, as invalidateIntrinsicContentSize has
// marked it already.
void UIView::markPlacer()
{
    if (!m_placer || !m_superviewRaw || m_placer == m_superviewRaw)
        return;
    // The stored pointer is only compared, not followed, because the view may have moved or the
    // placer may have died since. It is used only when found among the current ancestors, and
    // forgotten otherwise.
    for (UIView* a = m_superviewRaw->m_superviewRaw; a; a = a->m_superviewRaw)
        if (a == m_placer) {
            a->setNeedsLayout();
            return;
        }
    m_placer = nullptr;
}

CGSize UIView::systemLayoutSizeFittingSize(CGSize target)
{
    // Measuring needs an engine even in a tree without constraints. One made here stays until a
    // sync in layoutPass finds no use for it.
    UIView* root = rootView();
    if (!root->m_engine)
        root->m_engine = std::make_unique<LayoutEngine>(*root);
    return root->m_engine->fittingSize(*this, target);
}

void UIView::setTranslatesAutoresizingMaskIntoConstraints(bool v)
{
    // The maker methods call this every time, so an unchanged value must not dirty the tree.
    if (v == m_translatesMask)
        return;
    m_translatesMask = v;
    setNeedsLayout();
}

UILayoutPriority UIView::contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const { return m_hugging[int(axis)]; }

void UIView::setContentHuggingPriority(UILayoutPriority p, UILayoutConstraintAxis axis)
{
    m_hugging[int(axis)] = p;
    setNeedsLayout();
}

UILayoutPriority UIView::contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis axis) const
{
    return m_compression[int(axis)];
}

void UIView::setContentCompressionResistancePriority(UILayoutPriority p, UILayoutConstraintAxis axis)
{
    m_compression[int(axis)] = p;
    setNeedsLayout();
}

// Constraints.

void UIView::addConstraint(const std::shared_ptr<NSLayoutConstraint>& c)
{
    if (c)
        c->setActive(true);
}

void UIView::addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& cs) { NSLayoutConstraint::activateConstraints(cs); }

void UIView::removeConstraint(const std::shared_ptr<NSLayoutConstraint>& c)
{
    // A constraint held by another view is left active.
    if (c && c->installedOn() == this)
        c->setActive(false);
}

void UIView::removeConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& cs)
{
    for (auto& c : cs)
        removeConstraint(c);
}

// Keeps the list, the back pointer and the active flag in step; uninstallConstraint undoes all
// three. No duplicate check is made, so the constraint must not be in the list yet.
void UIView::installConstraint(const std::shared_ptr<NSLayoutConstraint>& c)
{
    m_constraints.push_back(c);
    c->m_installedOn = this;
    c->m_active = true;
    c->markLayout();
}

void UIView::uninstallConstraint(const NSLayoutConstraint* c)
{
    auto it = std::find_if(m_constraints.begin(), m_constraints.end(), [c](auto& p) { return p.get() == c; });
    if (it == m_constraints.end())
        return;
    // The list may hold the last reference, and the constraint is still written to after the
    // erase.
    auto keep = *it;
    m_constraints.erase(it);
    keep->m_installedOn = nullptr;
    keep->m_active = false;
    setNeedsLayout();
}

// Deactivates the constraints held by this view's ancestors that touch the subtree. Those held
// inside the subtree stay. It climbs through the superview pointer, so it must run while the view
// is still attached.
void UIView::detachConstraintsOutside(UIView* subtree)
{
    for (UIView* a = m_superviewRaw; a; a = a->m_superviewRaw) {
        // A copy, because uninstalling a constraint erases it from the list being walked.
        for (auto& c : std::vector(a->m_constraints)) {
            bool touches = false;
            for (auto item : { c->firstItem(), c->secondItem() })
                if (item && item->layoutOwnerView() && item->layoutOwnerView()->isDescendantOfView(subtree))
                    touches = true;
            if (touches)
                c->setActive(false);
        }
    }
}

// Reports what the engine already knows without running a pass; with no engine the list is empty.
std::vector<std::shared_ptr<NSLayoutConstraint>> UIView::unsatisfiableConstraints()
{
    UIView* root = rootView();
    return root->m_engine ? root->m_engine->unsatisfiable() : std::vector<std::shared_ptr<NSLayoutConstraint>> {};
}

// Guides and the safe area.

void UIView::addLayoutGuide(const std::shared_ptr<UILayoutGuide>& guide)
{
    if (!guide || guide->m_owner == this)
        return;
    guide->m_owner = this;
    m_layoutGuides.push_back(guide);
    setNeedsLayout();
}

void UIView::removeLayoutGuide(const std::shared_ptr<UILayoutGuide>& guide)
{
    auto it = std::find(m_layoutGuides.begin(), m_layoutGuides.end(), guide);
    if (it == m_layoutGuides.end())
        return;
    // Constraints on a guide that is gone can no longer hold.
    for (UIView* a = this; a; a = a->m_superviewRaw)
        for (auto& c : std::vector(a->m_constraints))
            if (c->firstItem() == guide || c->secondItem() == guide)
                c->setActive(false);
    // Done before the erase, since guide may refer to the very list element that is about to go.
    guide->m_owner = nullptr;
    m_layoutGuides.erase(it);
    setNeedsLayout();
}

// Made on first use and held apart from m_layoutGuides, so removeLayoutGuide doesn't find it.
std::shared_ptr<UILayoutGuide> UIView::safeAreaLayoutGuide()
{
    if (!m_safeAreaGuide) {
        m_safeAreaGuide = std::make_shared<UILayoutGuide>();
        m_safeAreaGuide->m_owner = this;
        m_safeAreaGuide->m_safeArea = true;
        m_safeAreaGuide->setIdentifier("safeArea:" + layoutItemName());
        setNeedsLayout();
    }
    return m_safeAreaGuide;
}

UIEdgeInsets UIView::safeAreaInsets() const
{
    UIWindow* w = window();
    if (!w)
        return {};
    // Each view's safe area is where it overlaps its parent's unsafe edges,
    // widened by what its controller adds (bars shown over it).
    auto clamp = [](double v, double limit) { return std::clamp(v, 0.0, std::max(0.0, limit)); };
    // Both rectangles are in window coordinates. Each inset is kept between 0 and the view's own
    // extent, so a view wholly inside an unsafe strip gets its full height or width at most.
    auto insetsWithin = [&](const CGRect& me, const CGRect& safe) {
        return UIEdgeInsets {
            clamp(safe.minY() - me.minY(), me.height()),
            clamp(safe.minX() - me.minX(), me.width()),
            clamp(me.maxY() - safe.maxY(), me.height()),
            clamp(me.maxX() - safe.maxX(), me.width()),
        };
    };
    // Collected from this view upwards and walked in reverse, because each view's safe rectangle
    // depends on its parent's.
    std::vector<const UIView*> chain;
    for (const UIView* v = this; v && v != w; v = v->m_superviewRaw)
        chain.push_back(v);
    CGRect safe = w->bounds().inset(w->safeAreaInsets());
    UIEdgeInsets in;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const UIView* v = *it;
        CGRect me = v->convertRect_toView(v->bounds(), w);
        in = insetsWithin(me, safe);
        if (auto c = v->m_controller.lock()) {
            UIEdgeInsets extra = c->managedViewAdditionalSafeAreaInsets();
            in = { clamp(in.top + extra.top, me.height()), clamp(in.left + extra.left, me.width()),
                clamp(in.bottom + extra.bottom, me.height()), clamp(in.right + extra.right, me.width()) };
        }
        // Only edges that are unsafe narrow the children; the rest stay open,
        // so a subview reaching past its parent is not made unsafe by that.
        constexpr double kOpen = 1e9;
        // With a window top inset of 50, a view at y = 20 gets 30, and its safe top is 20 + 30 =
        // 50; a child at y = 40 then gets 10. A view at y = 100 gets 0, so its top edge is left
        // open for its children.
        double top = in.top > 0 ? me.minY() + in.top : -kOpen;
        double left = in.left > 0 ? me.minX() + in.left : -kOpen;
        double bottom = in.bottom > 0 ? me.maxY() - in.bottom : kOpen;
        double right = in.right > 0 ? me.maxX() - in.right : kOpen;
        safe = CGRect::make(left, top, right - left, bottom - top);
    }
    return in;
}

// The maker.

std::vector<std::shared_ptr<NSLayoutConstraint>> UIView::installMaker(ConstraintMaker& maker, bool update)
{
    // A constraint may have been deactivated elsewhere since. Left in the list, it could match
    // below and take a new constant without having any effect.
    std::erase_if(m_makerConstraints, [](auto& c) { return !c->isActive(); });
    std::vector<std::shared_ptr<NSLayoutConstraint>> result;
    for (auto& c : maker.build()) {
        if (update) {
            // Everything except the constant must match. A width of 100 updated to 120 finds the
            // old constraint and changes its constant, and the newly built one is dropped without
            // being activated.
            auto same = std::find_if(m_makerConstraints.begin(), m_makerConstraints.end(), [&](auto& old) {
                return old->firstItem() == c->firstItem() && old->firstAttribute() == c->firstAttribute()
                    && old->relation() == c->relation() && old->secondItem() == c->secondItem()
                    && old->secondAttribute() == c->secondAttribute() && old->multiplier() == c->multiplier()
                    && old->priority() == c->priority();
            });
            if (same != m_makerConstraints.end()) {
                (*same)->setConstant(c->constant());
                result.push_back(*same);
                continue;
            }
        }
        c->setActive(true);
        // Activation may not succeed, so only constraints that became active are remembered and
        // returned.
        if (c->isActive()) {
            m_makerConstraints.push_back(c);
            result.push_back(c);
        }
    }
    return result;
}

std::vector<std::shared_ptr<NSLayoutConstraint>> UIView::mas_makeConstraints(const std::function<void(ConstraintMaker&)>& block)
{
    // Done first, and even when the block is empty: the mask would otherwise go on placing a view
    // that is meant to follow constraints.
    setTranslatesAutoresizingMaskIntoConstraints(false);
    ConstraintMaker maker(*this);
    if (block)
        block(maker);
    return installMaker(maker, false);
}

// Constraints the block doesn't mention stay active, and descriptions with no match are added as
// new ones.
std::vector<std::shared_ptr<NSLayoutConstraint>> UIView::mas_updateConstraints(const std::function<void(ConstraintMaker&)>& block)
{
    setTranslatesAutoresizingMaskIntoConstraints(false);
    ConstraintMaker maker(*this);
    if (block)
        block(maker);
    return installMaker(maker, true);
}

std::vector<std::shared_ptr<NSLayoutConstraint>> UIView::mas_remakeConstraints(const std::function<void(ConstraintMaker&)>& block)
{
    // Removes only what the maker installed; constraints activated in other ways stay. The old set
    // goes first, so it can't conflict with the new one.
    for (auto& c : std::vector(m_makerConstraints))
        c->setActive(false);
    m_makerConstraints.clear();
    return mas_makeConstraints(block);
}
