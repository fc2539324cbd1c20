#pragma once
// JVMessageTableHeader: the head of a message list: the category in large
// bold letters and, on the right, the button that starts edit mode. A tap
// on the button calls the tap callback; the list hides the button while it
// edits.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVMessageTableHeader : public UIView {
    JV_CLASS(JVMessageTableHeader, UIView)
public:
    static constexpr double kHeight = 57;

    JVMessageTableHeader();
    explicit JVMessageTableHeader(const CGRect& frame);
    ~JVMessageTableHeader() override;

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    bool isHiddenBtn() const { return m_hiddenBtn; }
    void setHiddenBtn(bool hidden);
    void setTapCallback(std::function<void()> block) { m_tapCallback = std::move(block); }

    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UIButton>& rightBtn() const { return m_rightBtn; }

    void layoutSubviews() override;

private:
    bool m_hiddenBtn { false };
    std::string m_title;
    std::function<void()> m_tapCallback;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIButton> m_rightBtn;
};
