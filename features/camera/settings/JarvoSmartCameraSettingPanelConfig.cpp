/*
 * Fills colours and font sizes on demand: a getter that finds its slot empty stores the default
 * and returns the stored value from then on. Colours come from the current theme's palette through
 * colour(), sizes through settingFontSize(). setTheme() empties the colour slots so that the next
 * read refills them, and leaves the sizes alone.
 */
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"

#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Takes the member by reference so the default is written back: with 0 stored and a fallback of 16
// it stores and returns 16, and later calls ignore the fallback.
std::int64_t settingFontSize(std::int64_t& stored, std::int64_t fallback)
{
    if (stored == 0)
        stored = fallback;
    return stored;
}

} // namespace

std::shared_ptr<JarvoSmartCameraSettingPanelConfig> JarvoSmartCameraSettingPanelConfig::sharedConfig()
{
    // The shared_ptr lives on the heap and is never deleted, so it stays valid even for code that
    // runs during static destruction.
    static const auto& shared = *new auto(std::make_shared<JarvoSmartCameraSettingPanelConfig>());
    return shared;
}

void JarvoSmartCameraSettingPanelConfig::setTheme(std::uint64_t theme)
{
    // Setting the same theme again must not wipe colours put in by the setters.
    if (theme == m_theme)
        return;
    m_theme = theme;
    m_themeColor.reset();
    m_contentColor.reset();
    m_textColor.reset();
    m_subTextColor.reset();
}

JarvoSmartCameraSettingPanelConfig::Palette JarvoSmartCameraSettingPanelConfig::paletteForTheme(std::uint64_t theme)
{
    if (theme == JarvoSmartCameraSettingThemeLight)
        return { 0xFAFAFA, 0xFFFFFF, 0x000000, 0x999999 };
    return { 0x252630, 0x2B2E37, 0xFFFFFF, 0x9D9EA1 };
}

UIColorPtr JarvoSmartCameraSettingPanelConfig::colour(UIColorPtr& stored, std::uint32_t Palette::* which)
{
    // With theme 1 and &Palette::text an empty slot becomes 0x000000; a filled one is returned
    // without looking at the theme.
    if (!stored)
        stored = JV_HexColor(paletteForTheme(m_theme).*which);
    return stored;
}

UIColorPtr JarvoSmartCameraSettingPanelConfig::themeColor() { return colour(m_themeColor, &Palette::theme); }
UIColorPtr JarvoSmartCameraSettingPanelConfig::contentColor() { return colour(m_contentColor, &Palette::content); }
UIColorPtr JarvoSmartCameraSettingPanelConfig::textColor() { return colour(m_textColor, &Palette::text); }
UIColorPtr JarvoSmartCameraSettingPanelConfig::subTextColor() { return colour(m_subTextColor, &Palette::subText); }

std::int64_t JarvoSmartCameraSettingPanelConfig::naviTitleFontSize() { return settingFontSize(m_naviTitleFontSize, 17); }
std::int64_t JarvoSmartCameraSettingPanelConfig::naviItemFontSize()
{
    // The first read copies the title size: a title set to 20 gives 20 here, and changing the
    // title afterwards no longer moves it.
    return settingFontSize(m_naviItemFontSize, naviTitleFontSize());
}
std::int64_t JarvoSmartCameraSettingPanelConfig::leftTextFontSize() { return settingFontSize(m_leftTextFontSize, 16); }
std::int64_t JarvoSmartCameraSettingPanelConfig::rightTextFontSize() { return settingFontSize(m_rightTextFontSize, 14); }
std::int64_t JarvoSmartCameraSettingPanelConfig::bottomTextFontSize() { return settingFontSize(m_bottomTextFontSize, 10); }
std::int64_t JarvoSmartCameraSettingPanelConfig::sectionHeaderFontSize()
{
    return settingFontSize(m_sectionHeaderFontSize, 14);
}
std::int64_t JarvoSmartCameraSettingPanelConfig::sectionFooterFontSize()
{
    return settingFontSize(m_sectionFooterFontSize, 14);
}

void JarvoSmartCameraSettingPanelConfig::reset()
{
    *this = JarvoSmartCameraSettingPanelConfig();
}
