#pragma once
// JVAlertAction: one button of a JVAlertView, its look and what it runs.
//
//   auto remove = JVAlertAction::actionWithTitle_color_font_alertAciton(
//       jv_localized("remove"), JV_HexColor(0xFF4800), nullptr, [weak] { ... });
//   alert->addAlertAction(remove);
//
// An action is a cancel action or an ordinary one; `index` is the number
// the alert's action handler receives for it (the alert numbers its
// actions: cancel 0, the others from 1, or from 0 without a cancel).
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/text/NSParagraphStyle.h"

class JVAlertAction : public NSObject {
    JV_CLASS(JVAlertAction, NSObject)
public:
    using Block = std::function<void()>;

    // Defaults: not cancel, title "done" localised, #22242C text, a #E5E5E5
    // highlight, system 16 regular, centred, full width.
    JVAlertAction();

    static std::shared_ptr<JVAlertAction> actionWithTitle_alertAciton(std::string title, Block block);
    // A colour becomes the title colour; a font is kept (and no longer
    // replaced by setIsCancel).
    static std::shared_ptr<JVAlertAction> actionWithTitle_color_font_alertAciton(std::string title, UIColorPtr color,
        UIFontPtr font, Block block);
    // Without a font, a cancel action takes system 16 semibold.
    static std::shared_ptr<JVAlertAction> actionWithTitle_titleColor_titleColorHighlighted_backgroundColor_backgroundColorHighlighted_font_alertAciton_textAligment_isCancel(
        std::string title, UIColorPtr titleColor, UIColorPtr titleColorHighlighted, UIColorPtr backgroundColor,
        UIColorPtr backgroundColorHighlighted, UIFontPtr font, Block block, NSTextAlignment alignment, bool isCancel);

    bool isCancel() const { return m_isCancel; }
    // While the font is still the default, picks semibold for cancel.
    void setIsCancel(bool isCancel);
    // A destructive action's title is red, as the platform draws one.
    bool isDestructive() const { return m_isDestructive; }
    void setIsDestructive(bool destructive);
    static UIColorPtr destructiveColor();
    bool noneFont() const { return m_noneFont; }
    void setNoneFont(bool v) { m_noneFont = v; }

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    UIColorPtr titleColor() const { return m_titleColor; }
    void setTitleColor(UIColorPtr c) { m_titleColor = std::move(c); }
    UIColorPtr titleColorHighlighted() const { return m_titleColorHighlighted; }
    void setTitleColorHighlighted(UIColorPtr c) { m_titleColorHighlighted = std::move(c); }
    UIColorPtr backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(UIColorPtr c) { m_backgroundColor = std::move(c); }
    UIColorPtr backgroundColorHighlighted() const { return m_backgroundColorHighlighted; }
    void setBackgroundColorHighlighted(UIColorPtr c) { m_backgroundColorHighlighted = std::move(c); }
    UIFontPtr titleFont() const { return m_titleFont; }
    void setTitleFont(UIFontPtr f) { m_titleFont = std::move(f); }
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string id) { m_accessibilityIdentifier = std::move(id); }
    NSTextAlignment textAligment() const { return m_alignment; }
    void setTextAligment(NSTextAlignment a) { m_alignment = a; }
    double width() const { return m_width; }
    void setWidth(double w) { m_width = w; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double r) { m_cornerRadius = r; }
    UIColorPtr borderColor() const { return m_borderColor; }
    void setBorderColor(UIColorPtr c) { m_borderColor = std::move(c); }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double w) { m_borderWidth = w; }
    double verticalSpacing() const { return m_verticalSpacing; }
    void setVerticalSpacing(double s) { m_verticalSpacing = s; }
    const Block& alertAction() const { return m_block; }
    void setAlertAction(Block block) { m_block = std::move(block); }
    long index() const { return m_index; }
    void setIndex(long index) { m_index = index; }

private:
    std::string m_title;
    UIColorPtr m_titleColor;
    UIColorPtr m_titleColorHighlighted;
    UIColorPtr m_backgroundColor;
    UIColorPtr m_backgroundColorHighlighted;
    UIFontPtr m_titleFont;
    std::string m_accessibilityIdentifier;
    Block m_block;
    NSTextAlignment m_alignment { NSTextAlignment::Center };
    double m_width { 0 };
    double m_cornerRadius { 0 };
    UIColorPtr m_borderColor;
    double m_borderWidth { 0 };
    double m_verticalSpacing { 0 };
    long m_index { 0 };
    bool m_isDestructive { false };
    bool m_isCancel { false };
    bool m_noneFont { true };
};
