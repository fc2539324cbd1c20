/*
 * Keeps a linear solver in step with a view tree and writes the solved frames back to the layers.
 * update() collects the views and then runs rounds: syncItems() feeds in frames, intrinsic sizes
 * and safe areas, syncConstraints() adds, changes or removes constraints, the solver runs, and
 * apply() moves the views. m_generation numbers the rounds, and an entry whose `seen` differs from
 * it was not met in this round. That is why syncItems() has to run before syncConstraints().
 * Solver constraints are kept between updates, so unchanged ones cost little.
 */
#include "platform/uikit/constraints/LayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/uikit/constraints/NSLayoutConstraint.h"
#include "platform/uikit/constraints/UILayoutGuide.h"
#include "platform/uikit/view/UIView.h"

using layout::Constraint;
using layout::Expression;
using layout::Relation;

namespace {

// Writes an attribute in terms of the item's four variables: a right edge is x + width, a centre
// is x + 0.5 * width. Leading is treated as left and trailing as right.
Expression attributeExpression(const LayoutItem& item, NSLayoutAttribute a)
{
    const auto& v = item.layoutVariables();
    switch (a) {
    case NSLayoutAttribute::Left:
    case NSLayoutAttribute::Leading:
        return Expression(v.x);
    case NSLayoutAttribute::Right:
    case NSLayoutAttribute::Trailing:
        return Expression(v.x) + Expression(v.width);
    case NSLayoutAttribute::Top:
        return Expression(v.y);
    case NSLayoutAttribute::Bottom:
        return Expression(v.y) + Expression(v.height);
    case NSLayoutAttribute::Width:
        return Expression(v.width);
    case NSLayoutAttribute::Height:
        return Expression(v.height);
    case NSLayoutAttribute::CenterX:
        return Expression(v.x) + Expression(v.width, 0.5);
    case NSLayoutAttribute::CenterY:
        return Expression(v.y) + Expression(v.height, 0.5);
    case NSLayoutAttribute::NotAnAttribute:
        break;
    }
    return Expression(0.0);
}

// The frame as constraints see it: centre and size, without the transform.
CGRect alignmentFrame(const UIView& v)
{
    const auto& layer = *v.layer();
    CGSize s = layer.bounds().size;
    return CGRect::make(layer.position().x - layer.anchorPoint().x * s.width, layer.position().y - layer.anchorPoint().y * s.height,
        s.width, s.height);
}

// Depth first, each view before its subviews. The pointers do not own the views.
void collect(UIView& v, std::vector<UIView*>& out)
{
    out.push_back(&v);
    for (auto& c : v.subviews())
        collect(*c, out);
}

// Tolerance for sizes and positions, so that floating-point noise does not count as a change.
bool differs(double a, double b) { return std::abs(a - b) > 1e-9; }

// How many rounds a departed view's constraints wait for it to come back.
constexpr std::uint64_t kKeptRounds = 64;

// The engine that last wrote solved values into views' variables.
const void* lastWriter = nullptr;

} // namespace

LayoutEngine::LayoutEngine(UIView& root) : m_root(root) {}

LayoutEngine::~LayoutEngine()
{
    // Without this, a new engine created at the same address would be taken for the last writer
    // and would skip touchAll().
    if (lastWriter == this)
        lastWriter = nullptr;
}

// The slot is the only handle on the solver's constraint, so both have to go together. An empty
// slot is fine.
void LayoutEngine::drop(std::optional<Constraint>& slot)
{
    if (slot) {
        (void)m_solver.removeConstraint(*slot);
        slot.reset();
    }
}

// Holds lhs equal to value, changing the constant in place when it can. The constraint is kept as
// lhs - value, which is why -value is passed: a width of 320 has the constant -320. Only the value
// is compared, so a slot has to get the same lhs each time; when the lhs would change, the slot
// must be dropped first. lhs is a callable so that the expression is built only when a constraint
// has to be made.
template<class Lhs> void LayoutEngine::setRequired(std::optional<Constraint>& slot, double& current, const Lhs& lhs, double value)
{
    if (slot) {
        if (!differs(current, value))
            return;
        if (m_solver.updateConstant(*slot, -value)) {
            current = value;
            return;
        }
        // The update in place failed, so the constraint is taken out and made afresh below.
        drop(slot);
    }
    Constraint c(lhs(), Relation::Equal, Expression(value));
    if (m_solver.addConstraint(c)) {
        slot = c;
        current = value;
    }
}

// Fixes a view to the frame it already has. The root sits at (0, 0), so the solver's coordinates
// are measured from the root, and other views are tied to their parent's variables.
void LayoutEngine::pinFrame(UIView& view, ItemState& st, bool isRoot)
{
    UIView* parent = isRoot ? nullptr : view.superviewPointer();
    // The x and y constraints name the old parent's variables, and setRequired() would not notice
    // that, so they have to go.
    if (st.pinned && st.parent != parent)
        unpinFrame(st);
    st.pinned = true;
    st.parent = parent;
    const auto& v = view.layoutVariables();
    CGRect f = alignmentFrame(view);
    if (isRoot) {
        setRequired(st.frame[0], st.frameValue[0], [&] { return Expression(v.x); }, 0);
        setRequired(st.frame[1], st.frameValue[1], [&] { return Expression(v.y); }, 0);
        if (view.translatesAutoresizingMaskIntoConstraints()) {
            setRequired(st.frame[2], st.frameValue[2], [&] { return Expression(v.width); }, f.size.width);
            setRequired(st.frame[3], st.frameValue[3], [&] { return Expression(v.height); }, f.size.height);
        } else {
            // The root sizes itself here, so its width and height are left to its constraints and
            // content.
            drop(st.frame[2]);
            drop(st.frame[3]);
        }
        return;
    }
    const auto& p = parent->layoutVariables();
    // Children are placed in the parent's bounds, whose origin moves when it scrolls: a child at x
    // 20 in bounds starting at 100 lies at -80 from the parent's edge.
    CGPoint origin = parent->bounds().origin;
    setRequired(st.frame[0], st.frameValue[0], [&] { return Expression(v.x) - Expression(p.x); }, f.origin.x - origin.x);
    setRequired(st.frame[1], st.frameValue[1], [&] { return Expression(v.y) - Expression(p.y); }, f.origin.y - origin.y);
    setRequired(st.frame[2], st.frameValue[2], [&] { return Expression(v.width); }, f.size.width);
    setRequired(st.frame[3], st.frameValue[3], [&] { return Expression(v.height); }, f.size.height);
}

void LayoutEngine::unpinFrame(ItemState& st)
{
    for (auto& slot : st.frame)
        drop(slot);
    st.pinned = false;
    st.parent = nullptr;
}

// Gives the solver the view's natural size as two inequalities per axis: size <= value at the
// hugging priority and size >= value at the compression resistance priority. For a width of 80 the
// stronger of the two decides whether the view stretches or shrinks first.
void LayoutEngine::syncIntrinsic(UIView& view, ItemState& st)
{
    CGSize size = view.intrinsicContentSize();
    const auto& v = view.layoutVariables();
    for (int axis = 0; axis < 2; ++axis) {
        double value = axis == 0 ? size.width : size.height;
        auto ax = axis == 0 ? UILayoutConstraintAxis::Horizontal : UILayoutConstraintAxis::Vertical;
        // A negative size means the view has none on this axis. -1 is stored so that
        // needsAnotherRound() compares like with like.
        if (value < 0) {
            drop(st.intrinsic[axis][0]);
            drop(st.intrinsic[axis][1]);
            st.intrinsicValue[axis] = -1;
            continue;
        }
        float priorities[2] = { view.contentHuggingPriorityForAxis(ax), view.contentCompressionResistancePriorityForAxis(ax) };
        Expression var = axis == 0 ? Expression(v.width) : Expression(v.height);
        for (int kind = 0; kind < 2; ++kind) {
            auto& slot = st.intrinsic[axis][kind];
            // A constraint's strength is set when it is made, so a new priority needs a new
            // constraint.
            if (slot && st.intrinsicPriority[axis][kind] != priorities[kind])
                drop(slot);
            if (slot && differs(st.intrinsicValue[axis], value)) {
                if (!m_solver.updateConstant(*slot, -value))
                    drop(slot);
            }
            // Reached for a first use, after a changed priority and after a failed update, so all
            // three are made in one place.
            if (!slot) {
                Constraint c(var, kind == 0 ? Relation::LessOrEqual : Relation::GreaterOrEqual, Expression(value),
                    layout::strength::fromPriority(priorities[kind]));
                if (m_solver.addConstraint(c))
                    slot = c;
                st.intrinsicPriority[axis][kind] = priorities[kind];
            }
        }
        // Stored after both kinds are done, because each of them compares against the old value.
        st.intrinsicValue[axis] = value;
    }
}

void LayoutEngine::clearIntrinsic(ItemState& st)
{
    for (auto& axis : st.intrinsic)
        for (auto& slot : axis)
            drop(slot);
    st.intrinsicValue[0] = st.intrinsicValue[1] = -1;
}

void LayoutEngine::syncSafeArea(UIView& view, ItemState& st)
{
    auto guide = view.m_safeAreaGuide;
    if (!guide) {
        clearSafeArea(st);
        return;
    }
    UIEdgeInsets in = view.safeAreaInsets();
    const auto& g = guide->layoutVariables();
    const auto& v = view.layoutVariables();
    // The guide is tied to its view by differences. Insets of 40 at the top and 20 at the bottom
    // put it 40 below the view's top and make it 60 shorter. These stored values are what
    // needsAnotherRound() checks.
    setRequired(st.safeArea[0], st.safeAreaValue[0], [&] { return Expression(g.x) - Expression(v.x); }, in.left);
    setRequired(st.safeArea[1], st.safeAreaValue[1], [&] { return Expression(g.y) - Expression(v.y); }, in.top);
    setRequired(st.safeArea[2], st.safeAreaValue[2], [&] { return Expression(g.width) - Expression(v.width); }, -in.left - in.right);
    setRequired(st.safeArea[3], st.safeAreaValue[3], [&] { return Expression(g.height) - Expression(v.height); }, -in.top - in.bottom);
}

void LayoutEngine::clearSafeArea(ItemState& st)
{
    for (auto& slot : st.safeArea)
        drop(slot);
}

// Tells whether a view that left the tree keeps its solver state for a quick return. One last seen
// in round 100 is kept up to round 164. The variables' id is compared as well as the address,
// since a new view may get the address of one that is gone.
bool LayoutEngine::keepsWhileAway(const UIView* key, const ItemState& st) const
{
    if (st.seen + kKeptRounds < m_generation)
        return false;
    auto view = st.view.lock();
    // Only while it waits outside any window: once in another tree it is
    // that tree's engine's to place.
    return view && view.get() == key && view->layoutVariables().x.id() == st.variablesId && !view->window();
}

void LayoutEngine::syncItems(const std::vector<UIView*>& views, std::unordered_set<const UIView*>& kept)
{
    for (UIView* view : views) {
        auto& st = m_items[view];
        // A new entry, or another view at a known address. The old solver constraints are dropped
        // before the state is overwritten, because its slots are the only way to reach them.
        if (st.variablesId != view->layoutVariables().x.id()) {
            unpinFrame(st);
            clearIntrinsic(st);
            clearSafeArea(st);
            st = ItemState {};
            st.variablesId = view->layoutVariables().x.id();
            // A view not owned by a shared_ptr gets an empty pointer here, so it is never kept
            // once it leaves the tree.
            st.view = view->weak_from_this().expired() ? std::weak_ptr<UIView> {} : view->weakFromThis<UIView>();
        }
        st.seen = m_generation;
        bool isRoot = view == &m_root;
        // A view placed by its frame needs no intrinsic size, as its width and height are fixed.
        // The root is pinned in either case, but when it takes part in constraints its content
        // size counts too.
        if (isRoot || view->translatesAutoresizingMaskIntoConstraints()) {
            pinFrame(*view, st, isRoot);
            clearIntrinsic(st);
            if (isRoot && !view->translatesAutoresizingMaskIntoConstraints())
                syncIntrinsic(*view, st);
        } else {
            unpinFrame(st);
            syncIntrinsic(*view, st);
        }
        syncSafeArea(*view, st);
    }
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it->second.seen != m_generation) {
            if (keepsWhileAway(it->first, it->second)) {
                // Passed on to syncConstraints(), which keeps the constraints lying wholly among
                // these views.
                kept.insert(it->first);
                ++it;
                continue;
            }
            unpinFrame(it->second);
            clearIntrinsic(it->second);
            clearSafeArea(it->second);
            // erase() returns the next entry, so the loop advances only in the other branches.
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
}

// Gives first = second * multiplier + constant, or first = constant when there is no second side.
// A right edge tied to another with constant -24 becomes x1 + w1 = x2 + w2 - 24. Yields nothing
// once the first item is gone.
std::optional<Constraint> LayoutEngine::build(const NSLayoutConstraint& c) const
{
    auto first = c.firstItem();
    if (!first)
        return std::nullopt;
    Expression lhs = attributeExpression(*first, c.firstAttribute());
    Expression rhs(c.constant());
    if (auto second = c.secondItem(); second && c.secondAttribute() != NSLayoutAttribute::NotAnAttribute)
        rhs = attributeExpression(*second, c.secondAttribute()) * c.multiplier() + Expression(c.constant());
    Relation rel = c.relation() == NSLayoutRelation::Equal ? Relation::Equal
        : c.relation() == NSLayoutRelation::LessThanOrEqual ? Relation::LessOrEqual
                                                             : Relation::GreaterOrEqual;
    return Constraint(lhs, rel, rhs, layout::strength::fromPriority(c.priority()));
}

// Builds the constraint and offers it to the solver, noting the revision even if it is refused, so
// that a refused one is not tried again until something changes.
bool LayoutEngine::addTracked(ConstraintState& st, const std::shared_ptr<NSLayoutConstraint>& c)
{
    st.revision = c->revision();
    st.priority = c->priority();
    st.constant = c->constant();
    auto built = build(*c);
    if (!built)
        return false;
    auto added = m_solver.addConstraint(*built);
    if (!added) {
        // Reported only when it first fails; later retries stay quiet.
        if (!st.broken)
            std::fprintf(stderr, "layout: leaving out %s (%s)\n", c->description().c_str(), added.error().message().c_str());
        st.broken = true;
        st.solverConstraint.reset();
        return false;
    }
    st.broken = false;
    st.solverConstraint = *built;
    // The constant the stored expression was built with; syncConstraints() needs it to work out
    // later changes.
    st.builtConstant = c->constant();
    return true;
}

bool LayoutEngine::keepsWhileAway(const NSLayoutConstraint& c, const std::unordered_set<const UIView*>& kept) const
{
    // Only constraints wholly inside departed views: one that reaches into
    // the tree would hold the tree to a view that is not in it.
    if (!c.isActive() || c.hasDeadItems() || !kept.contains(c.installedOn()))
        return false;
    for (auto item : { c.firstItem(), c.secondItem() })
        if (item && !kept.contains(item->layoutOwnerView()))
            return false;
    return true;
}

bool LayoutEngine::inTree(const UIView* view) const
{
    // Every view of the tree was synced in this round.
    auto it = m_items.find(view);
    return it != m_items.end() && it->second.seen == m_generation;
}

void LayoutEngine::syncConstraints(const std::vector<UIView*>& views, const std::unordered_set<const UIView*>& kept)
{
    // A constraint counts only if the views of both its items are in this round's tree; a missing
    // second item is allowed.
    auto usable = [&](const NSLayoutConstraint& c) {
        if (!c.isActive() || c.hasDeadItems())
            return false;
        for (auto item : { c.firstItem(), c.secondItem() })
            if (item && !inTree(item->layoutOwnerView()))
                return false;
        return true;
    };

    // The tree's usable constraints with their states, looked up once.
    // Removals first, so that retried constraints see the room they free.
    struct Live {
        const std::shared_ptr<NSLayoutConstraint>* constraint;
        ConstraintState* state;
    };
    std::vector<Live> live;
    live.reserve(m_constraints.size());
    for (UIView* v : views)
        for (const auto& c : v->constraints())
            if (usable(*c)) {
                auto& st = m_constraints[c.get()];
                st.seen = m_generation;
                live.push_back({ &c, &st });
            }
    bool removedAny = false;
    for (auto it = m_constraints.begin(); it != m_constraints.end();) {
        if (it->second.seen != m_generation) {
            // A constraint the solver had refused has no solverConstraint and is not kept: if its
            // view returns, it is tried as new.
            if (!kept.empty() && it->second.solverConstraint) {
                if (auto c = it->second.constraint.lock(); c && keepsWhileAway(*c, kept)) {
                    ++it;
                    continue;
                }
            }
            if (it->second.solverConstraint) {
                (void)m_solver.removeConstraint(*it->second.solverConstraint);
                // Taking a constraint out may make room for one refused earlier, so the broken
                // ones below get another try.
                removedAny = true;
            }
            it = m_constraints.erase(it);
        } else {
            ++it;
        }
    }

    for (const auto& [constraint, state] : live) {
        const auto& c = *constraint;
        auto& st = *state;
        // owner_before in both directions tests for the same owner without locking the weak
        // pointer. A new entry has an empty pointer and so fails the test.
        if (st.revision == c->revision() && !st.broken && !st.constraint.owner_before(c) && !c.owner_before(st.constraint))
            continue; // unchanged, the common case
        if (st.constraint.lock() != c) {
            // New (or new at the address of one that is gone).
            if (st.solverConstraint)
                (void)m_solver.removeConstraint(*st.solverConstraint);
            st = ConstraintState {};
            st.seen = m_generation;
            st.constraint = c;
            addTracked(st, c);
            continue;
        }
        // Trying again is pointless unless the constraint itself changed or something was removed
        // in this round.
        if (st.broken) {
            if (st.revision != c->revision() || removedAny)
                addTracked(st, c);
            continue;
        }
        if (st.revision == c->revision())
            continue;
        if (st.priority == c->priority() && st.solverConstraint) {
            // Only the constant moved: the expression (lhs - rhs) carries
            // minus the constant it was built with.
            double built = st.solverConstraint->expression().constant() + st.builtConstant;
            if (m_solver.updateConstant(*st.solverConstraint, built - c->constant())) {
                st.constant = c->constant();
                st.revision = c->revision();
                continue;
            }
        }
        // The priority changed or the update failed: the old constraint has to leave before its
        // replacement goes in, or both would pull at once.
        if (st.solverConstraint)
            (void)m_solver.removeConstraint(*st.solverConstraint);
        st.solverConstraint.reset();
        addTracked(st, c);
    }
}

// Writes solved frames to the layers and tells whether anything moved. Views placed by their own
// frame are passed over, as their frame was input to the solver.
bool LayoutEngine::apply(const std::vector<UIView*>& views)
{
    bool moved = false;
    for (UIView* view : views) {
        bool isRoot = view == &m_root;
        if (view->translatesAutoresizingMaskIntoConstraints())
            continue;
        const auto& v = view->layoutVariables();
        CGRect target;
        if (isRoot) {
            CGRect f = alignmentFrame(*view);
            // The root keeps its place and takes only its size from the solver, because its x and
            // y are fixed at 0 there.
            target = CGRect::make(f.origin.x, f.origin.y, v.width.value(), v.height.value());
        } else {
            UIView* parent = view->superviewPointer();
            const auto& p = parent->layoutVariables();
            CGPoint origin = parent->bounds().origin;
            // The reverse of pinFrame(): -80 from the parent's edge in bounds starting at 100 is x
            // 20 again.
            target = CGRect::make(v.x.value() - p.x.value() + origin.x, v.y.value() - p.y.value() + origin.y,
                v.width.value(), v.height.value());
        }
        // Sizes never go negative on screen; the solver's rounding noise
        // (327.00000000000006) goes on a grid fine enough for any pixel.
        auto snap = [](double v) { return std::round(v * 1048576.0) / 1048576.0; };
        target = CGRect::make(snap(target.origin.x), snap(target.origin.y), std::max(0.0, snap(target.size.width)),
            std::max(0.0, snap(target.size.height)));
        CGRect current = alignmentFrame(*view);
        // Layers are touched only on a real change, so a settled layout returns false.
        if (differs(current.origin.x, target.origin.x) || differs(current.origin.y, target.origin.y)
            || differs(current.size.width, target.size.width) || differs(current.size.height, target.size.height)) {
            auto layer = view->layer();
            layer->setPosition({ target.origin.x + layer->anchorPoint().x * target.size.width,
                target.origin.y + layer->anchorPoint().y * target.size.height });
            // The bounds origin is carried over, so a scrolled view keeps its offset.
            layer->setBounds(CGRect { layer->bounds().origin, target.size });
            moved = true;
        }
    }
    return moved;
}

// Compares what views report after apply() with what the solver was given. Text that was 20 high
// and wraps to 40 at its new width asks for another round. Intrinsic sizes matter only for views
// placed by constraints; safe areas are checked for each view with a guide.
bool LayoutEngine::needsAnotherRound(const std::vector<UIView*>& views)
{
    for (UIView* view : views) {
        auto it = m_items.find(view);
        if (it == m_items.end())
            continue;
        const auto& st = it->second;
        if (!view->translatesAutoresizingMaskIntoConstraints()) {
            CGSize size = view->intrinsicContentSize();
            if (differs(size.width, st.intrinsicValue[0]) || differs(size.height, st.intrinsicValue[1]))
                return true;
        }
        if (view->m_safeAreaGuide) {
            UIEdgeInsets in = view->safeAreaInsets();
            if (differs(in.left, st.safeAreaValue[0]) || differs(in.top, st.safeAreaValue[1])
                || differs(-in.left - in.right, st.safeAreaValue[2]) || differs(-in.top - in.bottom, st.safeAreaValue[3]))
                return true;
        }
    }
    return false;
}

// Brings the solver and the frames up to date and tells whether a view moved. The views are
// collected once as plain pointers, so the tree has to stay the same until this returns.
bool LayoutEngine::update()
{
    std::vector<UIView*> views;
    views.reserve(m_items.size());
    collect(m_root, views);
    // Another engine may have written to the same views' variables since, so this solver marks all
    // of its own as changed and writes them out again.
    if (lastWriter != this) {
        m_solver.touchAll();
        lastWriter = this;
    }
    bool moved = false;
    // Sizes that depend on width (wrapping text) and safe areas that depend
    // on position settle in a few rounds.
    for (int round = 0; round < 4; ++round) {
        // Comes first, since both sync steps mark what they meet with the new number.
        ++m_generation;
        std::unordered_set<const UIView*> kept;
        syncItems(views, kept);
        syncConstraints(views, kept);
        m_solver.updateVariables();
        moved = apply(views) || moved;
        if (!needsAnotherRound(views))
            break;
    }
    return moved;
}

// Lists the constraints the solver refused at the last attempt, leaving out those destroyed since.
std::vector<std::shared_ptr<NSLayoutConstraint>> LayoutEngine::unsatisfiable() const
{
    std::vector<std::shared_ptr<NSLayoutConstraint>> out;
    for (const auto& [ptr, st] : m_constraints)
        if (st.broken)
            if (auto c = st.constraint.lock())
                out.push_back(c);
    return out;
}

// Measures the size a view would take if its frame did not fix it. update() runs first, so the
// solver is current and the frames may already move. A view outside this engine's tree gets its
// present size back.
CGSize LayoutEngine::fittingSize(UIView& view, CGSize target)
{
    update();
    auto it = m_items.find(&view);
    if (it == m_items.end())
        return view.bounds().size;
    auto& st = it->second;
    // Let the view's own size go and pull it weakly towards the target.
    std::optional<Constraint> saved[2] = { st.frame[2], st.frame[3] };
    drop(st.frame[2]);
    drop(st.frame[3]);
    const auto& v = view.layoutVariables();
    double weak = layout::strength::fromPriority(UILayoutPriorityFittingSizeLevel);
    // Weak, so stronger constraints win: a target height of 0 asks for the smallest height the
    // content allows.
    Constraint pullW(Expression(v.width), Relation::Equal, Expression(target.width), weak);
    Constraint pullH(Expression(v.height), Relation::Equal, Expression(target.height), weak);
    (void)m_solver.addConstraint(pullW);
    (void)m_solver.addConstraint(pullH);
    m_solver.updateVariables();
    // Read before the pulls are removed, as the variables go back to the normal layout afterwards.
    CGSize result { std::max(0.0, v.width.value()), std::max(0.0, v.height.value()) };
    (void)m_solver.removeConstraint(pullW);
    (void)m_solver.removeConstraint(pullH);
    if (saved[0] || saved[1]) {
        double w = st.frameValue[2], h = st.frameValue[3];
        // The slots are empty by now, so setRequired() makes new constraints with the saved width
        // and height.
        st.frameValue[2] = st.frameValue[3] = -1;
        if (saved[0])
            setRequired(st.frame[2], st.frameValue[2], [&] { return Expression(v.width); }, w);
        if (saved[1])
            setRequired(st.frame[3], st.frameValue[3], [&] { return Expression(v.height); }, h);
    }
    // Solved once more, so that the variables hold the tree's own layout again and not the
    // measuring one.
    m_solver.updateVariables();
    return result;
}
