#pragma once
// The quick control of an enum data point: one 55-point row per option of
// the schema's range, the device's value marked; a tap marks a row and
// reports its option.
//
//   auto view = std::make_shared<JVQuickOpEnumView>(device, schema);
//   view->build();
//
// Thread-safety: main thread.

#include <memory>
#include <string>
#include <vector>

#include "features/home/actions/JVQuickOpContentView.h"

class UIButton;
class UILabel;

class JVQuickOpEnumItemView : public UIView {
    JV_CLASS(JVQuickOpEnumItemView, UIView)
public:
    JVQuickOpEnumItemView(CGRect frame, const std::string& title);
    void setChecked(bool checked);
    bool isChecked() const;
    void clickAnimation() { }
    void layoutSubviews() override;

    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIButton> m_checkedButton;
};

class JVQuickOpEnumView : public JVQuickOpContentView {
    JV_CLASS(JVQuickOpEnumView, JVQuickOpContentView)
public:
    static constexpr double kRowHeight = 55;
    using JVQuickOpContentView::JVQuickOpContentView;

    // Builds the rows (after construction: the rows hold the view weakly).
    void build();
    void checkAtIndex(std::size_t index);
    const std::vector<std::shared_ptr<JVQuickOpEnumItemView>>& subItemViews() const { return m_subItemViews; }
    std::shared_ptr<JVQuickOpEnumItemView> checkedView() const { return m_checkedView; }

private:
    std::vector<std::shared_ptr<JVQuickOpEnumItemView>> m_subItemViews;
    std::shared_ptr<JVQuickOpEnumItemView> m_checkedView;
};
