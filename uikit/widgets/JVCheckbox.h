#pragma once
// JVCheckbox: a small round selection mark for list rows: a grey ring when
// not selected, the tick picture in the tint colour when selected. Its
// owner sets the state; taps do not change it.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIControl.h"

class UIImageView;

class JVCheckbox : public UIControl {
    JV_CLASS(JVCheckbox, UIControl)
public:
    // Any constructor gives a side of JV_ScreenAdaptionLength(22), not selected.
    JVCheckbox();
    explicit JVCheckbox(const CGRect& frame);
    static std::shared_ptr<JVCheckbox> checkbox() { return std::make_shared<JVCheckbox>(); }

    void setSelected(bool selected) override;
    void setTintColor(UIColorPtr color);

    std::shared_ptr<UIView> roundView() const { return m_roundView; }
    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }

private:
    void buildSubviews();

    std::shared_ptr<UIView> m_roundView;
    std::shared_ptr<UIImageView> m_imageView;
};
