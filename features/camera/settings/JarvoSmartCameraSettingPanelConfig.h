#pragma once
// JarvoSmartCameraSettingPanelConfig: how every camera settings page looks,
// shared by all of them: the theme (1 light, anything else dark), four
// colours that follow it, and the font sizes of the bar, rows and sections.
//
//   auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
//   view->setBackgroundColor(config->themeColor());
//
// A colour set with a setter wins until the theme changes; views already
// built keep the colours they were given.
//
// Thread-safety: main thread only, like the pages that read it.

#include <cstdint>
#include <memory>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"

inline constexpr std::uint64_t JarvoSmartCameraSettingThemeDark = 0;
inline constexpr std::uint64_t JarvoSmartCameraSettingThemeLight = 1;

class JarvoSmartCameraSettingPanelConfig {
public:
    static std::shared_ptr<JarvoSmartCameraSettingPanelConfig> sharedConfig();

    std::uint64_t theme() const { return m_theme; }
    bool isLight() const { return m_theme == JarvoSmartCameraSettingThemeLight; }
    void setTheme(std::uint64_t theme);

    UIColorPtr themeColor();
    UIColorPtr contentColor();
    UIColorPtr textColor();
    UIColorPtr subTextColor();
    void setThemeColor(UIColorPtr color) { m_themeColor = std::move(color); }
    void setContentColor(UIColorPtr color) { m_contentColor = std::move(color); }
    void setTextColor(UIColorPtr color) { m_textColor = std::move(color); }
    void setSubTextColor(UIColorPtr color) { m_subTextColor = std::move(color); }
    // The colours' RGB of a theme, as the table gives them.
    struct Palette {
        std::uint32_t theme, content, text, subText;
    };
    static Palette paletteForTheme(std::uint64_t theme);

    // A stored 0 means "not set": the getter stores the default and returns it.
    std::int64_t naviTitleFontSize();
    std::int64_t naviItemFontSize();
    std::int64_t leftTextFontSize();
    std::int64_t rightTextFontSize();
    std::int64_t bottomTextFontSize();
    std::int64_t sectionHeaderFontSize();
    std::int64_t sectionFooterFontSize();
    void setNaviTitleFontSize(std::int64_t size) { m_naviTitleFontSize = size; }
    void setNaviItemFontSize(std::int64_t size) { m_naviItemFontSize = size; }
    void setLeftTextFontSize(std::int64_t size) { m_leftTextFontSize = size; }
    void setRightTextFontSize(std::int64_t size) { m_rightTextFontSize = size; }
    void setBottomTextFontSize(std::int64_t size) { m_bottomTextFontSize = size; }
    void setSectionHeaderFontSize(std::int64_t size) { m_sectionHeaderFontSize = size; }
    void setSectionFooterFontSize(std::int64_t size) { m_sectionFooterFontSize = size; }

    UIFontPtr naviTitleFont() { return UIFont::systemFontOfSize(double(naviTitleFontSize())); }
    UIFontPtr naviItemFont() { return UIFont::systemFontOfSize(double(naviItemFontSize())); }
    UIFontPtr leftTextFont() { return UIFont::systemFontOfSize(double(leftTextFontSize())); }
    UIFontPtr rightTextFont() { return UIFont::systemFontOfSize(double(rightTextFontSize())); }
    UIFontPtr bottomTextFont() { return UIFont::systemFontOfSize(double(bottomTextFontSize())); }
    UIFontPtr sectionHeaderFont() { return UIFont::systemFontOfSize(double(sectionHeaderFontSize())); }
    UIFontPtr sectionFooterFont() { return UIFont::systemFontOfSize(double(sectionFooterFontSize())); }

    // Back to a fresh configuration (theme 0, nothing stored); for tests.
    void reset();

private:
    UIColorPtr colour(UIColorPtr& stored, std::uint32_t Palette::* which);

    std::uint64_t m_theme { JarvoSmartCameraSettingThemeDark };
    UIColorPtr m_themeColor, m_contentColor, m_textColor, m_subTextColor;
    std::int64_t m_naviTitleFontSize { 0 };
    std::int64_t m_naviItemFontSize { 0 };
    std::int64_t m_leftTextFontSize { 0 };
    std::int64_t m_rightTextFontSize { 0 };
    std::int64_t m_bottomTextFontSize { 0 };
    std::int64_t m_sectionHeaderFontSize { 0 };
    std::int64_t m_sectionFooterFontSize { 0 };
};
