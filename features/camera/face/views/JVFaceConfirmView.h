#pragma once
// JVFaceConfirmView: the panel under the confirmation cards: a progress bar
// and "current of total" text, a short question and the reject and accept
// buttons, white on the dark blurred background.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIProgressView.h"

class JVFaceConfirmView : public UIView {
    JV_CLASS(JVFaceConfirmView, UIView)
public:
    explicit JVFaceConfirmView(const CGRect& frame = {});

    void addTarget_forReject(std::function<void()> action);
    void addTarget_forAccept(std::function<void()> action);

    std::int64_t totalCount() const { return m_total; }
    std::int64_t confirmedCount() const { return m_confirmed; }
    std::int64_t currentIndex() const { return m_current; }
    void setTotalCount(std::int64_t count);
    void setConfirmedCount(std::int64_t count);
    void setCurrentIndex(std::int64_t index);
    void updateProgress();

    const std::shared_ptr<UIProgressView>& progressView() const { return m_progress; }
    const std::shared_ptr<UILabel>& progressLabel() const { return m_progressLabel; }
    const std::shared_ptr<UILabel>& tipLabel() const { return m_tip; }
    const std::shared_ptr<UIButton>& rejectButton() const { return m_reject; }
    const std::shared_ptr<UIButton>& acceptButton() const { return m_accept; }

    void layoutSubviews() override;

private:
    std::int64_t m_total { 0 };
    std::int64_t m_confirmed { 0 };
    std::int64_t m_current { 0 };
    std::shared_ptr<UIProgressView> m_progress;
    std::shared_ptr<UILabel> m_progressLabel;
    std::shared_ptr<UILabel> m_tip;
    std::shared_ptr<UIButton> m_reject;
    std::shared_ptr<UIButton> m_accept;
};
