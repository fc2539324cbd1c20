#pragma once
// Whether a tap on a view does something: the view or one it sits in is a
// control, a list's cell, a text that takes typing, or carries a tap or
// press recognizer, and touches reach it (it and everything holding it
// take them). A title or a header showing the same text as a button takes
// none, so a journey naming that text means the button.
//
//   if (jv_viewTakesTouches(*label)) ...
//
// Thread-safety: main thread only.

class UIView;

bool jv_viewTakesTouches(const UIView& view);
