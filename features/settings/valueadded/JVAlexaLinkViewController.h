#pragma once
// JVAlexaLinkViewController: linking the account with Amazon Alexa. It asks
// the cloud whether a link exists and shows not linked (0), linked (1) or
// failed (2). Start asks the cloud for Amazon's two sign-in addresses and
// opens the Alexa app's (when the phone has the app) or the web page's,
// carrying a fresh "state" (JVAlexaLinkState); the universal link back
// ("jv_alexa_binding") hands the code to bindCode: only when that state
// comes back for the signed-in account. "How to link" opens the Alexa
// item's help page in the web container.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAlexaLinkService;
class UIButton;
class UILabel;
class UIView;

inline constexpr const char* JV_EVENT_ALEXA_GOTO_LINK = "ee9948b5bb7465ef037b413f94756b1d";
inline constexpr const char* JV_EVENT_ALEXA_BIND_RETRY = "23a568c59376fe457ea928fb0b574ef2";
inline constexpr const char* JV_EVENT_ALEXA_LINK_WITH_ALEXA_APP = "543e371fa3b0acec628c61221ca05b42";
inline constexpr const char* JV_EVENT_ALEXA_BIND_SUCCESS = "06557251d53f38393bcc864527837ce6";
inline constexpr const char* JV_EVENT_ALEXA_BIND_FAIL = "21c9ac60457fc9dc995031b91a37e898";

class JVAlexaLinkViewController : public JXBaseViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVAlexaLinkViewController, JXBaseViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    // The loading state, before the cloud answered.
    static constexpr long kLoading = -1;

    void setTipURL(const std::string& url) { m_tipURL = url; }
    const std::string& tipURL() const { return m_tipURL; }
    long currentType() const { return m_currentType; }
    const std::string& skillName() const { return m_skillName; }

    void viewDidLoad() override;
    // The bar's "Relink" (shown once a link exists) starts a new link.
    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;

    void bindAlexaLinkType(long type);
    void bindCode(const std::string& code);
    void reloadSuccessLabel();
    void startButtonPressed();
    void retryPressed();
    void howToLinkPressed();
    void backButtonPressed();

    std::shared_ptr<UILabel> removeLinkTipLabel() const { return m_removeLinkTipLabel; }

private:
    void initView();
    void reloadUIView();
    void hideAll();

    std::string m_tipURL;
    long m_currentType { kLoading };
    std::string m_skillName;
    std::shared_ptr<JVAlexaLinkService> m_service;
    std::vector<std::shared_ptr<UIView>> m_notLinked, m_linked, m_failed;
    std::shared_ptr<UILabel> m_howToLinkLabel, m_removeLinkTipLabel;
};
