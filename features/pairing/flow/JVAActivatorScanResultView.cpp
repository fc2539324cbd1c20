#include "features/pairing/flow/JVAActivatorScanResultView.h"

#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "features/pairing/flow/JVPairingStepWidgets.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVAActivatorScanResultView);
JV_REGISTER_STEP_VIEW(JVAActivatorScanResultView);

namespace {


} // namespace

std::shared_ptr<JVAActivatorScanResultView> JVAActivatorScanResultView::make()
{
    auto view = std::make_shared<JVAActivatorScanResultView>();
    view->build();
    return view;
}

void JVAActivatorScanResultView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_card = jv_pairingStepCard();
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize_weight(24, UIFontWeight::Semibold));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_title->setNumberOfLines(0);
    m_title->setText(jv_localized("device_select_for_add"));
    m_card->addSubview(m_title);
    addSubview(m_card);
}

std::string JVAActivatorScanResultView::rowTitle(const JVScanResultModel& model) { return JVScanResultCell::title(model); }

void JVAActivatorScanResultView::refresh()
{
    // Rows only grow; a row already made keeps its button's state.
    std::weak_ptr<JVAActivatorScanResultView> weak = weakFromThis<JVAActivatorScanResultView>();
    for (std::size_t i = m_rows.size(); i < m_data.size(); ++i) {
        auto row = std::make_shared<JVScanResultCell>();
        row->setCellModel(m_data[i]);
        auto button = row->activeButton();
        button->addTarget([weak, i](UIControl&) {
            if (auto self = weak.lock())
                self->activeAction(i);
        }, UIControlEventTouchUpInside);
        m_card->addSubview(row);
        m_rows.push_back(row);
        m_buttons.push_back(button);
    }
    // Rows are tapped as soon as they show: place them now.
    setNeedsLayout();
    layoutIfNeeded();
}

void JVAActivatorScanResultView::activeAction(std::size_t index)
{
    if (index >= m_buttons.size() || index >= m_data.size())
        return;
    auto button = m_buttons[index];
    button->setEnabled(false);
    if (!m_onActivate)
        return;
    std::weak_ptr<UIButton> weakButton = button;
    m_onActivate(m_data[index], [weakButton] {
        if (auto b = weakButton.lock())
            b->setEnabled(true);
    });
}

void JVAActivatorScanResultView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_card->setFrame(jv_pairingStepCardFrame(w));
    double cardW = m_card->frame().size.width;
    double titleH = m_title->sizeThatFits(CGSize { cardW - 52, 1000 }).height;
    m_title->setFrame(CGRect::make(26, 50, cardW - 52, titleH));
    double y = m_title->frame().maxY() + 27;
    for (const auto& row : m_rows) {
        row->setFrame(CGRect::make(0, y, cardW, kRowHeight));
        y += kRowHeight;
    }
}
