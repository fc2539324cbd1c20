/*
 * Fills one label from the section's data each time the header appears and keeps it near the
 * bottom edge. The constructor creates the label through textLabel(), which is why title() and
 * layoutSubviews() can use m_textLabel unchecked.
 */
#include "features/messages/dnd/JVMessageSectionHeaderView.h"

#include <algorithm>

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageSectionHeaderView);

JVMessageSectionHeaderView::JVMessageSectionHeaderView()
{
    addSubview(textLabel());
}

const std::shared_ptr<UILabel>& JVMessageSectionHeaderView::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = std::make_shared<UILabel>();
        m_textLabel->setFont(UIFont::systemFontOfSize(13));
        m_textLabel->setTextColor(JV_HexColor(0x6D6D72));
    }
    return m_textLabel;
}

std::string JVMessageSectionHeaderView::title() const
{
    return m_textLabel->text();
}

void JVMessageSectionHeaderView::setTitle(const std::string& title)
{
    textLabel()->setText(title);
}

void JVMessageSectionHeaderView::willAppear()
{
    auto section = sectionItem();
    // A header without a section is blanked, so a reused view drops its old title.
    setTitle(section ? section->data()["title"].stringValue() : std::string());
    setNeedsLayout();
}

void JVMessageSectionHeaderView::layoutSubviews()
{
    JVTableSectionView::layoutSubviews();
    const CGRect b = bounds();
    // In a header 38 high the label spans 6 to 26; below 32 it stays at the top.
    m_textLabel->setFrame({ 16, std::max(0.0, b.size.height - 12 - 20), std::max(0.0, b.size.width - 32), 20 });
}
