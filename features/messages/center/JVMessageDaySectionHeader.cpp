#include "features/messages/center/JVMessageDaySectionHeader.h"

#include "features/messages/list/JVMessageTableViewHelper.h"
#include "uikit/table/JVTableViewSectionItem.h"

JV_REGISTER_CLASS(JVMessageDaySectionHeader);

void JVMessageDaySectionHeader::willAppear()
{
    if (!m_label) {
        m_label = std::make_shared<UILabel>();
        addSubview(m_label);
    }
    auto section = sectionItem();
    std::string day = section ? section->data()["day"].stringValue() : "";
    if (auto text = JVMessageTableViewHelper::getContentLabelAttributedText(day))
        m_label->setAttributedText(*text);
    else
        m_label->setText("");
    m_label->setAccessibilityIdentifier("message_day_" + day);
    setNeedsLayout();
}

void JVMessageDaySectionHeader::layoutSubviews()
{
    JVTableSectionView::layoutSubviews();
    if (!m_label)
        return;
    CGRect b = bounds();
    m_label->setFrame({ 18, 0, std::max(0.0, b.size.width - 18), std::max(0.0, b.size.height - 8) });
}
