#pragma once
// JVLocationAlertTools: the location-permission alert: a JVAlertView whose
// content is a picture card of the settings row the user must change
// (location icon and name on the left, the value to choose and an arrow on
// the right). Callers give the title, buttons and what they do; a tap
// outside does not close it. One tools object shows one alert at a time.
//
//   auto tools = JVLocationAlertTools::showAlertView(jv_localized("need_location"), { jv_localized("go_settings") },
//       jv_localized("jv_cancel"), [](auto&, long index) { ... });
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "uikit/core/alert/JVAlertView.h"

class UIImageView;
class UILabel;

class JVLocationAlertTools {
public:
    static std::shared_ptr<JVLocationAlertTools> showAlertView(std::string title, std::vector<std::string> buttonTitles,
        std::string cancelButtonTitle, JVAlertView::ActionHandler actionHandler);
    // Shows unless this object's alert is showing now.
    void showAlertView_buttonTitles_cancelButtonTitle_actionHandler(std::string title, std::vector<std::string> buttonTitles,
        std::string cancelButtonTitle, JVAlertView::ActionHandler actionHandler);

    std::shared_ptr<JVAlertView> alertView() const { return m_alertView; }
    std::shared_ptr<UIView> innerView();
    std::shared_ptr<UILabel> leftLabel() const { return m_leftLabel; }
    std::shared_ptr<UILabel> rightLabel() const { return m_rightLabel; }

private:
    std::shared_ptr<JVAlertView> m_alertView;
    std::shared_ptr<UIView> m_innerView;
    std::shared_ptr<UIImageView> m_bgView;
    std::shared_ptr<UIImageView> m_iconView;
    std::shared_ptr<UIImageView> m_arrowView;
    std::shared_ptr<UILabel> m_leftLabel;
    std::shared_ptr<UILabel> m_rightLabel;
};
