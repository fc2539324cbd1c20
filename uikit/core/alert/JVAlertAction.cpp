/*
 * Builds the description of one alert button: its title, colours, font, alignment and the block to
 * run. The factories start from the constructor's defaults, and a null colour or font keeps the
 * default. The m_noneFont flag records whether the font is still the default, which decides if
 * setIsCancel may pick the weight.
 */
#include "uikit/core/alert/JVAlertAction.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAlertAction);

JVAlertAction::JVAlertAction()
    : m_title(jv_localized("done"))
    , m_titleColor(JV_HexColor(0x22242C))
    , m_backgroundColorHighlighted(JV_HexColor(0xE5E5E5))
    , m_titleFont(UIFont::systemFontOfSize(16))
{
}

void JVAlertAction::setIsCancel(bool isCancel)
{
    // A font given to a factory clears m_noneFont and is then left alone here.
    if (m_noneFont)
        m_titleFont = UIFont::systemFontOfSize_weight(16, isCancel ? UIFontWeight::Semibold : UIFontWeight::Regular);
    m_isCancel = isCancel;
}

UIColorPtr JVAlertAction::destructiveColor() { return JV_HexColor(0xFF3B30); }

void JVAlertAction::setIsDestructive(bool destructive)
{
    m_isDestructive = destructive;
    if (!destructive)
        return;
    // Both states get the same red, so the title does not change colour while pressed.
    m_titleColor = destructiveColor();
    m_titleColorHighlighted = destructiveColor();
}

std::shared_ptr<JVAlertAction> JVAlertAction::actionWithTitle_alertAciton(std::string title, Block block)
{
    // The null colour and font make the longer factory keep the defaults.
    return actionWithTitle_color_font_alertAciton(std::move(title), nullptr, nullptr, std::move(block));
}

std::shared_ptr<JVAlertAction> JVAlertAction::actionWithTitle_color_font_alertAciton(std::string title, UIColorPtr color,
    UIFontPtr font, Block block)
{
    auto action = std::make_shared<JVAlertAction>();
    action->m_title = std::move(title);
    if (color)
        action->m_titleColor = std::move(color);
    if (font) {
        action->m_noneFont = false;
        action->m_titleFont = std::move(font);
    }
    action->m_block = std::move(block);
    return action;
}

std::shared_ptr<JVAlertAction>
JVAlertAction::actionWithTitle_titleColor_titleColorHighlighted_backgroundColor_backgroundColorHighlighted_font_alertAciton_textAligment_isCancel(
    std::string title, UIColorPtr titleColor, UIColorPtr titleColorHighlighted, UIColorPtr backgroundColor,
    UIColorPtr backgroundColorHighlighted, UIFontPtr font, Block block, NSTextAlignment alignment, bool isCancel)
{
    auto action = std::make_shared<JVAlertAction>();
    action->m_title = std::move(title);
    action->m_block = std::move(block);
    action->m_alignment = alignment;
    // Called while m_noneFont is still true, so a cancel action first gets the semibold font; a
    // font passed in replaces it below.
    action->setIsCancel(isCancel);
    if (titleColor)
        action->m_titleColor = std::move(titleColor);
    if (titleColorHighlighted)
        action->m_titleColorHighlighted = std::move(titleColorHighlighted);
    if (backgroundColor)
        action->m_backgroundColor = std::move(backgroundColor);
    if (backgroundColorHighlighted)
        action->m_backgroundColorHighlighted = std::move(backgroundColorHighlighted);
    if (font) {
        action->m_noneFont = false;
        action->m_titleFont = std::move(font);
    }
    return action;
}
