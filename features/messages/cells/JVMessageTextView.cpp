/*
 * Turns a message into the text its cell shows and measures the height that text needs. attributed
 * makes the styled text, apply puts it or the plain content into a view, and fittedHeight runs the
 * same apply on a temporary view, so measured and shown text agree.
 */
#include "features/messages/cells/JVMessageTextView.h"

#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageTextView);

JVMessageTextView::JVMessageTextView()
{
    setEditable(false);
    setBackgroundColor(UIColor::clearColor());
}

std::optional<std::string> JVMessageTextView::linkAtPoint(CGPoint point) const
{
    auto index = characterIndexAtPoint(point);
    if (!index)
        return std::nullopt;
    return attributedText().attributesAtIndex(*index).link;
}

std::optional<NSAttributedString> JVMessageContentText::attributed(const JarvoSmartMessageListModel& message,
    UIFontPtr font, UIColorPtr colour)
{
    if (message.msgContent.empty())
        return std::nullopt;
    if (message.actionURL.empty())
        return NSAttributedString(message.msgContent);
    std::string detail = jv_localized("message_center_detail");
    auto style = std::make_shared<NSParagraphStyle>();
    style->setLineSpacing(4);
    NSAttributedString text(message.msgContent + " " + detail,
        { .font = std::move(font), .foregroundColor = std::move(colour), .paragraphStyle = style });
    // The link range is counted back from the end in UTF-16 units, as NSAttributedString ranges
    // are. With the content "Hello" and a detail of 4 units the text has 10, so the link starts at
    // 6 and the joining space stays plain.
    std::size_t length = utf16Length(detail);
    text.addAttributes({ .foregroundColor = JV_HexColor(0x097FFF), .underlineStyle = 1, .link = kJVMessageActionURL },
        { text.length() - length, length });
    return text;
}

void JVMessageContentText::apply(UITextView& view, const JarvoSmartMessageListModel& message, UIFontPtr font,
    UIColorPtr colour)
{
    auto text = attributed(message, font, colour);
    // Font and colour go in before the text: in UIKit setting them later restyles the whole text
    // and would wipe the link's own colour.
    view.setFont(font);
    view.setTextColor(colour);
    if (!text)
        view.setText("");
    else if (message.actionURL.empty())
        view.setText(message.msgContent);
    else
        view.setAttributedText(*text);
}

double JVMessageContentText::fittedHeight(const JarvoSmartMessageListModel& message, UIFontPtr font, UIColorPtr colour,
    double width)
{
    if (message.msgContent.empty())
        return 0;
    JVMessageTextView sizing;
    apply(sizing, message, std::move(font), std::move(colour));
    // 1e6 leaves the height practically unbounded; rounding up, say 40.2 to 41, keeps the last
    // line from being cut.
    return std::ceil(sizing.sizeThatFits({ width, 1e6 }).height);
}
