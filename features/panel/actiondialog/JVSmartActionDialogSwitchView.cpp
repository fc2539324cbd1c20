/*
 * Shows a two-state button whose selected flag is the page's one record of the state. setModel
 * seeds that flag and the looks of both states, and a tap flips it and reports the new value. The
 * model is not kept, so taps are not written back to it.
 */
#include "features/panel/actiondialog/JVSmartActionDialogSwitchView.h"

#include <algorithm>

#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartActionDialogSwitchView);

std::shared_ptr<JVSmartActionDialogSwitchView> JVSmartActionDialogSwitchView::make()
{
    auto v = std::make_shared<JVSmartActionDialogSwitchView>();
    // Must follow make_shared: initView registers the tap target through sharedFromThis, which
    // needs an owning shared_ptr.
    v->initView();
    return v;
}

void JVSmartActionDialogSwitchView::initView()
{
    m_imageBtn = std::make_shared<JVButton>();
    m_imageBtn->setJv_imageLocation(2);
    m_imageBtn->setJv_imageTitleSpace(20);
    m_imageBtn->setTitleColor(JV_HexAlphaColor(0x22242C, 0.5), UIControlStateNormal);
    m_imageBtn->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    m_imageBtn->addTarget(sharedFromThis<JVSmartActionDialogSwitchView>(),
        [](JVSmartActionDialogSwitchView& s, UIControl&) { s.onClickTap(); }, UIControlEventTouchUpInside);
    addSubview(m_imageBtn);
}

void JVSmartActionDialogSwitchView::layoutSubviews()
{
    const CGRect b = bounds();
    CGSize fit = m_imageBtn->sizeThatFits(b.size);
    // Leaves at least 10 points on either side and never goes below 0: in a page 200 wide, a
    // button that wants 230 gets 180 and starts at x = 10.
    fit.width = std::min(fit.width, std::max(0.0, b.size.width - 20));
    fit.height = std::min(fit.height, b.size.height);
    m_imageBtn->setFrame(CGRect::make((b.size.width - fit.width) / 2, (b.size.height - fit.height) / 2, fit.width, fit.height));
}

void JVSmartActionDialogSwitchView::setModel(const std::shared_ptr<JVSmartActionDialogSwitchModelProtocol>& m)
{
    if (!m)
        return;
    m_imageBtn->setSelected(m->defaultOn());
    m_imageBtn->setTitle(m->normalTitle(), UIControlStateNormal);
    m_imageBtn->setTitle(m->selectTitle(), UIControlStateSelected);
    if (auto image = m->normalImage())
        m_imageBtn->setImage(image, UIControlStateNormal);
    if (auto image = m->selectImage())
        m_imageBtn->setImage(image, UIControlStateSelected);
    // Titles and images change the size that sizeThatFits returns, so the button has to be centred
    // again.
    setNeedsLayout();
}

void JVSmartActionDialogSwitchView::onClickTap()
{
    // The flip comes before the report, so isOn carries the new state; the new layout is for the
    // other state's title and image.
    m_imageBtn->setSelected(!m_imageBtn->isSelected());
    setNeedsLayout();
    if (m_centerEventBlock)
        m_centerEventBlock(Value::dict({ { "isOn", m_imageBtn->isSelected() } }));
}
