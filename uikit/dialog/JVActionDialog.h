#pragma once
// The bottom action dialog: a white rounded sheet of three caller-made
// parts (a top view, a centre view, a bottom view) that rises over a
// dimmed key window; a tap on the dimmed area closes it.
//
//   auto back = JVActionDialog::showActionDialogWithTopView(title, slider, buttons, 300);
//   back->setDismissCallback([weak] { ... });
//
// JVActionDialogBackView is the dimmed layer and the sheet's manager; each
// part that answers respondsToSetManager() gets it to close the sheet.
// A dismissal runs its callback once, even when a tap and a delayed
// dismissal (or two quick taps) both ask for it.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/view/UIView.h"
#include "uikit/dialog/JVActionDialogProtocols.h"

class JVActionDialogView;

class JVActionDialogBackView : public UIView, public JVActionDialogViewManagerProtocol {
    JV_CLASS(JVActionDialogBackView, UIView)
public:
    static constexpr double kAnimationDuration = 0.35;

    JVActionDialogBackView();
    explicit JVActionDialogBackView(const CGRect& frame);

    void showDialog() override;
    void dismiss() override;
    // 0.35 s later, dismiss (nothing when the back view is gone by then).
    void delayDismiss() override;
    std::shared_ptr<JVActionDialogView> dialogView() const override { return m_dialogView.lock(); }
    void setDialogView(const std::shared_ptr<JVActionDialogView>& v) { m_dialogView = v; }
    std::shared_ptr<UIView> topView() const override;
    std::shared_ptr<UIView> centerView() const override;
    std::shared_ptr<UIView> bottomView() const override;
    const std::function<void()>& dismissCallback() const override { return m_dismissCallback; }
    void setDismissCallback(std::function<void()> callback) override { m_dismissCallback = std::move(callback); }
    double dialogHeight() const { return m_dialogHeight; }
    void setDialogHeight(double h) { m_dialogHeight = h; }
    bool isDismissing() const { return m_dismissing; }

private:
    void initView();

    std::weak_ptr<JVActionDialogView> m_dialogView;
    std::function<void()> m_dismissCallback;
    double m_dialogHeight { 0 };
    bool m_dismissing { false };
};

class JVActionDialog {
public:
    // Shows the sheet on the key window; null (and nothing shown) without one.
    static std::shared_ptr<JVActionDialogBackView> showActionDialogWithTopView(const std::shared_ptr<UIView>& top,
        const std::shared_ptr<UIView>& center, const std::shared_ptr<UIView>& bottom, double dialogHeight);
};
