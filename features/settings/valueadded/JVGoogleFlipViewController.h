#pragma once
// JVGoogleFlipViewController: the app-flip consent page ("jv_google_binding").
// The Google app opened our link; the signed-in user agrees (the cloud
// issues an authorisation code, which goes back to the link's redirect
// address with the link's "state"), refuses, or backs out (an error goes
// back). The route checks the link (JVGoogleFlipLink) before the page
// opens. Without a link the page only says the account is linked and
// closes on its button. Every action closes the page but a failed code
// request, which shows the error and stays.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "features/settings/valueadded/JVGoogleFlipLink.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAlexaLinkService;
class UIButton;
class UILabel;
class UIView;

class JVGoogleFlipViewController : public JXBaseViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVGoogleFlipViewController, JXBaseViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    // The route's check: an accepted link (or none at all) opens the page.
    static JVGoogleFlipLink::Verdict checkLink(const std::string& webUrl);
    // Yes for no link at all, else only for the brand's own client id with
    // a redirect the answer may go to (checkLink).
    static bool canHandleClientIdWightURL(const std::string& webUrl);

    void setWebURL(const std::string& webUrl);
    const std::optional<JVGoogleFlipLink>& link() const { return m_link; }
    // true: the linked layout; false: the consent layout.
    void setUpViewWithBinded(bool binded);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;

    std::shared_ptr<UILabel> startContentLabel() const { return m_startContentLabel; }
    void startButtonPressed();
    void cancelButtonPressed();
    void backPressed();

private:
    void initView();
    // The page's views, one step each, in the order they are built.
    void constructStartAppIcon();
    void constructStartAppNameLabel();
    void constructTitleLabell();
    void constructSepLine();
    void constructStartTipLabel();
    void constructStartContentLabel();
    void constructStartActionButton();
    void constructStartCancelButton();
    void constructStartCancelLabel();
    void constructSuccessImage();
    void constructSuccessTitleLabel();
    void constructSuccessTipLabel();
    void constructSuccessContentLabel();
    void constructSuccessCancelLabel();
    void constructSuccessBackButton();
    void answer(const std::string& address);
    std::shared_ptr<UILabel> label(const std::string& text, double size, bool bold, std::uint32_t colour, bool centred);
    std::shared_ptr<UIButton> button(const std::string& title, UIColorPtr titleColour, UIColorPtr background, const std::string& id);

    std::optional<JVGoogleFlipLink> m_link;
    std::shared_ptr<JVAlexaLinkService> m_service;
    bool m_binded { false };
    bool m_answered { false };
    std::shared_ptr<UIView> m_consent, m_linked;
    std::shared_ptr<UIView> m_startAppIcon, m_startSepLine, m_successImage;
    std::shared_ptr<UILabel> m_startAppNameLabel, m_titleLabel, m_startTipLabel, m_startContentLabel, m_startCancelLabel;
    std::shared_ptr<UILabel> m_successTitleLabel, m_successTipLabel, m_successContentLabel, m_successCancelLabel;
    std::shared_ptr<UIButton> m_startActionButton, m_startCancelButton, m_successBackButton;
};
