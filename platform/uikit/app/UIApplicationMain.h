#pragma once
// The program entry of an app: makes the shared application (of
// `principalClassName` when it names a registered UIApplication class),
// creates the delegate of the class named `delegateClassName` through the
// class registry, launches the app and runs it in the window runner until
// it is closed (or, with --screenshot, until its launch settled). Returns
// the process exit status: 0, or 1 when the delegate class is unknown,
// the launch was refused or the screenshot could not be written.
//
//   int main(int argc, char** argv) { ...; return UIApplicationMain(argc, argv, {}, "AppDelegate"); }
//
// Arguments it reads (others are left to the program): --headless,
// --screenshot FILE.png, --settle SECONDS, --window-scale N (see
// UIWindowRunner). The caller has adopted the main thread first.

#include <string_view>

int UIApplicationMain(int argc, char** argv, std::string_view principalClassName, std::string_view delegateClassName);
