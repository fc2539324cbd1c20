/*
 * Measures the title in an off-screen label whose font must stay the same as the option cell's.
 */
#include "features/home/skin/JVPopOptionAppearance.h"

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"

CGFloat JVPopOptionAppearance::widthToFitWithTitle(const std::string& title)
{
    UILabel label;
    label.setFont(UIFont::systemFontOfSize(16));
    label.setText(title);
    return label.sizeThatFits(CGSize { 10000, 10000 }).width + 80;
}
