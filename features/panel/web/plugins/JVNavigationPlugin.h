#pragma once
// nav (older family), answering the empty text unless a parameter is bad
// (the text envelope's 4001 "<name> parameter invalid"):
//
//   hideTopBar, showTopBar            the container's top bar
//   title {"title"}                   the container's title
//   topBarBgColor {"color"}           the bar's colour from a hex text
//   backButtonTap, cancelButtonTap    back in the page history, else leave the screen
//   setRightUrlButton {"title", "url"}  a right item that opens the address in
//                                       this container; without both, no right item
//   gotoRouter {"router"}             opens the app route
//   backToPage {"page": n}            the history entry n steps away (negative
//                                     back); nothing when there is none
//
// Thread-safety: main thread only.

#include <optional>
#include <string>

#include "features/panel/web/JVHybridPlugin.h"

class JVNavigationBarItem;

class JVNavigationPlugin : public JVBasePlugin {
    JV_CLASS(JVNavigationPlugin, JVBasePlugin)
public:
    JVNavigationPlugin();

    const std::optional<std::string>& rightButtonUrl() const { return m_rightButtonUrl; }
    void clickRightUrlButton(JVNavigationBarItem& item);

private:
    std::optional<std::string> m_rightButtonUrl;
};
