#pragma once
// JVSmartTheme: the palette of the shared business widgets (table cells,
// list backgrounds, buttons). A snapshot taken once of a few brand colours
// of the bundle's "customColor.plist" plus fixed colours of its own; later
// changes to the file do not reach it.
//
//   table->setBackgroundColor(JVSmartTheme::sharedInstance()->listBgColor());
//
// Thread-safety: creation is once-only; the colours are read by UI code on
// the main thread.

#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIColor.h"

class JVSmartTheme : public NSObject {
    JV_CLASS(JVSmartTheme, NSObject)
public:
    // Brand colours from the main bundle's customColor.plist (none when absent).
    JVSmartTheme();
    // Brand colours from a theme dictionary (hex strings by key), for tests.
    explicit JVSmartTheme(const Value& themeColours);

    static std::shared_ptr<JVSmartTheme> sharedInstance();

    UIColorPtr statusColor() const { return m_statusColor; }
    UIColorPtr buttonHighlightColor() const { return m_buttonHighlightColor; }
    UIColorPtr buttonNormalColor() const { return m_buttonNormalColor; }
    UIColorPtr buttonEnableColor() const { return m_buttonEnableColor; }
    UIColorPtr cellBgColor() const { return m_cellBgColor; }
    UIColorPtr cellTitleColor() const { return m_cellTitleColor; }
    UIColorPtr cellSubTitleColor() const { return m_cellSubTitleColor; }
    UIColorPtr listBgColor() const { return m_listBgColor; }
    void setStatusColor(UIColorPtr c) { m_statusColor = std::move(c); }
    void setButtonHighlightColor(UIColorPtr c) { m_buttonHighlightColor = std::move(c); }
    void setButtonNormalColor(UIColorPtr c) { m_buttonNormalColor = std::move(c); }
    void setButtonEnableColor(UIColorPtr c) { m_buttonEnableColor = std::move(c); }
    void setCellBgColor(UIColorPtr c) { m_cellBgColor = std::move(c); }
    void setCellTitleColor(UIColorPtr c) { m_cellTitleColor = std::move(c); }
    void setCellSubTitleColor(UIColorPtr c) { m_cellSubTitleColor = std::move(c); }
    void setListBgColor(UIColorPtr c) { m_listBgColor = std::move(c); }

    // "#aarrggbb", or empty when the colour is absent.
    const std::string& secondaryButtonFontColorStr() const { return m_secondaryButtonFontColorStr; }
    const std::string& secondaryButtonBgColorStr() const { return m_secondaryButtonBgColorStr; }
    const std::string& secondaryButtonSelectColorStr() const { return m_secondaryButtonSelectColorStr; }
    const std::string& buttonHighlightColorStr() const { return m_buttonHighlightColorStr; }
    const std::string& buttonNormalColorStr() const { return m_buttonNormalColorStr; }
    const std::string& buttonEnableColorStr() const { return m_buttonEnableColorStr; }
    void setSecondaryButtonFontColorStr(std::string s) { m_secondaryButtonFontColorStr = std::move(s); }
    void setSecondaryButtonBgColorStr(std::string s) { m_secondaryButtonBgColorStr = std::move(s); }
    void setSecondaryButtonSelectColorStr(std::string s) { m_secondaryButtonSelectColorStr = std::move(s); }
    void setButtonHighlightColorStr(std::string s) { m_buttonHighlightColorStr = std::move(s); }
    void setButtonNormalColorStr(std::string s) { m_buttonNormalColorStr = std::move(s); }
    void setButtonEnableColorStr(std::string s) { m_buttonEnableColorStr = std::move(s); }

private:
    void fill(const Value& theme);

    UIColorPtr m_statusColor, m_buttonHighlightColor, m_buttonNormalColor, m_buttonEnableColor;
    UIColorPtr m_cellBgColor, m_cellTitleColor, m_cellSubTitleColor, m_listBgColor;
    std::string m_secondaryButtonFontColorStr, m_secondaryButtonBgColorStr, m_secondaryButtonSelectColorStr;
    std::string m_buttonHighlightColorStr, m_buttonNormalColorStr, m_buttonEnableColorStr;
};
