#pragma once
// AppOutsideLinks: what the app does with an address that is not its own
// when something asks the system to open it (UIApplication::openURL: the
// beta invitation's "Join", the "browser" route's system pages, a share's
// link). An http or https address opens in the app's own web page, as a
// page from outside the app: it gets no script bridge into the app. Any
// other address is refused.
//
// The desktop's browser is not asked: the local cloud's pages are signed
// by the cloud's own authority, which only the app's web views trust, and
// handing an address to another program would run it with the address's
// own choice of handler.
//
//   AppOutsideLinks::attach(app);          // at launch
//
// Main thread only.

#include <memory>
#include <string>

class UIApplication;

class AppOutsideLinks {
public:
    static void attach(const std::shared_ptr<UIApplication>& app);
    // True when `url` is an http(s) address with a host and nothing a
    // browser would read otherwise (spaces, control characters).
    static bool isWebAddress(const std::string& url);
    // Opens a web address in the app's web page; false when it is not one
    // or no page could be shown.
    static bool open(const std::string& url);
};
