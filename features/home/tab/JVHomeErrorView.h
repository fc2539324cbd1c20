#pragma once
// The full-screen placeholder shown when the home list failed to load: a
// picture and "reload", centred; a tap on them asks the owner to try again.
//
// Thread-safety: main thread.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVHomeErrorView : public UIView {
    JV_CLASS(JVHomeErrorView, UIView)
public:
    explicit JVHomeErrorView(const CGRect& frame = CGRect::zero());
    // Call once owned: the tap holds the view weakly.
    void wire();
    void setRefreshBlock(std::function<void()> block) { m_refreshBlock = std::move(block); }
    void reloadData();
    std::shared_ptr<UIView> continerView() const { return m_continerView; }
    void layoutSubviews() override;

private:
    std::function<void()> m_refreshBlock;
    std::shared_ptr<UIImageView> m_errorImageView;
    std::shared_ptr<UILabel> m_errorLabel;
    std::shared_ptr<UIView> m_continerView;
};
