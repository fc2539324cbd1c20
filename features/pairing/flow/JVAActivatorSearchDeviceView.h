#pragma once
// JVAActivatorSearchDeviceView: the search progress step (2). A white card
// titled "Connecting the device" with its note, a ring whose percentage
// fills over the countdown (102 s; the new interaction's 100 s), ticking
// 60 times a second on the platform clock, and three status rows (found,
// registered, ready) that turn green with their check marks when the flow
// calls updateStatusContent once a device came. A full ring stops the
// clock and reports the failure once.
//
//   auto search = JVAActivatorSearchDeviceView::make();
//   search->setOnFailure([weak] { ... });
//   search->timerStart();
//   ...
//   search->timerStop(); search->setProgress(1); search->updateStatusContent();
//
// Thread rule: main queue.

#include <array>
#include <functional>
#include <memory>

#include "features/pairing/flow/JVACircularProgressView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVAActivatorSearchDeviceView : public UIView {
    JV_CLASS(JVAActivatorSearchDeviceView, UIView)
public:
    static constexpr double kCountdown = 102;
    static constexpr double kTick = 1.0 / 60;
    // The new interaction's progress step counts 100 s.
    void setCountdown(double seconds) { m_countdown = seconds; }
    // Made whole: its clock holds it weakly.
    static std::shared_ptr<JVAActivatorSearchDeviceView> make();
    ~JVAActivatorSearchDeviceView() override;
    // A second start restarts the countdown; it never runs twice.
    void timerStart();
    void timerStop();
    void setProgress(double progress);
    double progress() const { return m_ring->progress(); }
    bool isCounting() const { return m_timer != nullptr; }
    void setOnFailure(std::function<void()> failure) { m_onFailure = std::move(failure); }
    // The device came: the three rows show their check marks in green.
    void updateStatusContent();
    bool showsStatusDone() const { return m_done; }

    const std::shared_ptr<JVACircularProgressView>& circularView() const { return m_ring; }
    const std::array<std::shared_ptr<UILabel>, 3>& statusLabels() const { return m_statusLabels; }
    const std::array<std::shared_ptr<UIImageView>, 3>& statusIcons() const { return m_statusIcons; }

private:
    void build();
    void tick();

    std::shared_ptr<UIView> m_content;
    std::shared_ptr<UILabel> m_title, m_subtitle;
    std::shared_ptr<JVACircularProgressView> m_ring;
    std::array<std::shared_ptr<UIImageView>, 3> m_statusIcons;
    std::array<std::shared_ptr<UILabel>, 3> m_statusLabels;
    std::shared_ptr<NSTimer> m_timer;
    double m_started { 0 };
    double m_countdown { kCountdown };
    bool m_done { false };
    std::function<void()> m_onFailure;
};
