/*
 * Keeps the picture and the label in one container, so that one tap recogniser serves both and
 * layout centres them as a unit.
 */
#include "features/home/tab/JVHomeErrorView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVHomeErrorView);

JVHomeErrorView::JVHomeErrorView(const CGRect& frame)
    : UIView(frame)
    , m_errorImageView(std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartHouse.bundle/home_error")))
    , m_errorLabel(std::make_shared<UILabel>())
    , m_continerView(std::make_shared<UIView>())
{
    setBackgroundColor(jv_colorWithHexString("#F7F7F7"));
    m_errorLabel->setText(jv_localized("reload"));
    m_errorLabel->setFont(UIFont::systemFontOfSize(13));
    m_errorLabel->setTextAlignment(NSTextAlignment::Center);
    m_errorLabel->setTextColor(jv_colorWithHexString("#A2A3AA"));
    m_errorLabel->setAccessibilityIdentifier("homepage_reload");
    m_continerView->addSubview(m_errorImageView);
    m_continerView->addSubview(m_errorLabel);
    addSubview(m_continerView);
}

// The recogniser is held inside the view's own subtree, so a strong capture here would form a
// cycle and the view would never be freed.
void JVHomeErrorView::wire()
{
    std::weak_ptr<JVHomeErrorView> weak = weakFromThis<JVHomeErrorView>();
    m_continerView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->reloadData();
    }));
}

void JVHomeErrorView::reloadData()
{
    if (m_refreshBlock)
        m_refreshBlock();
}

void JVHomeErrorView::layoutSubviews()
{
    // Picture 46, gap 5 and label 40 make 91, which is why the label starts at 51. In a 375 by 667
    // view the container lands at (107.5, 288).
    CGFloat width = 160, height = 46 + 5 + 40;
    m_continerView->setFrame(CGRectMake((bounds().size.width - width) / 2, (bounds().size.height - height) / 2, width, height));
    m_errorImageView->setFrame(CGRectMake((width - 46) / 2, 0, 46, 46));
    m_errorLabel->setFrame(CGRectMake(0, 51, width, 40));
}
