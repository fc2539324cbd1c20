/*
 * Fills a palette from two sources: brand colours looked up by key in a dictionary, and fixed
 * colours written in the code. Both constructors end in fill, which sets the colour objects and
 * derives the button strings; the default one takes its dictionary from the bundle's plist. The
 * shared instance is made by the default constructor on first use and then kept.
 */
#include "uikit/theme/JVSmartTheme.h"

#include <fstream>
#include <iterator>

#include "platform/foundation/NSBundle.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

namespace {

// A missing file and one that does not parse both end as an empty dictionary, so the caller needs
// no error path.
Value bundleThemeColours()
{
    auto path = NSBundle::mainBundle()->pathForResource("customColor", "plist");
    if (!path)
        return Value::dict({});
    std::ifstream in(*path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Value::fromPlist(bytes).value_or(Value::dict({}));
}

// The colour under a key: a non-empty string parsed as hex, else none.
UIColorPtr themeColour(const Value& theme, const char* key)
{
    const Value& v = theme[key];
    if (!v.isString() || v.stringValue().empty())
        return nullptr;
    return jv_colorWithHexString(v);
}

std::string argb(const UIColorPtr& colour)
{
    return colour ? jv_ARGBHexString(*colour) : std::string();
}

} // namespace

JV_REGISTER_CLASS(JVSmartTheme);

JVSmartTheme::JVSmartTheme()
{
    fill(bundleThemeColours());
}

JVSmartTheme::JVSmartTheme(const Value& themeColours)
{
    fill(themeColours);
}

std::shared_ptr<JVSmartTheme> JVSmartTheme::sharedInstance()
{
    // Set up once even when first calls run concurrently. The pointer lives on the heap and is not
    // deleted, so code running at exit can still use the theme.
    static const auto& instance = *new auto(std::make_shared<JVSmartTheme>());
    return instance;
}

void JVSmartTheme::fill(const Value& theme)
{
    // The theme's status background is white whatever the file says.
    m_statusColor = UIColor::whiteColor();
    // Anything but a non-empty string under the key leaves a null colour here and an empty string
    // below.
    m_buttonHighlightColor = themeColour(theme, "primary_button_select_color");
    m_buttonNormalColor = themeColour(theme, "primary_button_bg_color");
    m_buttonEnableColor = JV_HexColor(0xD8D8D8);
    m_cellBgColor = UIColor::whiteColor();
    m_cellTitleColor = JV_HexColor(0x22242C);
    m_cellSubTitleColor = JV_HexColor(0xA2A3AA);
    m_listBgColor = JV_HexColor(0xF8F8F8);
    m_secondaryButtonBgColorStr = argb(themeColour(theme, "secondary_button_bg_color"));
    m_secondaryButtonFontColorStr = argb(themeColour(theme, "secondary_button_font_color"));
    m_secondaryButtonSelectColorStr = argb(themeColour(theme, "secondary_button_select_color"));
    // Derived from a member set above, so it must follow it. This happens once: setting the colour
    // later does not update its string.
    m_buttonHighlightColorStr = argb(m_buttonHighlightColor);
    m_buttonNormalColorStr = argb(themeColour(theme, "primary_button_bg_color"));
    m_buttonEnableColorStr = argb(m_buttonEnableColor);
}
