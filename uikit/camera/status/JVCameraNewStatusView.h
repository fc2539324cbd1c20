#pragma once
// JVCameraNewStatusView: what a camera video area shows while it has no
// picture. Six states: hidden (0), loading (1: the animation with its text),
// closed (2: text and "turn on" button), dormant (3: "wake" button alone),
// error (4: the text alone) and failed (5: text and "try again", which
// reads "connecting again…" while the page retries by itself). Each
// setStatus_text starts from everything hidden, so states never mix.
// The button reports the state shown to the delegate; the page decides
// what it does. Touches outside the button reach the video underneath.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/camera/status/JVCameraStatusLoadingView.h"

enum JVCameraStatusViewStatus : std::uint64_t {
    JVCameraStatusViewStatusHidden = 0,
    JVCameraStatusViewStatusLoading = 1,
    JVCameraStatusViewStatusClosed = 2,
    JVCameraStatusViewStatusDormant = 3,
    JVCameraStatusViewStatusError = 4,
    JVCameraStatusViewStatusFailed = 5,
};

class JVCameraNewStatusView;

class JVCameraNewStatusViewDelegate {
public:
    virtual ~JVCameraNewStatusViewDelegate() = default;
    virtual void statusView_didTouchButtonInStatus(JVCameraNewStatusView& view, std::uint64_t status) = 0;
};

class JVCameraNewStatusView : public UIView {
    JV_CLASS(JVCameraNewStatusView, UIView)
public:
    explicit JVCameraNewStatusView(const CGRect& frame = {});

    void setStatus_text(std::uint64_t status, const std::optional<std::string>& text);
    std::uint64_t status() const { return m_status; }
    // Stores the value only: what shows stays, what a tap reports changes.
    void setStatus(std::uint64_t status) { m_status = status; }
    std::shared_ptr<JVCameraNewStatusViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVCameraNewStatusViewDelegate> d) { m_delegate = std::move(d); }
    void buttonAction();

    std::shared_ptr<UILabel> textLabel() const { return m_textLabel; }
    std::shared_ptr<UILabel> errorLabel() const { return m_errorLabel; }
    std::shared_ptr<UIButton> button() const { return m_button; }
    std::shared_ptr<JVCameraStatusLoadingView> loadingView() const { return m_loadingView; }

    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;
    void layoutSubviews() override;

private:
    void setUpConstraints();
    void showButton(const char* titleKey);

    std::uint64_t m_status { JVCameraStatusViewStatusHidden };
    std::weak_ptr<JVCameraNewStatusViewDelegate> m_delegate;
    std::shared_ptr<UILabel> m_textLabel;
    std::shared_ptr<UILabel> m_errorLabel;
    std::shared_ptr<UIButton> m_button;
    std::shared_ptr<JVCameraStatusLoadingView> m_loadingView;
    bool m_attached { false };
};
