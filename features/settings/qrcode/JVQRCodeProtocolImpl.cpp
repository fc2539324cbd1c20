/*
 * Pushes a scanner through the module's pushScanner() and, when the caller gave a block, becomes
 * its delegate so that the scanned text reaches that block.
 */
#include "features/settings/qrcode/JVQRCodeProtocolImpl.h"

#include "features/settings/qrcode/JVQRCodeModuleImpl.h"

JV_REGISTER_CLASS(JVQRCodeProtocolImpl);

void JVQRCodeProtocolImpl::gotoQRCodeViewController(std::function<void(const std::string& text)> completion)
{
    auto scanner = std::make_shared<JVQRCodeViewController>();
    // Without a block no delegate is set, so an older stored block is not called for this scan.
    if (completion) {
        m_qrCodeCompleteHandler = std::move(completion);
        scanner->setDelegate(std::dynamic_pointer_cast<JVQRCodeDelegate>(sharedFromThis<JVQRCodeProtocolImpl>()));
    }
    JVQRCodeModuleImpl::pushScanner(scanner);
}

void JVQRCodeProtocolImpl::qrCodeViewControllerHandleQRCodeUrl(JVQRCodeViewController&, const std::string& text)
{
    if (m_qrCodeCompleteHandler)
        m_qrCodeCompleteHandler(text);
}
