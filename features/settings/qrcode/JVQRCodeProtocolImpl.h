#pragma once
// JVQRCodeProtocolImpl: the scanner service (JVQRCodeProtocol). A call
// with a block keeps the block (until the next call with one) and hands
// it the raw text of that scan; a call without one scans with the app's
// own handling.
//
// Thread-safety: main thread.

#include <functional>
#include <string>

#include "features/settings/qrcode/JVQRCodeViewController.h"
#include "modulekit/services/JVQRCodeProtocol.h"
#include "platform/foundation/NSObject.h"

class JVQRCodeProtocolImpl : public NSObject, public JVQRCodeProtocol, public JVQRCodeDelegate {
    JV_CLASS(JVQRCodeProtocolImpl, NSObject)
public:
    void gotoQRCodeViewController(std::function<void(const std::string& text)> completion) override;
    void qrCodeViewControllerHandleQRCodeUrl(JVQRCodeViewController& scanner, const std::string& text) override;

private:
    std::function<void(const std::string&)> m_qrCodeCompleteHandler;
};
