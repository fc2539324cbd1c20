#pragma once
// UIStackView: lines its arranged subviews up along an axis with
// constraints it makes itself (so they take part in the rest of the
// layout): distribution along the axis, alignment across it, spacing
// between. Hidden arranged views drop out of the line.
//
//   auto row = std::make_shared<UIStackView>(std::vector<std::shared_ptr<UIView>> { a, b, c });
//   row->setAxis(UILayoutConstraintAxis::Horizontal);
//   row->setDistribution(UIStackViewDistribution::FillEqually);
//   row->setSpacing(8);
//
// EqualCentering is treated as EqualSpacing; baseline alignments as
// centre alignment.

#include <vector>

#include "platform/uikit/view/UIView.h"

enum class UIStackViewDistribution { Fill, FillEqually, FillProportionally, EqualSpacing, EqualCentering };
enum class UIStackViewAlignment { Fill, Leading, FirstBaseline, Center, Trailing, LastBaseline };
inline constexpr UIStackViewAlignment UIStackViewAlignmentTop = UIStackViewAlignment::Leading;
inline constexpr UIStackViewAlignment UIStackViewAlignmentBottom = UIStackViewAlignment::Trailing;

class UIStackView : public UIView {
    JV_CLASS(UIStackView, UIView)
public:
    UIStackView();
    explicit UIStackView(std::vector<std::shared_ptr<UIView>> arranged);

    const std::vector<std::shared_ptr<UIView>>& arrangedSubviews() const { return m_arranged; }
    void addArrangedSubview(const std::shared_ptr<UIView>& view);
    void insertArrangedSubview(const std::shared_ptr<UIView>& view, std::size_t index);
    // Stops arranging it; it stays a subview, as on the platform.
    void removeArrangedSubview(const UIView* view);

    UILayoutConstraintAxis axis() const { return m_axis; }
    void setAxis(UILayoutConstraintAxis axis) { m_axis = axis; invalidate(); }
    UIStackViewDistribution distribution() const { return m_distribution; }
    void setDistribution(UIStackViewDistribution d) { m_distribution = d; invalidate(); }
    UIStackViewAlignment alignment() const { return m_alignment; }
    void setAlignment(UIStackViewAlignment a) { m_alignment = a; invalidate(); }
    double spacing() const { return m_spacing; }
    void setSpacing(double s) { m_spacing = s; invalidate(); }

    void layoutSubviews() override;
    void willRemoveSubview(UIView* subview) override;

private:
    void invalidate();
    void rebuild();
    std::vector<const UIView*> visibleArranged() const;

    std::vector<std::shared_ptr<UIView>> m_arranged;
    std::vector<std::shared_ptr<NSLayoutConstraint>> m_generated;
    std::vector<std::shared_ptr<UILayoutGuide>> m_spacers;
    std::vector<const UIView*> m_builtFor;
    UILayoutConstraintAxis m_axis { UILayoutConstraintAxis::Horizontal };
    UIStackViewDistribution m_distribution { UIStackViewDistribution::Fill };
    UIStackViewAlignment m_alignment { UIStackViewAlignment::Fill };
    double m_spacing { 0 };
    bool m_dirty { true };
};
