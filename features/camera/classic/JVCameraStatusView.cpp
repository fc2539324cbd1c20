/*
 * Keeps a spinner, a message label and a retry button as permanent subviews and shows those the
 * current style needs. The start and stop methods set the spinner and the text, then pass a style
 * to reloadViewWithStyle, which stores it, sets what is hidden and places the views around the
 * middle. layoutSubviews applies the stored style again, so a new size moves the same views to
 * their new places.
 */
#include "features/camera/classic/JVCameraStatusView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"


JVCameraStatusView::JVCameraStatusView(const CGRect& frame)
    : UIView(frame)
{
    m_indicator = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
    m_indicator->setHidden(true);
    addSubview(m_indicator);
    m_label = std::make_shared<UILabel>();
    m_label->setFont(UIFont::systemFontOfSize(15));
    m_label->setTextColor(UIColor::whiteColor());
    m_label->setTextAlignment(NSTextAlignment::Center);
    // Only the size matters here, with 20 points free on each side of the screen;
    // reloadViewWithStyle sets the position.
    m_label->setFrame({ 20, 0, JV_ScreenWidth() - 40, 21 });
    m_label->setHidden(true);
    addSubview(m_label);
    m_retry = std::make_shared<UIButton>();
    m_retry->setFrame({ 0, 0, 128, 40 });
    m_retry->setTitle(jv_localized("ipc_panel_monitor_retry"), UIControlStateNormal);
    m_retry->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    m_retry->setTitleColor(JV_HexColor(0x1585FB), UIControlStateNormal);
    m_retry->layer()->setBorderWidth(1);
    m_retry->layer()->setBorderColor(JV_HexColor(0x1585FB));
    m_retry->layer()->setCornerRadius(20);
    m_retry->setClipsToBounds(true);
    m_retry->setHidden(true);
    m_retry->addTarget([this](UIControl&) { retryAction(); }, UIControlEventTouchUpInside);
    addSubview(m_retry);
}

void JVCameraStatusView::startLoadingWithTitle(const std::string& title)
{
    // The loading case does not unhide the view itself, so without this line a view hidden by
    // stopLoading or by a retry tap would stay hidden.
    setHidden(false);
    m_indicator->startAnimating();
    m_spinning = true;
    m_label->setText(title);
    reloadViewWithStyle(JVCameraStatusViewStyleLoading);
}

void JVCameraStatusView::stopLoading()
{
    m_indicator->stopAnimating();
    m_spinning = false;
    m_label->setText("");
    reloadViewWithStyle(JVCameraStatusViewStyleHidden);
}

void JVCameraStatusView::stopLoadingWithTitle(const std::string& title, long style)
{
    m_indicator->stopAnimating();
    m_spinning = false;
    m_label->setText(title);
    reloadViewWithStyle(style);
}

void JVCameraStatusView::reloadViewWithStyle(long style)
{
    double w = bounds().size.width, h = bounds().size.height;
    m_style = style;
    auto centreX = [w](const std::shared_ptr<UIView>& v) {
        CGRect f = v->frame();
        f.origin.x = w / 2 - f.size.width / 2;
        v->setFrame(f);
    };
    centreX(m_label);
    centreX(m_retry);
    centreX(m_indicator);
    // The label shows for each style but hidden, whose case below hides it again.
    m_label->setHidden(false);
    auto place = [](const std::shared_ptr<UIView>& v, double y) {
        CGRect f = v->frame();
        f.origin.y = y;
        v->setFrame(f);
    };
    switch (style) {
    case JVCameraStatusViewStyleMessage:
        setHidden(false);
        m_indicator->setHidden(true);
        m_label->setFont(UIFont::systemFontOfSize(15));
        // The message stands alone in the middle: in a view 200 high, a label 21 high starts at
        // 89.5.
        place(m_label, h / 2 - m_label->frame().size.height / 2);
        m_retry->setHidden(true);
        break;
    case JVCameraStatusViewStyleLoading:
        m_indicator->setHidden(false);
        // Spinner and message keep 12 points between them, 6 on each side of the middle: in a view
        // 200 high the spinner ends at 94 and the label starts at 106.
        place(m_indicator, h / 2 - 6 - m_indicator->frame().size.height);
        m_label->setFont(UIFont::systemFontOfSize(12));
        place(m_label, h / 2 + 6);
        m_retry->setHidden(true);
        break;
    case JVCameraStatusViewStyleRetry:
        setHidden(false);
        m_indicator->setHidden(true);
        m_label->setFont(UIFont::systemFontOfSize(15));
        // The same 12-point gap, now with the message above the middle and the button below it.
        place(m_label, h / 2 - 6 - m_label->frame().size.height);
        m_retry->setHidden(false);
        place(m_retry, h / 2 + 6);
        m_retry->setAccessibilityIdentifier("jarvo_ipc_retry");
        break;
    case JVCameraStatusViewStyleHidden:
        setHidden(true);
        m_indicator->setHidden(true);
        m_label->setHidden(true);
        m_retry->setHidden(true);
        break;
    default:
        break;
    }
}

void JVCameraStatusView::layoutSubviews()
{
    UIView::layoutSubviews();
    reloadViewWithStyle(m_style);
}

void JVCameraStatusView::retryAction()
{
    setHidden(true);
    if (m_retryBlock) {
        // The copy keeps the running block alive if it calls setRetryBlock and so replaces the
        // stored one.
        auto block = m_retryBlock;
        block();
    }
}

std::shared_ptr<UIView> JVCameraStatusView::hitTest(CGPoint point, const UIEvent* event)
{
    // The button's frame and the point share this view's coordinates. The left and top edges count
    // as inside, the right and bottom do not: a button from x 96, 128 wide, takes 96 but not 224.
    CGRect f = m_retry->frame();
    bool inside = point.x >= f.origin.x && point.x < f.origin.x + f.size.width && point.y >= f.origin.y
        && point.y < f.origin.y + f.size.height;
    return inside ? UIView::hitTest(point, event) : nullptr;
}
