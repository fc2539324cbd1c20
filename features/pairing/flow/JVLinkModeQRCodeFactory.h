#pragma once
// The QR mode (link mode 4), for cameras: the Wi-Fi step (4) and a token as
// in EZ, then the introduction (11) and the QR code (10) the camera reads
// off the screen, then the kit polls for the device (2) and the result
// step (3) lists it. A Wi-Fi name or password past 20 characters is warned
// of first (some cameras cannot read so long a code), and the run goes on
// after the warning.
//
// Thread rule: main queue.

#include "features/pairing/flow/JVLinkModeWiFiFactory.h"
#include "features/pairing/flow/JVPairingQRStepViews.h"

class JVLinkModeQRCodeFactory : public JVLinkModeWiFiFactory {
    JV_CLASS(JVLinkModeQRCodeFactory, JVLinkModeWiFiFactory)
public:
    static constexpr std::size_t kLongText = 20;
    int linkMode() const override { return JVLinkModeQRCode; }
    void activatorWifiNextAction(const std::string& ssid, const std::string& password) override;
    std::shared_ptr<JVAActivatorQRCodePrepareView> codeView() const { return m_codeView; }

protected:
    void tokenArrived() override;

private:
    void showCode();
    std::shared_ptr<JVAActivatorQRCodePrepareView> m_codeView;
};
