#pragma once
// The row under the home switcher's list that opens home management.
//
// Thread-safety: main thread.

#include <memory>

#include "platform/uikit/view/UIView.h"

class UIImageView;
class UILabel;

class JVHomeManageFooter : public UIView {
    JV_CLASS(JVHomeManageFooter, UIView)
public:
    explicit JVHomeManageFooter(CGRect frame = {});
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_leftImageView;
    std::shared_ptr<UILabel> m_contentLabel;
    std::shared_ptr<UIView> m_line;
};
