#pragma once
// JVQRPrepareHelpController: the help text of the camera QR-code step.
// When it goes, the step it came from brightens the screen again and
// follows the app's comings and goings again, so the code stays readable.
//
// Thread rule: main queue.

#include <memory>

#include "features/pairing/flow/JVPairingQRStepViews.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVQRPrepareHelpController : public JXBaseViewController {
    JV_CLASS(JVQRPrepareHelpController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setCodePrepareView(std::weak_ptr<JVAActivatorQRCodePrepareView> view) { m_codePrepareView = std::move(view); }
    std::shared_ptr<JVAActivatorQRCodePrepareView> codePrepareView() const { return m_codePrepareView.lock(); }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    std::weak_ptr<JVAActivatorQRCodePrepareView> m_codePrepareView;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_tip;
};
