/*
 * Makes the heading's label on first use and, each time the section appears, sets the background
 * and takes the text from the section item.
 */
#include "features/scene/condition/JVSelectFaceSectionHeaderView.h"

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSelectFaceSectionHeaderView);

const std::shared_ptr<UILabel>& JVSelectFaceSectionHeaderView::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<UILabel>();
        m_titleLabel->setFrame(CGRect::make(16, 16, 200, 20));
        m_titleLabel->setFont(UIFont::systemFontOfSize(16));
        auto theme = JVTheme::theme();
        // The fixed colour steps in both when there is no theme and when the theme has no such
        // colour.
        m_titleLabel->setTextColor(theme && theme->list_secondary_color() ? theme->list_secondary_color() : JV_HexColor(0x81828B));
        addSubview(m_titleLabel);
    }
    return m_titleLabel;
}

void JVSelectFaceSectionHeaderView::willAppear()
{
    setBackgroundColor(JV_HexColor(0xF7F7F7));
    auto section = sectionItem();
    // Without a section item the text is emptied, so no earlier heading remains.
    titleLabel()->setText(section ? section->headerTitle() : std::string());
}
