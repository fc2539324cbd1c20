/*
 * Switches one overlay between its states by hiding all its parts and then revealing those the new
 * state needs. setStatus_text fills in texts and button title and asks for a layout;
 * layoutSubviews then picks font sizes and frames from the current bounds, so a resize fits the
 * text afresh. The button's handler is added the first time a button is shown, and a tap passes
 * the stored status to the weakly held delegate.
 */
#include "uikit/camera/status/JVCameraNewStatusView.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraNewStatusView);

namespace {

constexpr double kTextFontSize = 13;
constexpr double kSmallerFontSize = 11;
constexpr double kSmallestFontSize = 9;
// Space kept free above and below an error text that uses the overlay's full height.
constexpr double kAloneMargin = 8;

std::shared_ptr<UILabel> statusLabel()
{
    auto label = std::make_shared<UILabel>();
    label->setTextColor(UIColor::colorWithWhite(1, 0.5));
    label->setFont(UIFont::systemFontOfSize(kTextFontSize));
    // Zero lets the text wrap to as many lines as it needs; the fitting in layoutSubviews relies
    // on this to measure height.
    label->setNumberOfLines(0);
    label->setTextAlignment(NSTextAlignment::Center);
    return label;
}

} // namespace

JVCameraNewStatusView::JVCameraNewStatusView(const CGRect& frame) : UIView(frame)
{
    m_textLabel = statusLabel();
    m_errorLabel = statusLabel();
    m_button = UIButton::buttonWithType(UIButtonType::Custom);
    // Not added as a subview here; the loading state hands it this view through
    // showInView_position.
    m_loadingView = std::make_shared<JVCameraStatusLoadingView>(CGRect::make(0, 0, 100, 100));
    setUpConstraints();
}

void JVCameraNewStatusView::setUpConstraints()
{
    addSubview(m_textLabel);
    addSubview(m_errorLabel);
    addSubview(m_button);
}

void JVCameraNewStatusView::showButton(const char* titleKey)
{
    // The target needs sharedFromThis, which does not work in the constructor, so it is added on
    // first use and only once.
    if (!m_attached) {
        m_attached = true;
        m_button->addTarget(sharedFromThis<JVCameraNewStatusView>(), [](JVCameraNewStatusView& s, UIControl&) { s.buttonAction(); },
            UIControlEventTouchUpInside);
    }
    NSTextAttributes attributes;
    attributes.font = UIFont::systemFontOfSize(14);
    attributes.foregroundColor = JV_HexColor(0x4A90E2);
    attributes.underlineStyle = 1;
    m_button->setAttributedTitle(NSAttributedString(jv_localized(titleKey), attributes), UIControlStateNormal);
    m_button->setHidden(false);
}

void JVCameraNewStatusView::setStatus_text(std::uint64_t status, const std::optional<std::string>& text)
{
    m_textLabel->setHidden(true);
    m_button->setHidden(true);
    m_errorLabel->setHidden(true);
    m_loadingView->hide();
    m_status = status;
    // A status outside the enum leaves the overlay itself visible with all its parts hidden.
    setHidden(status == JVCameraStatusViewStatusHidden);
    switch (status) {
    case JVCameraStatusViewStatusLoading:
        // Centred on the bounds of this moment; layoutSubviews centres it again when they change.
        m_loadingView->showInView_position(sharedFromThis<UIView>(), { bounds().size.width / 2, bounds().size.height / 2 });
        m_loadingView->setText(text.value_or(""));
        break;
    case JVCameraStatusViewStatusClosed:
        m_textLabel->setText(text.value_or(""));
        m_textLabel->setHidden(false);
        showButton("ipc_panel_open_camera");
        break;
    case JVCameraStatusViewStatusDormant:
        showButton("ipc_panel_monitor_awake");
        break;
    case JVCameraStatusViewStatusError:
        m_errorLabel->setText(text.value_or(""));
        m_errorLabel->setHidden(false);
        break;
    case JVCameraStatusViewStatusFailed:
        m_textLabel->setText(text.value_or(""));
        m_textLabel->setHidden(false);
        showButton("ipc_panel_monitor_retry");
        m_button->setAccessibilityIdentifier("jarvo_ipc_retry");
        break;
    default:
        break;
    }
    // New texts and titles have new sizes; without a layout they would keep the frames of the
    // state before.
    setNeedsLayout();
}

void JVCameraNewStatusView::buttonAction()
{
    if (auto d = delegate())
        d->statusView_didTouchButtonInStatus(*this, m_status);
}

std::shared_ptr<UIView> JVCameraNewStatusView::hitTest(CGPoint point, const UIEvent* event)
{
    // The button is a direct subview, so its frame and the point share coordinates. Returning null
    // elsewhere makes UIKit look for a view further down.
    if (!m_button->isHidden() && m_button->frame().contains(point))
        return UIView::hitTest(point, event);
    return nullptr;
}

void JVCameraNewStatusView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    const CGSize limit { size.width, size.height * 0.3 };
    // The text may take 30 % of the overlay's height. A longer one first
    // takes a smaller font; a text shown alone (nothing under it) that still
    // does not fit may then use the overlay's height rather than lose its
    // end, as a grid tile's reason why its camera cannot join would.
    auto fitsWithin = [&](UILabel& label, double height, double smallest) {
        // Starts from the label's current font and steps down by half a point: 13, 12.5, 12, 11.5,
        // 11. On failure the label keeps the smallest size tried, so a second call with a lower
        // limit carries on from there.
        for (double points = label.font()->pointSize();; points -= 0.5) {
            label.setFont(UIFont::systemFontOfSize(points));
            if (label.sizeThatFits({ limit.width, 1e6 }).height <= height)
                return true;
            if (points - 0.5 < smallest)
                return false;
        }
    };
    auto place = [&](UILabel& label, double centreY, double roomAlone) {
        // Back to full size first, or text once shrunk would stay small after the overlay grows.
        label.setFont(UIFont::systemFontOfSize(kTextFontSize));
        double cap = limit.height;
        // In an overlay 100 high the cap is 30. An error text still too tall at 11 points gets 84
        // and may shrink to 9. The other label passes 0 as its room and so never gets this second
        // try.
        if (!label.text().empty() && !fitsWithin(label, cap, kSmallerFontSize) && roomAlone > cap) {
            cap = roomAlone;
            fitsWithin(label, cap, kSmallestFontSize);
        }
        CGSize fit = label.text().empty() ? CGSize {} : label.sizeThatFits({ limit.width, 1e6 });
        fit.width = std::min(fit.width, limit.width);
        // Text that fits at no size is cut to the cap, so it cannot spread past its share of the
        // height.
        fit.height = std::min(fit.height, cap);
        label.setFrame(CGRect::make(size.width / 2 - fit.width / 2, centreY - fit.height / 2, fit.width, fit.height));
    };
    place(*m_textLabel, size.height / 2 - 18, 0);
    place(*m_errorLabel, size.height / 2, std::max(0.0, size.height - 2 * kAloneMargin));
    CGSize button = m_button->sizeThatFits(size);
    // Must follow the text's placement, since it hangs from that frame. An empty text has zero
    // height, which puts the button's top 10 points above the middle.
    m_button->setFrame(CGRect::make(size.width / 2 - button.width / 2, m_textLabel->frame().maxY() + 8, button.width, button.height));
    m_loadingView->setCenter({ size.width / 2, size.height / 2 });
}
