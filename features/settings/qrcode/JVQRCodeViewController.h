#pragma once
// JVQRCodeViewController: the scanner ("scan"). The camera's picture shows
// behind a dimmed mask; the first code read inside the 256 × 256 window is
// taken and handled on the main queue, once: by the delegate when there is
// one, else by the app's own handling (JVQRCodeDispatch):
//   - a route written in the code: allow-listed routes only, opened as an
//     outside route after an alert naming the target; others are refused
//     with an alert naming them;
//   - else the cloud's parse: a pairing action opens its pairing page
//     after the user confirmed the bind; an unknown code (1511) offers an
//     http(s) address to the browser after a confirmation, anything else
//     says the code is not recognised; other failures show the error.
// The scanner closes before any of these alerts, so they stand over the
// screen the scan began from. With the camera refused, a guide covers the
// screen. The camera stops when the screen goes or the app resigns active.
//
// The scanned text never reaches the log (codes carry pairing tokens).
//
// Thread-safety: main thread only; codes read on the capture session's
// serial queue are handed to the main thread before the screen is touched.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/AVCodeReader.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class AVCaptureMetadataOutput;
class AVCaptureSession;
class AVCaptureVideoPreviewLayer;
class DispatchQueue;
class JVAlertView;
class JVQRCodeService;
class JVQRCodeTipsView;
class JVQRCodeView;
class JVQRCodeViewController;
struct JVQRCodeAction;
struct JVQRCodeModel;

class JVQRCodeDelegate {
public:
    virtual ~JVQRCodeDelegate() = default;
    virtual void qrCodeViewControllerHandleQRCodeUrl(JVQRCodeViewController& scanner, const std::string& text) = 0;
};

class JVQRCodeViewController : public JXBaseViewController {
    JV_CLASS(JVQRCodeViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    ~JVQRCodeViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willMoveToParentViewController(UIViewController* parent) override;

    void setDelegate(std::weak_ptr<JVQRCodeDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JVQRCodeDelegate> delegate() const { return m_delegate.lock(); }

    // True when the camera runs; false when refused or there is no camera.
    bool startScanning();
    void stopScanning();
    // A batch of codes from the capture queue; only the first of the first
    // batch is taken.
    void captureOutput(const std::vector<AVMetadataMachineReadableCodeObject>& codes);
    // The main-queue handling of the code taken.
    void handleCode(const AVMetadataMachineReadableCodeObject& code);
    void scanSuccess();
    void handleQRCode(const JVQRCodeModel& model);
    void defaultFlow(const std::string& text);

    // The area of interest for a scanner view of w × h (landscape, normalised).
    static CGRect rectOfInterest(double w, double h);

    bool findAResult() const { return m_findAResult; }
    std::shared_ptr<JVQRCodeView> qrCodeView() const { return m_qrCodeView; }
    std::shared_ptr<JVQRCodeTipsView> tipsView() const { return m_tipsView; }
    std::shared_ptr<AVCaptureSession> captureSession() const { return m_captureSession; }
    std::shared_ptr<AVCaptureVideoPreviewLayer> videoPreviewLayer() const { return m_videoPreviewLayer; }
    std::shared_ptr<JVAlertView> alertView() const { return m_alertView; }

private:
    void handleAction(const JVQRCodeAction& action);
    void confirmRoute(const std::string& title, const std::string& route, const Value& params, bool outside);
    void showAlert(const std::shared_ptr<JVAlertView>& alert);
    void observeApplication();

    std::atomic<bool> m_findAResult { false };
    // Counts capture runs; a batch of an earlier run is dropped.
    std::atomic<std::uint64_t> m_run { 0 };
    std::weak_ptr<JVQRCodeDelegate> m_delegate;
    std::shared_ptr<JVQRCodeView> m_qrCodeView;
    std::shared_ptr<JVQRCodeTipsView> m_tipsView;
    std::shared_ptr<AVCaptureSession> m_captureSession;
    std::shared_ptr<AVCaptureMetadataOutput> m_output;
    std::shared_ptr<AVCaptureVideoPreviewLayer> m_videoPreviewLayer;
    std::shared_ptr<JVAlertView> m_alertView;
    std::shared_ptr<JVQRCodeService> m_qrCodeService;
};
