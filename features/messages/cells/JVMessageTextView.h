#pragma once
// JVMessageTextView: message text that is read-only, does
// not scroll and offers no selection or menu. JVMessageContentText builds
// what the message cells show in it: the
// message's text and, when it has an action link, one space and the
// localised "message_center_detail" carrying the marker link
// kJVMessageActionURL, in #097FFF and underlined; the whole text with a
// line spacing of 4. A tap counts as a link tap only on text carrying
// the marker.
//
//   auto text = JVMessageContentText::attributed(message, UIFont::systemFontOfSize(14), JV_HexColor(0x22242C));
//   view->setAttributedText(text.value_or(NSAttributedString()));
//   if (view->linkAtPoint(point) == kJVMessageActionURL) ...;
//
// Thread-safety: main thread only.

#include <optional>
#include <string>

#include "platform/uikit/controls/UITextView.h"
#include "sdk/device/Message/JarvoSmartMessageListModel.h"

inline constexpr const char* kJVMessageActionURL = "jarvoSmart://JVMessageActionURL";

class JVMessageTextView : public UITextView {
    JV_CLASS(JVMessageTextView, UITextView)
public:
    JVMessageTextView();
    // The link value of the text under `point` (the view's coordinates).
    std::optional<std::string> linkAtPoint(CGPoint point) const;
    // No copy or select menu, ever.
    bool canPerformAction(const std::string&) const { return false; }
};

class JVMessageContentText {
public:
    // nullopt: no message text (empty content), so neither text nor link.
    // A message without a link gets its content without attributes of its
    // own (the view's font and colour apply).
    static std::optional<NSAttributedString> attributed(const JarvoSmartMessageListModel& message, UIFontPtr font,
        UIColorPtr colour);
    // Shows the message's text in `view` with the cell's font and colour.
    static void apply(UITextView& view, const JarvoSmartMessageListModel& message, UIFontPtr font, UIColorPtr colour);
    // The height a text view of `width` needs for the message; 0 for none.
    static double fittedHeight(const JarvoSmartMessageListModel& message, UIFontPtr font, UIColorPtr colour, double width);
};
