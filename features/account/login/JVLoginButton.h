#pragma once
// JVLoginButton: the main action button of the login screens: a bold white
// title in the theme's primary colour, grey (0xDEDEE0) while disabled, and
// a spinner beside the title while its request runs. It starts disabled;
// its screen enables it when the input is complete.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIButton.h"

class UIActivityIndicatorView;
class UILabel;

class JVLoginButton : public UIButton {
    JV_CLASS(JVLoginButton, UIButton)
public:
    JVLoginButton();

    std::string title() const;
    void setTitle(const std::string& title);
    void setEnabled(bool enabled) override;
    void startLoading();
    void stopLoading();
    bool isLoading() const { return m_loading; }

    void layoutSubviews() override;
    std::string visibleText() const override;

private:
    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UIActivityIndicatorView> m_loadingView;
    bool m_loading { false };
};
