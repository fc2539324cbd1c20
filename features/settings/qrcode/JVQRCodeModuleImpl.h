#pragma once
// JVQRCodeModuleImpl: the QR scanner module of the brand's module list.
// It serves JVQRCodeProtocol and the route "scan" (signed-in users only;
// the host compared exactly). A panel that opens "scan" with
// "extra_source_from" = "2" gets the text back as its "scanResult" event
// ({"result", "source"}) and no route opens.
//
// Thread-safety: main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/settings/qrcode/JVQRCodeViewController.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVQRCodeModuleImpl : public NSObject, public JVModuleRouteRegisterProtocol, public JVModuleServiceRegisterProtocol,
                           public JVQRCodeDelegate {
    JV_CLASS(JVQRCodeModuleImpl, NSObject)
public:
    static constexpr const char* kRoute = "scan";
    static constexpr const char* kPanelSource = "2";

    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    bool handleScan(const Value& params);
    void qrCodeViewControllerHandleQRCodeUrl(JVQRCodeViewController& scanner, const std::string& text) override;

    const std::string& source() const { return m_source; }
    // Pushes onto the top screen's navigation controller.
    static void pushScanner(const std::shared_ptr<JVQRCodeViewController>& scanner);

private:
    std::string m_source;
};
