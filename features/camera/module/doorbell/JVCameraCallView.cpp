/*
 * Shows a plain doorbell's ring over the key window and turns its three endings, a tap on either
 * button or the time-out, into a single call of the action. The constructor loads the tone and
 * builds the subviews, while show() does the wiring that needs a shared owner: button handlers,
 * device delegate and timer. All three endings go through finish(), which calls the action and
 * then hides. Meanwhile device_dpsUpdate may hand a snapshot address to the thumb view.
 */
#include "features/camera/module/doorbell/JVCameraCallView.h"

#include <algorithm>
#include <cctype>

#include "features/camera/module/doorbell/JVDoorbellRingTone.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

JVCameraCallView::JVCameraCallView(const CGRect& frame, std::string devId, std::function<void(bool accepted)> action)
    : UIView(frame)
    , m_devId(std::move(devId))
    , m_action(std::move(action))
    , m_warningSound(JVDoorbellRingTone::load())
{
    build();
}

JVCameraCallView::~JVCameraCallView()
{
    // An overlay released without hide() may still have its timer scheduled, so it is stopped here
    // too.
    if (m_timeOut)
        m_timeOut->invalidate();
}

void JVCameraCallView::build()
{
    double w = frame().size.width, h = frame().size.height;
    auto gradient = std::make_shared<CAGradientLayer>();
    gradient->setFrame({ 0, 0, w, h });
    gradient->setColors({ UIColor::colorWithRed(31 / 255.0, 34 / 255.0, 43 / 255.0),
        UIColor::colorWithRed(91 / 255.0, 91 / 255.0, 101 / 255.0) });
    gradient->setStartPoint({ 0.5, 0 });
    gradient->setEndPoint({ 0.5, 1 });
    layer()->addSublayer(gradient);

    m_thumbView = std::make_shared<JVCameraCallThumbView>(CGRect { 40, 104, w - 80, 168 });
    m_thumbView->setCellStatus(0);
    addSubview(m_thumbView);

    // A device that is not found, or that has no model, leaves the title empty.
    auto device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    auto model = device ? device->deviceModel() : nullptr;
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setText(model ? model->name() : std::string());
    m_titleLabel->setFont(UIFont::boldSystemFontOfSize(20));
    m_titleLabel->setTextColor(UIColor::whiteColor());
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    // The thumb view ends at 104 + 168 = 272. The title starts 40 below it, at 312, and the
    // subtitle follows at 344, right under the title's 32.
    m_titleLabel->setFrame({ 0, 104 + 168 + 40, w, 32 });
    addSubview(m_titleLabel);
    m_subTitleLabel = std::make_shared<UILabel>();
    m_subTitleLabel->setText(jv_localized("ipc_doorbell_call_txt"));
    m_subTitleLabel->setFont(UIFont::systemFontOfSize(16));
    m_subTitleLabel->setTextColor(UIColor::colorWithWhite(1, 0.7));
    m_subTitleLabel->setTextAlignment(NSTextAlignment::Center);
    m_subTitleLabel->setFrame({ 0, 104 + 168 + 40 + 32, w, 24 });
    addSubview(m_subTitleLabel);

    m_refuseButton = JVCameraCallButton::make("jv_camera_calloff", "ipc_doorbell_decline", 14);
    m_refuseButton->setAccessibilityIdentifier("doorbell_decline");
    m_acceptButton = JVCameraCallButton::make("jv_camera_callon", "ipc_doorbell_accept", 14);
    m_acceptButton->setAccessibilityIdentifier("doorbell_accept");
    for (auto& button : { m_refuseButton, m_acceptButton })
        addSubview(button);
    setNeedsLayout();
}

void JVCameraCallView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width, h = bounds().size.height;
    // Each button is centred on a quarter line: with w = 400 the left one spans 48 to 152 and the
    // right one 248 to 352. Both end 32 above the bottom edge.
    m_refuseButton->setFrame({ w / 4 - 52, h - 136, 104, 104 });
    m_acceptButton->setFrame({ w * 3 / 4 - 52, h - 136, 104, 104 });
}

void JVCameraCallView::show()
{
    // Wired on the first show only, so another show adds no second handler or timer. build() could
    // not do it: it runs in the constructor, where no shared_ptr owns the view yet and
    // sharedFromThis has nothing to return. The handlers hold the view weakly, because it owns the
    // buttons and the timer.
    if (!m_built) {
        m_built = true;
        std::weak_ptr<JVCameraCallView> weak = sharedFromThis<JVCameraCallView>();
        m_refuseButton->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->refuseAction();
        }, UIControlEventTouchUpInside);
        m_acceptButton->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->acceptAction();
        }, UIControlEventTouchUpInside);
        m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
        if (m_device)
            m_device->setDelegate(sharedFromThis<JVCameraCallView>());
        m_timeOut = NSTimer::scheduledTimer(kTimeOut, false, [weak] {
            if (auto self = weak.lock())
                self->finish(false);
        });
    }
    if (auto window = UIWindow::keyWindow())
        window->addSubview(sharedFromThis<JVCameraCallView>());
    if (m_warningSound)
        m_warningSound->play();
}

void JVCameraCallView::hide()
{
    if (m_warningSound)
        m_warningSound->stop();
    if (m_timeOut) {
        m_timeOut->invalidate();
        m_timeOut.reset();
    }
    removeFromSuperview();
}

void JVCameraCallView::finish(bool accepted)
{
    // Once: the action may release the overlay.
    auto action = std::move(m_action);
    // A moved-from std::function has no guaranteed content, so it is emptied by hand. A finish()
    // that comes again, even from inside the action, then finds nothing to call.
    m_action = nullptr;
    // Keeps the view alive until hide() has run, whatever the action lets go of.
    auto keep = sharedFromThis<JVCameraCallView>();
    if (action)
        action(accepted);
    hide();
}

void JVCameraCallView::acceptAction() { finish(true); }

void JVCameraCallView::refuseAction() { finish(false); }

std::string JVCameraCallView::snapshotUrlOf(const Value& dps)
{
    const Value& hex = dps[kSnapshotDp];
    if (!hex.isString())
        return {};
    // Only whole pairs of hex digits: anything else is no address.
    const std::string& digits = hex.stringValue();
    if (digits.empty() || digits.size() % 2 || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return {};
    // Two digits make one byte: "6874" reads as "ht".
    auto text = jv_hexToUTF8String(digits);
    if (!text || text->empty())
        return {};
    std::string url = *text;
    if (url.rfind("http://", 0) == 0)
        url = "https://" + url.substr(7);
    return url;
}

void JVCameraCallView::device_dpsUpdate(JarvoSmartDevice&, const Value& dps)
{
    // An update without a usable snapshot gives an empty address and leaves the picture as it is.
    std::string url = snapshotUrlOf(dps);
    if (!url.empty())
        m_thumbView->setThumbImageUrl(url);
}
