#pragma once
// A block run when a view is tapped (one finger, one tap).
//
//   bk_whenTapped(*avatar, [weak] { if (auto s = weak.lock()) s->showProfile(); });
//
// Each call adds a tap recognizer that waits for the view's earlier
// one-finger single-tap recognizers to fail, and replaces the stored
// block: a tap runs the latest block once. The view keeps the block (and
// what it captures) for its life: capture the view's owner weakly.
//
// Thread-safety: main thread only.

#include <functional>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIView.h"

void bk_whenTapped(UIView& view, Task block);
// The recognizers' action: runs the view's stored block, if any.
void jv_didReviceTapGesture(UIView& view);
