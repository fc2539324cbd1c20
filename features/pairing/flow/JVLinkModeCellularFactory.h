#pragma once
// The cellular flows: nothing is paired over the air; the user binds a
// device to the current home by the code on its label, typed or scanned,
// on the code step (9), and the bound device shows on the result step (3).
//   - GPRS (6) starts at a prepare step; a scanned code is the "uuid"
//     parameter of the label's URL; the bind ("jarvo.m.device.user.bind")
//     sends the code as token and device id.
//   - NB-IoT (5) starts at the code step; a scanned text goes to the
//     cloud's code parse, whose "device_net_conn_bind_nb" action gives the
//     code; the bind is "jarvo.m.nb.device.user.bind", then the device is
//     read into the cache.
// A failed bind or read is shown once and the flow stays on the code step
// with the code, for another try; a refused parse of code 1511 is silent.
//
// Thread rule: main queue.

#include <memory>

#include "features/pairing/flow/JVActivatorVC.h"
#include "features/pairing/flow/JVPairingCodeStepView.h"
#include "sdk/activator/JVAddDeviceService.h"

class JVLinkModeCellularFactory : public JVLinkModeFactory {
    JV_CLASS(JVLinkModeCellularFactory, JVLinkModeFactory)
public:
    void start() override;
    std::shared_ptr<JVAActivatorQRScanView> codeView() const { return m_codeView; }
    std::shared_ptr<JVAActivatorAddDeviceResultView> successView() const { return resultStep(); }
    // The NB code in the cloud's parse answer of a scanned text: only its
    // "device_net_conn_bind_nb" action's text id; none otherwise.
    static std::optional<std::string> nbCodeFromParseAnswer(const Value& answer);

protected:
    void gotoCodeStep();

private:
    void scanCode();
    // The code a scanned text carries; `done` hears it (empty: none).
    void readScannedText(const std::string& text, std::function<void(const std::string& code)> done);
    void bind(const std::string& code);
    void showResult(const Value& deviceJson);
    void failBind(const NSError& error);
    std::shared_ptr<JVAddDeviceService> service();

    std::shared_ptr<JVAActivatorQRScanView> m_codeView;
    std::shared_ptr<JVAddDeviceService> m_service;
    bool m_binding { false };
};

class JVLinkModeGPRSFactory : public JVLinkModeCellularFactory {
    JV_CLASS(JVLinkModeGPRSFactory, JVLinkModeCellularFactory)
public:
    int linkMode() const override { return JVLinkModeGPRS; }
    void start() override;
};

class JVLinkModeNBFactory : public JVLinkModeCellularFactory {
    JV_CLASS(JVLinkModeNBFactory, JVLinkModeCellularFactory)
public:
    int linkMode() const override { return JVLinkModeNB; }
};
