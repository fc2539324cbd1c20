#pragma once
// How the journey player finds what a step names on screen: by the text a
// view shows, what a screen reader says of it, or a link's text inside a
// text, preferring of several the one a tap does something on.
//
//   auto view = UIJourneyTargets::shown("Weather");     // the row, not the title
//   auto aim = UIJourneyTargets::aimAt(*view, "Details"); // a link's centre
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/geometry/CGPoint.h"

class UIView;

namespace UIJourneyTargets {

// What a person reads on a view: its text, else what a screen reader says.
bool showsText(const UIView& view, const std::string& text);
// The front-most view showing the text.
std::shared_ptr<UIView> frontShown(const std::string& text);
// Of the views showing the text (or a text view holding a link of that
// text), the front-most one a tap does something on and reaches; with none
// such, the front-most showing it. A row's text that a control in the same
// row is labelled with (a switch named as its row) names that control.
std::shared_ptr<UIView> shown(const std::string& text);
// Whether a view named by `name` (its identifier, text, screen reader's
// label or a link's text) shows outside a page being left: a page sliding
// away shows its texts for a moment, but what a step waits for is on the
// page that stays.
bool showsOnAStayingPage(const std::string& name);
// Where in the view (its own coordinates) a tap naming the text lands: the
// centre of the link of that text inside a text view; nullopt for the
// view's centre.
std::optional<CGPoint> aimAt(const UIView& view, const std::string& text);

} // namespace UIJourneyTargets
