#pragma once
// JVActivatorFeedbackQItemView: one row of the failure page's box, a likely
// cause behind its number picture (left-aligned beside it), or a device's
// own explanation without one (centred across the row).
//
// Thread rule: main queue.

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVActivatorFeedbackQItemView : public UIView {
    JV_CLASS(JVActivatorFeedbackQItemView, UIView)
public:
    // "Activator.bundle/jv_activator_num_%d" for row 1, 2, 3.
    static std::string numberImageName(int row);

    static std::shared_ptr<JVActivatorFeedbackQItemView> make();
    void updateContent(const std::string& text, const std::optional<std::string>& imageName);
    std::shared_ptr<UIButton> iconView() const { return m_iconView; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    // The height the text needs at this row width.
    double heightForWidth(double width) const;
    void layoutSubviews() override;

private:
    void build();
    double textLeft() const;
    std::shared_ptr<UIButton> m_iconView;
    std::shared_ptr<UILabel> m_titleLabel;
};
