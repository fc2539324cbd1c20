#include "uikit/avatar/JVAvatarCameraViewController.h"
#include "platform/uikit/view/UIScreen.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/AVCaptureDevice.h"
#include "platform/foundation/Dispatch.h"
#include "platform/media/AVCaptureSession.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/view/UIView.h"

JV_REGISTER_CLASS(JVAvatarCameraViewController);

namespace {

// How often the view shows the camera's picture anew.
constexpr double kPreviewInterval = 0.1;

} // namespace

JVAvatarCameraViewController::~JVAvatarCameraViewController() { stopCamera(); }

bool JVAvatarCameraViewController::isAvailableCamera()
{
    return AVCaptureDeviceInput::deviceInputWithDefaultDevice().has_value();
}

void JVAvatarCameraViewController::requestCameraPermission(std::function<void(bool)> completion)
{
    if (!completion)
        return;
    AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [completion](bool granted) { completion(granted); });
}

void JVAvatarCameraViewController::embedCamera()
{
    stopCamera();
    auto input = AVCaptureDeviceInput::deviceInputWithDefaultDevice();
    if (!input)
        return passError(NSError(JVAvatarCameraErrorDomain, 11, input.error().localizedDescription()));
    auto source = (*input)->source();
    if (auto started = source->start(); !started)
        return passError(NSError(JVAvatarCameraErrorDomain, 11, started.error().localizedDescription()));
    m_source = source;
    auto root = view();
    root->setFrame(UIScreen::mainScreen()->bounds());
    m_cameraView = std::make_shared<UIView>(root->bounds());
    m_preview = std::make_shared<UIImageView>();
    m_preview->setFrame(root->bounds());
    m_preview->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_preview->setAccessibilityIdentifier("camera_preview");
    m_cameraView->addSubview(m_preview);
    std::weak_ptr<JVAvatarCameraViewController> weak = sharedFromThis<JVAvatarCameraViewController>();
    auto button = [&](const char* key, const char* identifier, CGRect frame, void (JVAvatarCameraViewController::*run)()) {
        auto b = UIButton::buttonWithType(UIButtonType::System);
        b->setTitle(jv_localized(key), UIControlStateNormal);
        b->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        b->setAccessibilityIdentifier(identifier);
        b->setFrame(frame);
        b->addTarget([weak, run](UIControl&) {
            if (auto self = weak.lock())
                ((*self).*run)();
        }, UIControlEventTouchUpInside);
        m_cameraView->addSubview(b);
    };
    const CGRect bounds = root->bounds();
    button("ipc_panel_button_screenshot", "camera_shutter",
        CGRect::make((bounds.width() - 160) / 2, bounds.height() - 100, 160, 56), &JVAvatarCameraViewController::takePicture);
    button("cancel", "camera_cancel", CGRect::make(16, 20, 80, 44), &JVAvatarCameraViewController::dismissCamera);
    root->addSubview(m_cameraView);
    m_previewTimer = NSTimer::scheduledTimer(kPreviewInterval, true, [weak] {
        if (auto self = weak.lock(); self && self->m_source && self->m_preview)
            if (auto frame = self->m_source->currentFrame())
                self->m_preview->setImage(frame);
    });
}

void JVAvatarCameraViewController::stopCamera()
{
    if (m_previewTimer)
        m_previewTimer->invalidate();
    m_previewTimer.reset();
    if (m_source)
        m_source->stop();
    m_source.reset();
    if (m_cameraView)
        m_cameraView->removeFromSuperview();
    m_cameraView.reset();
    m_preview.reset();
}

void JVAvatarCameraViewController::dismissCamera()
{
    stopCamera();
    dismissViewControllerAnimated(true);
}

void JVAvatarCameraViewController::takePicture()
{
    auto frame = m_source ? m_source->currentFrame() : nullptr;
    if (!frame)
        return passError(NSError(JVAvatarCameraErrorDomain, 12, "the camera gave no picture"));
    stopCamera();
    cropPicture(frame);
}

void JVAvatarCameraViewController::viewDidLoad()
{
    JVAvatarPickingController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    embedCamera();
}

void JVAvatarCameraViewController::viewWillAppear(bool animated)
{
    JVAvatarPickingController::viewWillAppear(animated);
    std::weak_ptr<JVAvatarCameraViewController> weak = sharedFromThis<JVAvatarCameraViewController>();
    requestCameraPermission([weak](bool granted) {
        if (auto self = weak.lock(); self && !granted)
            self->passError(NSError(JVAvatarCameraErrorDomain, 10, ""));
    });
}

void JVAvatarCameraViewController::cropViewController_didFinishCancelled(JVSquareCropViewController& cropper, bool cancelled)
{
    (void)cropper, (void)cancelled;
    embedCamera();
    dismissViewControllerAnimated(false);
}
