#include "features/diagnostics/netdiag/JVNetworkDiagnoLogView.h"

#include <algorithm>

#include "platform/uikit/controls/UITextView.h"

JV_REGISTER_CLASS(JVNetworkDiagnoLogView);
JV_INSTANCE_VARIABLES(JVNetworkDiagnoLogView, m_textView)

JVNetworkDiagnoLogView::JVNetworkDiagnoLogView()
    : m_textView(std::make_shared<UITextView>())
{
    m_textView->setEditable(false);
    setAlwaysBounceVertical(true);
    addSubview(m_textView);
}

void JVNetworkDiagnoLogView::setLog(std::string log)
{
    m_textView->setText(std::move(log));
    fitText();
    scrollToEnd();
}

void JVNetworkDiagnoLogView::scrollToEnd()
{
    const double end = contentSize().height - bounds().size.height;
    setContentOffset({ 0, std::max(0.0, end) });
}

void JVNetworkDiagnoLogView::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    // A new width wraps the lines anew; a log shown to its end stays there
    // when the view grows or shrinks.
    const CGSize size = bounds().size;
    if (size.width != m_fittedWidth || size.height != m_fittedHeight) {
        const bool atEnd = contentOffset().y + m_fittedHeight >= contentSize().height - 1;
        fitText();
        if (atEnd)
            scrollToEnd();
    }
}

void JVNetworkDiagnoLogView::fitText()
{
    const double width = bounds().size.width;
    m_fittedWidth = width;
    m_fittedHeight = bounds().size.height;
    const double height = std::max(bounds().size.height, m_textView->sizeThatFits({ width, 0 }).height);
    m_textView->setFrame({ 0, 0, width, height });
    setContentSize({ width, height });
}
