/*
 * Fills section captions from the section description: header and footer share one lazily built
 * label and differ in the edge it is pinned to and the title and colour they read. willAppear
 * needs the section item set first and otherwise leaves the view untouched.
 */
#include "uikit/table/JVTableSectionDefaultView.h"

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVTableSectionView);
JV_REGISTER_CLASS(JVTableSectionDefaultView);
JV_REGISTER_CLASS(JVTableSectionFooterView);

std::shared_ptr<UILabel> JVTableSectionDefaultView::textLabel()
{
    if (m_textLabel)
        return m_textLabel;
    m_textLabel = std::make_shared<UILabel>();
    m_textLabel->setFont(UIFont::systemFontOfSize(13));
    m_textLabel->setTextColor(JV_HexColor(0x81828B));
    addSubview(m_textLabel);
    auto self = sharedFromThis<UIView>();
    // The virtual call picks the edge once, when the label is first made, so textLabel() must not
    // be called from a constructor, where the footer's override is not yet in effect.
    const bool top = hangsFromTop();
    m_textLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(self).offset(16);
        // An upper bound: a long title stops short of the right edge.
        make.right().lessThanOrEqualTo(self).offset(-16);
        if (top)
            make.top().equalTo(self).offset(8);
        else
            make.bottom().equalTo(self).offset(-8);
    });
    return m_textLabel;
}

void JVTableSectionDefaultView::willAppear()
{
    auto section = sectionItem();
    if (!section)
        return;
    setBackgroundColor(section->headerBackgroundColor());
    textLabel()->setText(section->headerTitle());
}

// Does not call the base version, which would put the header's title and colour here.
void JVTableSectionFooterView::willAppear()
{
    auto section = sectionItem();
    if (!section)
        return;
    setBackgroundColor(section->footerBackgroundColor());
    textLabel()->setText(section->footerTitle());
}
