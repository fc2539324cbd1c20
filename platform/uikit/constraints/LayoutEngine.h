#pragma once
// The constraint engine of one view tree: keeps a solver in step with the
// tree's constraints, views and guides, and writes the solution back into
// the frames of views that constraints place.
//
// It is incremental: each pass compares the tree with what the solver
// holds and adds, removes or re-weights only what changed; moving a frame
// or a constant becomes a constant update in the solver.
//
// Every view of the tree has variables. Views that translate their frame
// into constraints (the default) are pinned to their frames; the others
// get their intrinsic size as hugging (≤) and compression-resistance (≥)
// constraints at their priorities. A view's safe-area guide is pinned
// inside it by its safe-area insets.
//
// A subtree that leaves the tree for a while (a table's cell waiting in
// its reuse pool) keeps its pins and inner constraints in the solver, so
// joining again costs constant updates rather than a rebuild. Views share
// their variables with every engine they have been in, so an engine writes
// all its variables again after another one has solved.
//
// Thread-safety: main thread only, like the views.

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/layout/Solver.h"

class LayoutItem;
class NSLayoutConstraint;
class UIView;

class LayoutEngine {
public:
    explicit LayoutEngine(UIView& root);
    ~LayoutEngine();

    // Syncs with the tree and applies the solution; true when a frame moved.
    bool update();
    // Constraints the last update had to leave out.
    std::vector<std::shared_ptr<NSLayoutConstraint>> unsatisfiable() const;
    // The size `view` takes when its own frame size is let go and pulled
    // weakly towards `target` (0 for the smallest fitting size).
    CGSize fittingSize(UIView& view, CGSize target);

    std::size_t solverConstraintCount() const { return m_solver.constraintCount(); }

private:
    struct ItemState {
        // Tells a view apart from a new one at a recycled address.
        const void* variablesId { nullptr };
        std::weak_ptr<UIView> view;
        UIView* parent { nullptr };
        bool pinned { false };
        std::array<std::optional<layout::Constraint>, 4> frame;
        std::array<double, 4> frameValue {};
        // [axis][hug, compress]
        std::optional<layout::Constraint> intrinsic[2][2];
        double intrinsicValue[2] { -1, -1 };
        float intrinsicPriority[2][2] {};
        std::array<std::optional<layout::Constraint>, 4> safeArea;
        std::array<double, 4> safeAreaValue {};
        std::uint64_t seen { 0 };
    };
    struct ConstraintState {
        std::weak_ptr<NSLayoutConstraint> constraint;
        std::optional<layout::Constraint> solverConstraint;
        std::uint64_t revision { 0 };
        float priority { 0 };
        double constant { 0 };
        double builtConstant { 0 };
        bool broken { false };
        std::uint64_t seen { 0 };
    };

    void syncItems(const std::vector<UIView*>& views, std::unordered_set<const UIView*>& kept);
    bool keepsWhileAway(const UIView* key, const ItemState& state) const;
    // After syncItems: whether the view is in the tree this round.
    bool inTree(const UIView* view) const;
    void syncConstraints(const std::vector<UIView*>& views, const std::unordered_set<const UIView*>& kept);
    bool keepsWhileAway(const NSLayoutConstraint& c, const std::unordered_set<const UIView*>& kept) const;
    bool apply(const std::vector<UIView*>& views);
    bool needsAnotherRound(const std::vector<UIView*>& views);
    void pinFrame(UIView& view, ItemState& state, bool isRoot);
    void unpinFrame(ItemState& state);
    void syncIntrinsic(UIView& view, ItemState& state);
    void clearIntrinsic(ItemState& state);
    void syncSafeArea(UIView& view, ItemState& state);
    void clearSafeArea(ItemState& state);
    // `lhs` makes the expression, asked only when the solver needs it.
    template<class Lhs> void setRequired(std::optional<layout::Constraint>& slot, double& current, const Lhs& lhs, double value);
    void drop(std::optional<layout::Constraint>& slot);
    std::optional<layout::Constraint> build(const NSLayoutConstraint& c) const;
    bool addTracked(ConstraintState& state, const std::shared_ptr<NSLayoutConstraint>& c);

    UIView& m_root;
    layout::Solver m_solver;
    std::unordered_map<const UIView*, ItemState> m_items;
    std::unordered_map<const NSLayoutConstraint*, ConstraintState> m_constraints;
    std::uint64_t m_generation { 0 };
};
