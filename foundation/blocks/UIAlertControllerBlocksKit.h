#pragma once
// Block helpers for alerts and action sheets: buttons that take handler
// blocks, addressed by button index (the order they were added in), and a
// block that hears which button dismissed the alert.
//
//   auto alert = bk_alertViewWithTitle_message("Remove device?", "It leaves every scene.");
//   bk_setCancelButtonWithTitle_handler(*alert, std::nullopt, nullptr);   // "Cancel", localised
//   bk_addButtonWithTitle_handler(*alert, "Remove", [weak] { if (auto s = weak.lock()) s->remove(); });
//   screen->presentViewController(alert, true);
//
//   bk_showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_handler(
//       "Saved", "", std::nullopt, {}, nullptr);                             // one "Dismiss" button
//
// Only buttons added through these helpers reach their handlers and the
// proxy delegate (jv_delegate). Handlers run once the alert is gone. The
// alert keeps its handlers and what they capture: capture owners weakly.
// A sheet's empty cancel title becomes "Cancel", as on a phone.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/blocks/JVAlertViewDelegate.h"
#include "platform/uikit/controllers/UIAlertController.h"

std::shared_ptr<UIAlertController> bk_alertViewWithTitle(std::string title);
std::shared_ptr<UIAlertController> bk_alertViewWithTitle_message(std::string title, std::string message);
std::shared_ptr<UIAlertController> bk_actionSheetWithTitle(std::optional<std::string> title);

// The alert's proxy delegate, made on first use and kept by the alert.
std::shared_ptr<JVAlertViewDelegate> jv_delegate(UIAlertController& alert);

// Each answers the new button's index.
long bk_addButtonWithTitle_handler(UIAlertController& alert, std::string title, Task handler);
long bk_setDestructiveButtonWithTitle_handler(UIAlertController& alert, std::string title, Task handler);
// An empty or missing title becomes the localised "Cancel". When the alert
// already has a cancel button, the handler goes to that one.
long bk_setCancelButtonWithTitle_handler(UIAlertController& alert, std::optional<std::string> title, Task handler);

// A null handler removes the stored one.
void bk_setHandler_forButtonAtIndex(UIAlertController& alert, Task handler, long index);
Task bk_handlerForButtonAtIndex(UIAlertController& alert, long index);

// -1 without a cancel button.
long bk_cancelButtonIndex(const UIAlertController& alert);
Task bk_cancelBlock(UIAlertController& alert);
// On an alert without a cancel button, a block adds one (titled "Cancel");
// otherwise it sets (or, when null, removes) the cancel button's handler.
void bk_setCancelBlock(UIAlertController& alert, Task block);

// Builds the alert (a missing cancel title with no other titles becomes
// the localised "Dismiss"), adds the other buttons in order, hands
// `handler` the index of the button that dismissed it, and presents it
// over the key window's top screen.
std::shared_ptr<UIAlertController> bk_showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_handler(
    std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles, JVAlertViewDelegate::DismissBlock handler);
