#pragma once
// JVWebScriptDialog: a page's script alert, confirm or text-input request
// shown as a system alert, presented animated by the screen's navigation
// controller (the screen itself when it has none). Alert: the message and
// "ok"; confirm: the message, "jv_cancel" (false) and "Confirm" (true);
// text input: the prompt as the title, a field whose placeholder is the
// page's default text, "jv_cancel" (no text) and "Confirm" (the field's
// text as typed: empty when nothing was typed, never the default text).
// A screen may give the alert a title of its own.
//
//   web->setScriptDialogHandler([weak](const WKScriptDialog& d, WKWebView::DialogCompletion done) {
//       auto self = weak.lock();
//       return self && JVWebScriptDialog::present(*self, d, std::move(done));
//   });
//
// Thread-safety: main thread only.

#include <optional>
#include <string>

#include "platform/webkit/WKWebView.h"

class UIViewController;

struct JVWebScriptDialog {
    // Always shows the dialog; `done` runs once, when a button is tapped.
    static bool present(UIViewController& screen, const WKScriptDialog& dialog, WKWebView::DialogCompletion done,
        const std::optional<std::string>& alertTitle = std::nullopt);
};
