#pragma once
// JXWebHelpPages: opens the web kit's pages where lower layers ask for them:
// the network alert's Help shows the bundle's check_network page over the
// top screen, pushed when it sits in a navigation stack, else presented in
// one with a close item of its own.
//
//   JXWebHelpPages::install();   // at start-up, once
//
// Thread-safety: main thread only.

#include <optional>
#include <string>

class JXWebHelpPages {
public:
    static void install();
    // Shows a bundle page (a file path inside the bundle); nothing for none.
    static void showBundlePage(const std::optional<std::string>& path);
};
