#pragma once
// The top bar's left item: the current home's name with a down arrow (the
// whole item answers a tap) or, as type 0, the user's round avatar (only
// the avatar answers). Other types are kept and change nothing.
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class UITapGestureRecognizer;

class JVSHDefaultTopNaviBarLeftItemView : public UIView {
    JV_CLASS(JVSHDefaultTopNaviBarLeftItemView, UIView)
public:
    enum Type : unsigned { kAvatar = 0, kHomeName = 1 };

    JVSHDefaultTopNaviBarLeftItemView();
    void wire();

    unsigned leftViewType() const { return m_leftViewType; }
    void setLeftViewType(unsigned type);
    void updateImageUrl(const std::string& url);
    // Nil or empty keeps the title shown.
    void updateTitle(const std::string& title);
    void setButtonDidClicked(std::function<void()> block) { m_buttonDidClicked = std::move(block); }
    void tap();

    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIImageView> iconImageView() const { return m_iconImageView; }
    std::shared_ptr<UIImageView> arrawImageView() const { return m_arrawImageView; }

    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;

private:
    std::function<void()> m_buttonDidClicked;
    unsigned m_leftViewType { kHomeName };
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_iconImageView, m_arrawImageView;
    std::shared_ptr<UITapGestureRecognizer> m_ges;
};
