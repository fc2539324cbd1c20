#pragma once
// JVFaqWebViewController: the pairing FAQ page, opened for the link mode
// whose failure it explains. Back from the FAQ of the QR-code mode goes
// straight to the add-device page when that is in the stack (the camera
// step under it would only show the same code again); every other back is
// the web page's own.
//
// Thread rule: main queue.

#include "features/pairing/model/JVPairingModels.h"
#include "uikit/web/JXWebViewController.h"

class JVFaqWebViewController : public JXWebViewController {
    JV_CLASS(JVFaqWebViewController, JXWebViewController)
public:
    using JXWebViewController::JXWebViewController;

    void setLinkMode(int mode) { m_linkMode = mode; }
    int linkMode() const { return m_linkMode; }
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;

private:
    int m_linkMode { JVLinkModeDefault };
};
