#pragma once
// JVCameraStatusView: the overlay on the classic panel's video: a spinner
// over a message while the stream connects, a message alone, or a message
// over a retry button. Styles: 1 message, 2 loading, 3 retry, 4 hidden.
//
//   status->startLoadingWithTitle(jv_localized("ipc_status_stream"));
//   status->stopLoadingWithTitle(jv_localized("ipc_status_stream_failed"), JVCameraStatusViewStyleRetry);
//
// A retry tap hides the view first, then runs the retry block. Only the
// retry button takes touches; everything else passes to the video below.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"

enum JVCameraStatusViewStyle : long {
    JVCameraStatusViewStyleMessage = 1,
    JVCameraStatusViewStyleLoading = 2,
    JVCameraStatusViewStyleRetry = 3,
    JVCameraStatusViewStyleHidden = 4,
};

class JVCameraStatusView : public UIView {
    JV_CLASS(JVCameraStatusView, UIView)
public:
    explicit JVCameraStatusView(const CGRect& frame);
    void startLoadingWithTitle(const std::string& title);
    void stopLoading();
    void stopLoadingWithTitle(const std::string& title, long style);
    void reloadViewWithStyle(long style);
    void setRetryBlock(std::function<void()> block) { m_retryBlock = std::move(block); }
    void retryAction();

    long style() const { return m_style; }
    std::string text() const { return m_label->text(); }
    bool isSpinning() const { return m_spinning; }
    const std::shared_ptr<UIButton>& retryButton() const { return m_retry; }
    const std::shared_ptr<UILabel>& statusLabel() const { return m_label; }

    void layoutSubviews() override;
    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;

private:
    long m_style { JVCameraStatusViewStyleHidden };
    bool m_spinning { false };
    std::function<void()> m_retryBlock;
    std::shared_ptr<UIActivityIndicatorView> m_indicator;
    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UIButton> m_retry;
};
