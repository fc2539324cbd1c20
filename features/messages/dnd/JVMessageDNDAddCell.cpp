/*
 * Styles the cell's own text label once in initView, with a fixed blue when no theme is set, and
 * fills in the row's text each time the cell is about to appear.
 */
#include "features/messages/dnd/JVMessageDNDAddCell.h"

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageDNDAddCell);

void JVMessageDNDAddCell::initView()
{
    textLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    auto theme = JVTheme::theme();
    textLabel()->setTextColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
}

void JVMessageDNDAddCell::cellWillAppear()
{
    // A cell without an item gets an empty text, so a reused cell does not keep old words.
    textLabel()->setText(item() ? item()->rawModelAs<std::string>() : std::string());
}
