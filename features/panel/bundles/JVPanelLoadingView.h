#pragma once
// JVPanelLoadingView: the progress card that covers the screen while a
// panel the user asked for is fetched: a window of its own above alerts, a
// dimmed layer that swallows touches, and a white 180 × 180 card with a
// spinning icon (no progress yet) or a ring with the percentage.
//
//   auto card = std::make_shared<JVPanelLoadingView>();
//   card->show();
//   card->setProgress(37.4);       // "37%", ring at 0.374
//   card->hide();
//
// Thread-safety: main queue only.

#include <memory>
#include <vector>

#include "features/panel/bundles/JVPanelPreloader.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"
#include "platform/uikit/view/UIWindow.h"

// The circular ring: track 0xE2E2E2, progress 0xFF5800, rounded ends,
// thickness 5% of its width.
class JVPanelProgressRing : public UIView {
    JV_CLASS(JVPanelProgressRing, UIView)
public:
    double progress() const { return m_progress; }
    void setProgress(double fraction);
    void drawRect(const CGRect& rect) override;

private:
    double m_progress { 0 };
};

class JVPanelLoadingView : public UIView, public JVPanelProgressDisplay {
    JV_CLASS(JVPanelLoadingView, UIView)
public:
    void show() override;
    void hide() override;
    void setProgress(double percent) override;
    void setTips(const std::string& text);
    void setSubTips(const std::string& text);

    bool isShown() const { return m_window != nullptr; }
    std::shared_ptr<UIView> bgView() const { return m_bgView; }
    std::shared_ptr<JVPanelProgressRing> progressView() const { return m_progressView; }
    std::shared_ptr<UILabel> progressLabel() const { return m_progressLabel; }
    std::shared_ptr<UIImageView> loadingIcon() const { return m_loadingIcon; }

private:
    static std::vector<std::shared_ptr<UIWindow>>& closingWindows();
    void startAnimation();
    void stopAnimating();

    std::shared_ptr<UIWindow> m_window;
    std::shared_ptr<UIView> m_touchLayer;
    std::shared_ptr<UIView> m_bgView;
    std::shared_ptr<UIImageView> m_loadingIcon;
    std::shared_ptr<JVPanelProgressRing> m_progressView;
    std::shared_ptr<UILabel> m_progressLabel, m_tipsLabel, m_subTipsLabel;
};
