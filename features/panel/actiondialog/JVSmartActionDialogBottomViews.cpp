/*
 * Lays out a sheet's title and its two bottom bars, and turns taps on those bars into an event
 * block call and a dismissal. Each bar comes from a static factory that creates the shared object
 * first and runs initView second, because the tap handlers need a weak or shared reference to an
 * already owned view. A tap ends in onClickDown or click, which reach the sheet through the weakly
 * held manager and skip the manager or the block if it is absent. The order differs: the arrow
 * dismisses and then calls the block, the buttons call the block and then dismiss.
 */
#include "features/panel/actiondialog/JVSmartActionDialogBottomViews.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartActionDialogSimpleTitleLabel);
JV_REGISTER_CLASS(JVSmartActionDialogArrowBottomView);
JV_REGISTER_CLASS(JVSmartActionDialogButtonsButtonView);

std::shared_ptr<JVSmartActionDialogSimpleTitleLabel> JVSmartActionDialogSimpleTitleLabel::simpleTitleView()
{
    auto label = std::make_shared<JVSmartActionDialogSimpleTitleLabel>();
    label->setTextAlignment(NSTextAlignment::Center);
    label->setTextColor(JV_HexColor(0x81828B));
    label->setFont(UIFont::systemFontOfSize(14));
    // Zero lifts the line limit, so a long title wraps instead of being cut. The height comes from
    // setTopViewHeight and is not measured from the text.
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<JVSmartActionDialogArrowBottomView> JVSmartActionDialogArrowBottomView::initBottomView()
{
    auto v = std::make_shared<JVSmartActionDialogArrowBottomView>();
    v->initView();
    return v;
}

void JVSmartActionDialogArrowBottomView::initView()
{
    addSubview(imageView());
    // The view owns the recognizer and the recognizer owns this closure, so a strong capture would
    // form a cycle.
    auto tap = std::make_shared<UITapGestureRecognizer>([weak = weakFromThis<JVSmartActionDialogArrowBottomView>()](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->onClickDown();
    });
    addGestureRecognizer(tap);
    // The down arrow closes the sheet.
    setAccessibilityLabel(jv_localized("jv_accessibility_close"));
}

std::shared_ptr<UIImageView> JVSmartActionDialogArrowBottomView::imageView()
{
    // Created on first use, so initView, layout and outside callers share one image view whichever
    // asks first.
    if (!m_imageView) {
        m_imageView = std::make_shared<UIImageView>();
        m_imageView->setImage(UIImage::imageNamed("JXViews.bundle/smartActionDialog/jv_smart_action_dialog_downarrow"));
    }
    return m_imageView;
}

void JVSmartActionDialogArrowBottomView::layoutSubviews()
{
    const CGRect b = bounds();
    const double w = JV_ScreenAdaptionLength(12), h = JV_ScreenAdaptionLength(5);
    // Centred across, with its lower edge 12 scaled units above the bottom. With a scale of 1, a
    // 100 by 40 strip puts the arrow at x 44, y 23.
    imageView()->setFrame(CGRect::make((b.size.width - w) / 2, b.size.height - JV_ScreenAdaptionLength(12) - h, w, h));
}

void JVSmartActionDialogArrowBottomView::onClickDown()
{
    // Keep ourselves alive through the dismissal, which may drop the sheet.
    auto keep = sharedFromThis<JVSmartActionDialogArrowBottomView>();
    if (auto m = manager())
        m->dismiss();
    // The block is read from this object after the dismissal, so the reference taken above has to
    // last until here.
    if (m_bottomEventBlock)
        m_bottomEventBlock(Value());
}

std::shared_ptr<JVSmartActionDialogButtonsButtonView> JVSmartActionDialogButtonsButtonView::make()
{
    auto v = std::make_shared<JVSmartActionDialogButtonsButtonView>();
    v->initView();
    return v;
}

void JVSmartActionDialogButtonsButtonView::initView()
{
    m_lineView = std::make_shared<UIView>();
    m_lineView->setBackgroundColor(JV_HexColor(0xE5E5E5));
    m_vlineView = std::make_shared<UIView>();
    m_vlineView->setBackgroundColor(JV_HexColor(0xE5E5E5));

    m_cancelBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_cancelBtn->setTitle(jv_localized("jv_cancel"), UIControlStateNormal);
    m_cancelBtn->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    m_cancelBtn->setTitleColor(JV_HexColor(0x495054), UIControlStateNormal);
    m_cancelBtn->setAccessibilityIdentifier("choose_devicedp_cancel");
    m_cancelBtn->addTarget(sharedFromThis<JVSmartActionDialogButtonsButtonView>(),
        [](JVSmartActionDialogButtonsButtonView& s, UIControl&) { s.onClickCancel(); }, UIControlEventTouchUpInside);

    m_saveBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_saveBtn->setTitle(jv_localized("save"), UIControlStateNormal);
    m_saveBtn->titleLabel()->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold));
    m_saveBtn->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
    // This colour shows while setSaveButtonEnable(false) is in force.
    m_saveBtn->setTitleColor(JV_HexColor(0xDDDDDD), UIControlStateDisabled);
    m_saveBtn->setAccessibilityIdentifier("choose_devicedp_confirm");
    m_saveBtn->addTarget(sharedFromThis<JVSmartActionDialogButtonsButtonView>(),
        [](JVSmartActionDialogButtonsButtonView& s, UIControl&) { s.onClickSave(); }, UIControlEventTouchUpInside);

    addSubview(m_cancelBtn);
    addSubview(m_saveBtn);
    // The lines go in after the buttons to be drawn over them: both buttons start at y 0, under
    // the horizontal line.
    addSubview(m_lineView);
    addSubview(m_vlineView);
}

void JVSmartActionDialogButtonsButtonView::layoutSubviews()
{
    const CGRect b = bounds();
    const double line = JV_ScreenAdaptionLength(1);
    const double mid = b.size.width / 2;
    m_lineView->setFrame(CGRect::make(0, 0, b.size.width, line));
    // The divider straddles the middle and each button stops at its edge. With a width of 301 and
    // a line of 1, cancel covers 0 to 150, the divider 150 to 151 and save 151 to 301.
    m_vlineView->setFrame(CGRect::make(mid - line / 2, 0, line, b.size.height));
    m_cancelBtn->setFrame(CGRect::make(0, 0, mid - line / 2, b.size.height));
    m_saveBtn->setFrame(CGRect::make(mid + line / 2, 0, b.size.width - mid - line / 2, b.size.height));
}

void JVSmartActionDialogButtonsButtonView::setSaveButtonEnable(bool enabled)
{
    m_saveBtn->setEnabled(enabled);
}

void JVSmartActionDialogButtonsButtonView::setSaveBtnTitle(const std::string& title)
{
    if (!title.empty())
        m_saveBtn->setTitle(title, UIControlStateNormal);
}

void JVSmartActionDialogButtonsButtonView::click(const char* which)
{
    // Either the block or the dismissal may drop the last owner, and the manager is still read
    // from this view after the block returns.
    auto keep = sharedFromThis<JVSmartActionDialogButtonsButtonView>();
    if (m_bottomEventBlock)
        m_bottomEventBlock(Value::dict({ { "ClickButton", which } }));
    if (auto m = manager())
        m->dismiss();
}

void JVSmartActionDialogButtonsButtonView::onClickCancel() { click("Cancel"); }
void JVSmartActionDialogButtonsButtonView::onClickSave() { click("Save"); }
