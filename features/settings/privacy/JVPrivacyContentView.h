#pragma once
// JVPrivacyContentView: the body of the privacy consent alert: the consent
// text and the link to the privacy policy ("privacy_info"), which opens
// the policy page while the alert stays.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVLabel;
class UIButton;

class JVPrivacyContentView : public UIView {
    JV_CLASS(JVPrivacyContentView, UIView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void layoutWithAlertWidth(double width);
    void gotoPrivacyWebView();

    std::shared_ptr<JVLabel> label();
    std::shared_ptr<UIButton> button();
    double alertWidth() const { return m_alertWidth; }

private:
    double m_alertWidth { 0 };
    std::shared_ptr<JVLabel> m_label;
    std::shared_ptr<UIButton> m_button;
};
