#pragma once
// Block handlers for control events.
//
// Handlers are kept per exact event mask: removing the handlers of
// touch-down leaves those of touch-up-inside alone, and removing a mask
// that combines both removes nothing, since no handler was added for that
// exact mask.
//
//   bk_addEventHandler(*button, [weak](UIControl&) { if (auto s = weak.lock()) s->save(); },
//       UIControlEventTouchUpInside);
//   bk_removeEventHandlersForControlEvents(*button, UIControlEventTouchUpInside);
//
// The control keeps its handlers (and what they capture) until they are
// removed or the control goes away: capture the control's owner weakly.
//
// Thread-safety: main thread only.

#include <functional>

#include "platform/uikit/controls/UIControl.h"

void bk_addEventHandler(UIControl& control, std::function<void(UIControl& sender)> handler, unsigned controlEvents);
void bk_removeEventHandlersForControlEvents(UIControl& control, unsigned controlEvents);
bool bk_hasEventHandlersForControlEvents(const UIControl& control, unsigned controlEvents);
