/*
 * Holds what the countdown pages share: the model, the event blocks and the bottom button, whose
 * look follows the model's hasSetTimer. The button is made on first use, so setModel may run
 * before initBaseView puts it on the page. Its tap goes to bottomEventBlock, which a derived page
 * may fill with its own handler.
 */
#include "features/panel/actiondialog/JVSmartActionDialogTimerBaseView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVSmartActionDialogTimerBaseView);

UIFontPtr JVSmartActionDialogDigitFont(double size)
{
    auto font = UIFont::fontWithName("DIN Alternate", size);
    return font ? font : UIFont::systemFontOfSize(size);
}

std::shared_ptr<UIButton> JVSmartActionDialogTimerBaseView::bottomBtn()
{
    // The first call needs a shared_ptr owner for sharedFromThis, so it can't come from a
    // constructor.
    if (!m_bottomBtn) {
        m_bottomBtn = UIButton::buttonWithType(UIButtonType::Custom);
        m_bottomBtn->layer()->setBorderWidth(1);
        m_bottomBtn->layer()->setBorderColor(JV_HexColor(0xDDDDDD));
        m_bottomBtn->titleLabel()->setFont(UIFont::systemFontOfSize_weight(JV_ScreenAdaptionLength(16), UIFontWeight::Semibold));
        // Cuts the square background images to the rounded corners.
        m_bottomBtn->setClipsToBounds(true);
        m_bottomBtn->setAccessibilityIdentifier("jv_countdown_bottom");
        m_bottomBtn->addTarget(sharedFromThis<JVSmartActionDialogTimerBaseView>(),
            [](JVSmartActionDialogTimerBaseView& s, UIControl&) { s.onClickBottomBtn(); }, UIControlEventTouchUpInside);
    }
    return m_bottomBtn;
}

void JVSmartActionDialogTimerBaseView::initBaseView()
{
    addSubview(bottomBtn());
    // Half of the 48 point height that layoutSubviews gives the button, which makes the ends full
    // half circles; change the two together.
    m_bottomBtn->layer()->setCornerRadius(JV_ScreenAdaptionLength(24));
}

void JVSmartActionDialogTimerBaseView::layoutSubviews()
{
    const CGRect b = bounds();
    const double w = JV_ScreenAdaptionLength(160), h = JV_ScreenAdaptionLength(48);
    bottomBtn()->setFrame(CGRect::make((b.size.width - w) / 2, b.size.height - h, w, h));
}

void JVSmartActionDialogTimerBaseView::setModel(const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& m)
{
    // Stored before the null test, so a null model clears the old one but leaves the button
    // looking as it did.
    m_model = m;
    if (!m)
        return;
    auto btn = bottomBtn();
    // An unset answer counts as yes. A hidden button keeps its former colours and title, which are
    // set again once a model shows it.
    if (!m->needBottomButton().value_or(true)) {
        btn->setHidden(true);
        return;
    }
    btn->setHidden(false);
    if (m->hasSetTimer()) {
        // One button switches between both looks, so whatever this branch sets, the other must set
        // as well, or the red look would show through after a countdown.
        btn->layer()->setBorderWidth(0);
        for (unsigned state : { unsigned(UIControlStateNormal), unsigned(UIControlStateDisabled), unsigned(UIControlStateHighlighted) })
            btn->setTitleColor(JV_HexColor(0xFFFFFF), state);
        btn->setBackgroundImage(jv_imageWithColor(JV_HexColor(0xF8443B)), UIControlStateNormal);
        btn->setBackgroundImage(jv_imageWithColor(JV_HexColor(0xF96A62)), UIControlStateHighlighted);
        btn->setTitle(jv_localized("jv_cancel"), UIControlStateNormal);
    } else {
        btn->layer()->setBorderWidth(1);
        btn->setBackgroundColor(UIColor::clearColor());
        btn->setTitleColor(JV_HexColor(0x495054), UIControlStateNormal);
        btn->setTitleColor(JV_HexColor(0xDDDDDD), UIControlStateDisabled);
        btn->setTitleColor(JV_HexColor(0x81828B), UIControlStateHighlighted);
        // Clear images take the place of the red ones that a running state may have left.
        btn->setBackgroundImage(jv_imageWithColor(UIColor::clearColor()), UIControlStateNormal);
        btn->setBackgroundImage(jv_imageWithColor(UIColor::clearColor()), UIControlStateHighlighted);
        btn->setTitle(jv_localized("jv_countdown_start"), UIControlStateNormal);
    }
}

void JVSmartActionDialogTimerBaseView::onClickBottomBtn()
{
    if (m_bottomEventBlock)
        m_bottomEventBlock(Value());
}
