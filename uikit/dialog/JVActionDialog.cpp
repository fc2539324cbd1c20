#include "uikit/dialog/JVActionDialog.h"

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/dialog/JVActionDialogView.h"

JV_REGISTER_CLASS(JVActionDialogBackView);

JVActionDialogBackView::JVActionDialogBackView() { initView(); }

JVActionDialogBackView::JVActionDialogBackView(const CGRect& frame) : UIView(frame) { initView(); }

void JVActionDialogBackView::initView()
{
    setBackgroundColor(JV_HexAlphaColor(0x464646, 0.6));
    setUserInteractionEnabled(true);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget([this](UIGestureRecognizer&) {
        // The recognizer lives in this view, so the view is alive here.
        auto keep = sharedFromThis<JVActionDialogBackView>();
        keep->dismiss();
    });
    addGestureRecognizer(tap);
}

std::shared_ptr<UIView> JVActionDialogBackView::topView() const
{
    auto sheet = dialogView();
    return sheet ? sheet->topView() : nullptr;
}

std::shared_ptr<UIView> JVActionDialogBackView::centerView() const
{
    auto sheet = dialogView();
    return sheet ? sheet->centerView() : nullptr;
}

std::shared_ptr<UIView> JVActionDialogBackView::bottomView() const
{
    auto sheet = dialogView();
    return sheet ? sheet->bottomView() : nullptr;
}

void JVActionDialogBackView::showDialog()
{
    auto sheet = dialogView();
    if (!sheet)
        return;
    setAlpha(0);
    double screenW = JV_ScreenWidth(), screenH = JV_ScreenHeight();
    double s15 = JV_ScreenAdaptionLength(15);
    double w = screenW - 2 * s15;
    if (w > 2 * screenH / 3)
        w = 2 * screenH / 3;
    sheet->setFrame(CGRect::make(s15, screenH, w, m_dialogHeight));
    double y = screenH - m_dialogHeight - JV_ScreenAdaptionLength(JV_TabBarHeight() - 49 + 15);
    auto self = sharedFromThis<JVActionDialogBackView>();
    double h = m_dialogHeight;
    UIView::animateWithDuration_animations(kAnimationDuration, [self, sheet, s15, y, w, h] {
        self->setAlpha(1);
        sheet->setFrame(CGRect::make(s15, y, w, h));
    });
}

void JVActionDialogBackView::dismiss()
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    if (m_dismissCallback)
        m_dismissCallback();
    auto self = sharedFromThis<JVActionDialogBackView>();
    auto sheet = dialogView();
    double screenW = JV_ScreenWidth(), screenH = JV_ScreenHeight();
    double s15 = JV_ScreenAdaptionLength(15);
    double h = m_dialogHeight;
    UIView::animateWithDuration_animations_completion(kAnimationDuration,
        [self, sheet, s15, screenW, screenH, h] {
            self->setAlpha(0);
            if (sheet)
                sheet->setFrame(CGRect::make(s15, screenH, screenW - 2 * s15, h));
        },
        [self, sheet](bool) {
            if (sheet)
                sheet->removeFromSuperview();
            self->removeFromSuperview();
        });
}

void JVActionDialogBackView::delayDismiss()
{
    std::weak_ptr<JVActionDialogBackView> weak = sharedFromThis<JVActionDialogBackView>();
    DispatchQueue::main()->after(kAnimationDuration, [weak] {
        if (auto self = weak.lock())
            self->dismiss();
    });
}

std::shared_ptr<JVActionDialogBackView> JVActionDialog::showActionDialogWithTopView(const std::shared_ptr<UIView>& top,
    const std::shared_ptr<UIView>& center, const std::shared_ptr<UIView>& bottom, double dialogHeight)
{
    auto window = UIWindow::keyWindow();
    if (!window)
        return nullptr;
    auto back = std::make_shared<JVActionDialogBackView>();
    window->addSubview(back);
    back->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(window); });
    auto sheet = JVActionDialogView::initDFViewWithTopView(top, center, bottom);
    if (auto t = std::dynamic_pointer_cast<JVActionDialogTopViewProtocol>(top))
        sheet->setTopViewHeight(t->topViewHeight());
    if (auto b = std::dynamic_pointer_cast<JVActionDialogBottomViewProtocol>(bottom))
        sheet->setBottomViewHeight(b->bottomViewHeight());
    window->addSubview(sheet);
    back->setDialogHeight(dialogHeight);
    back->setDialogView(sheet);
    sheet->setTopView(top);
    sheet->setCenterView(center);
    sheet->setBottomView(bottom);
    back->showDialog();
    std::weak_ptr<JVActionDialogViewManagerProtocol> manager = std::static_pointer_cast<JVActionDialogViewManagerProtocol>(back);
    for (auto& part : { top, center, bottom })
        if (auto p = std::dynamic_pointer_cast<JVActionDialogPart>(part); p && p->respondsToSetManager())
            p->setManager(manager);
    return back;
}
