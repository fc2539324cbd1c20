#pragma once
// JVAlexaGuidanceView: the full-screen pop-up that tells a user their
// devices work with Alexa and leads to the linking screen. The cloud
// decides when it is due (the value-added service's tip rule); the pop-up
// dims everything behind it and takes every touch until one of its two
// buttons is pressed: close fades it out, set-up fades it out and pushes
// JVAlexaLinkViewController on the top screen's navigation controller,
// opened with the guidance help page (guidanceHelpURL()).
//
//   JVAlexaGuidanceView::show();
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIButton;

class JVAlexaGuidanceView : public UIView {
    JV_CLASS(JVAlexaGuidanceView, UIView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    // The whole screen's pop-up, not yet shown.
    static std::shared_ptr<JVAlexaGuidanceView> make();
    // A new pop-up over the main window, faded in; null without a window.
    static std::shared_ptr<JVAlexaGuidanceView> show();
    // The help page of the set-up: the brand's support address
    // (custom.json "app_support_address", an https address, else the
    // maker's) + "/triple/echo", with the brand's app key and the language.
    static std::string guidanceHelpURL();

    void actionButtonPressed();
    void closeButtonPressed();

    std::shared_ptr<UIView> contentPanel() const { return m_contentPanel; }
    std::shared_ptr<UIButton> closeButton() const { return m_closeButton; }

private:
    void initView();
    void fadeOut(std::function<void()> then);

    std::shared_ptr<UIView> m_contentPanel;
    std::shared_ptr<UIButton> m_closeButton;
};
