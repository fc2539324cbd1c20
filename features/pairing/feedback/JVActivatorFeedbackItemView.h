#pragma once
// JVActivatorFeedbackItemView: one reason in the pairing feedback dialog, a
// check circle and its text; the circle's selected state is the reason's.
// The dialog flips it on a tap.
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVActivatorFeedbackItemView : public UIView {
    JV_CLASS(JVActivatorFeedbackItemView, UIView)
public:
    static constexpr const char* kNormalCircle = "Activator.bundle/jv_activator_normal_circle";
    static constexpr const char* kSelectedCircle = "Activator.bundle/jv_activator_select_circle";

    static std::shared_ptr<JVActivatorFeedbackItemView> make();
    const std::string& content() const { return m_content; }
    void setContent(std::string content);
    bool isSelected() const { return m_iconView->isSelected(); }
    void setSelected(bool selected) { m_iconView->setSelected(selected); }
    std::shared_ptr<UIButton> iconView() const { return m_iconView; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    // The height the text needs at this width.
    double heightForWidth(double width) const;
    void layoutSubviews() override;

private:
    void build();
    std::string m_content;
    std::shared_ptr<UIButton> m_iconView;
    std::shared_ptr<UILabel> m_titleLabel;
};
