#pragma once
// JVProgressHUD: the overlay for loading, progress and short confirmations.
//
// A HUD covers the view it is shown on (a screen's view, or the key window
// when none is given), so nothing under it takes touches, and shows one of
// seven layouts (its type). It fades in over 0.2 s. Loading and progress
// HUDs stay until a caller hides them; success, warning, simple-message
// and tips HUDs made by the class methods hide themselves and then run
// their completion block once.
//
//   auto hud = JVProgressHUD::showDefaultLoadingMessage("", view());
//   ... JVProgressHUD::hideHUDFor(view());
//   JVProgressHUD::showSuccessMessage(jv_localized("saved"), nullptr, [weak] { ... });
//
//   auto progress = JVProgressHUD::showProgressHUDToView(view());
//   progress->setProcess(42.6);            // "43%"
//
// Delays run on the main queue and keep the HUD alive until they have run;
// hiding a HUD early does not cancel them.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"
#include "uikit/core/JVLabel.h"
#include "uikit/core/JVLoadingAnimationView.h"
#include "uikit/core/JVSuccessAnimationView.h"
#include "uikit/core/JVWarningAnimationView.h"

class UIWindow;

enum JVProgressHUDType : std::int32_t {
    JVProgressHUDTypeLoadingDefault = 0,
    JVProgressHUDTypeLoadingLight = 1,
    JVProgressHUDTypeLoadingProgress = 2,
    JVProgressHUDTypeLoadingSuccess = 3,
    JVProgressHUDTypeWarning = 4,
    JVProgressHUDTypeSimpleMessage = 5,
    JVProgressHUDTypeLoadingTips = 6,
};

class JVProgressHUD : public UIView, public JVSuccessAnimationViewDelegate, public JVWarningAnimationViewDelegate {
    JV_CLASS(JVProgressHUD, UIView)
public:
    using Block = std::function<void()>;
    using ViewPtr = std::shared_ptr<UIView>;

    // Class operations. A null view means getKeyWindow(), except in
    // showHUDAddedTo.
    static std::shared_ptr<JVProgressHUD> showHUDAddedTo(const ViewPtr& view);
    static std::shared_ptr<JVProgressHUD> showHUDToKeyWindow();
    static bool hideHUDForKeyWindow();
    static std::shared_ptr<JVProgressHUD> showDefaultLoadingMessage(const std::string& message, const ViewPtr& view);
    static std::shared_ptr<JVProgressHUD> showLightLoadingMessage(const std::string& message, const ViewPtr& view);
    static std::shared_ptr<JVProgressHUD> showProgressHUDToView(const ViewPtr& view);
    static std::shared_ptr<JVProgressHUD> showSuccessMessage(const std::string& message, const ViewPtr& view, Block complete);
    static std::shared_ptr<JVProgressHUD> showWarningMessage(const std::string& message, const ViewPtr& view, Block complete);
    static std::shared_ptr<JVProgressHUD> showSimpleMessage(const std::string& message, const ViewPtr& view);
    static std::shared_ptr<JVProgressHUD> showtipsMessage(const std::string& message, const std::string& imageStr,
        const ViewPtr& view, Block complete);
    // Hides the topmost HUD of the view; false when it has none.
    static bool hideHUDFor(const ViewPtr& view);
    static bool hideAllHUDFor(const ViewPtr& view);
    static std::shared_ptr<JVProgressHUD> HUDForView(const ViewPtr& view);
    // Topmost first.
    static std::vector<std::shared_ptr<JVProgressHUD>> allHUDForView(const ViewPtr& view);
    // The key window when it is a plain UIWindow, else the first window.
    static std::shared_ptr<UIWindow> getKeyWindow();

    // A HUD without content (type -1); use initWithType.
    JVProgressHUD();
    // Frame = the view's bounds (empty for null), built for the type.
    static std::shared_ptr<JVProgressHUD> initWithType(JVProgressHUDType type, const ViewPtr& view);

    JVProgressHUDType type() const { return m_type; }
    void showInView(const ViewPtr& view);
    void show();
    void hide();

    const std::string& userMessage() const { return m_userMessage; }
    // A message equal to jv_localized("loading") counts as none.
    void setUserMessage(const std::string& message);
    // Clamped to 0...100, shown as "%.0f%%".
    void setProcess(double percent);
    // Ignores anything that is not a string.
    void setProcessString(const Value& text);
    const Block& completeBlock() const { return m_completeBlock; }
    void setCompleteBlock(Block block) { m_completeBlock = std::move(block); }

    // Width of the text in the 14-point system font within 150 × 1000.
    static double textWidthWithText(const std::string& text);
    void remakeBlackViewWidthWithMessage(const std::string& message);
    void remakeSimpleMessageWithMessage(const std::string& message);
    void remakeLightLoadingConstraintsWithTextWidth(double textWidth);

    // Parts, made on first access.
    std::shared_ptr<JVLoadingAnimationView> loadingView();
    std::shared_ptr<JVLoadingAnimationView> smallerLoadingView();
    std::shared_ptr<JVSuccessAnimationView> successAnimationView();
    std::shared_ptr<JVWarningAnimationView> warningAnimationView();
    std::shared_ptr<UIImageView> iconImageView();
    std::shared_ptr<UIView> blackView();
    std::shared_ptr<UILabel> subLabel();
    std::shared_ptr<UILabel> rightLabel();
    std::shared_ptr<UILabel> processLabel();
    std::shared_ptr<JVLabel> simpleMessageLabel();

    // JVSuccessAnimationViewDelegate.
    void JVSuccessAnimationViewDidFinishAnimation() override;

    static constexpr double kFadeDuration = 0.2;
    static constexpr double kSuccessHideDelay = 0.8;
    static constexpr double kWarningHideDelay = 2.0;
    static constexpr double kSimpleMessageHideDelay = 2.0;
    static constexpr double kTipsHideDelay = 1.0;

private:
    void build();
    void createLoadingDefault();
    void createLoadingLight();
    void createLoadingProgress();
    void createLoadingSuccess();
    void createWarning();
    void createSimpleMessage();
    void createLoadingTips();
    void layoutMarkBox(const std::shared_ptr<UIView>& mark);
    void runCompleteBlock();
    static std::shared_ptr<JVProgressHUD> showType(JVProgressHUDType type, const std::string& message, const ViewPtr& view,
        Block complete);

    std::shared_ptr<JVLoadingAnimationView> m_loadingView;
    std::shared_ptr<JVLoadingAnimationView> m_smallerLoadingView;
    std::shared_ptr<JVSuccessAnimationView> m_successAnimationView;
    std::shared_ptr<JVWarningAnimationView> m_warningAnimationView;
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UIView> m_blackView;
    std::shared_ptr<UILabel> m_subLabel;
    std::shared_ptr<UILabel> m_rightLabel;
    std::shared_ptr<UILabel> m_processLabel;
    std::shared_ptr<JVLabel> m_simpleMessageLabel;
    Block m_completeBlock;
    std::string m_userMessage;
    JVProgressHUDType m_type { static_cast<JVProgressHUDType>(-1) };
};
