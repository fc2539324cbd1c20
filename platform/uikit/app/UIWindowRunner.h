#pragma once
// UIWindowRunner: shows the app. On a desktop with a display it opens one
// window of the main screen's size (SDL2, loaded when the program starts;
// nothing links against it), draws what the app's windows show whenever
// it changed (a still screen costs no frames), turns the mouse into touches and the keyboard into text for the
// first responder, and maps focus and minimising to the app becoming
// active, inactive, background and foreground. When a page turns the
// interface (full screen), the screen turns with it (UIScreenTurner); the
// window keeps its shape and shows the turned screen a quarter turn round
// inside it, clicks mapped back (UIWindowTurn). Without a display, or with
// --headless, it runs the main run loop with nothing on screen.
//
// With --screenshot FILE.png it waits until the launch has settled (what
// the screen shows unchanged and nothing animating for --settle seconds,
// at most 15 s; work that changes nothing on screen does not count),
// writes the screen there, and ends the app.
//
// With --drive FILE.json it plays that journey (UIJourneyPlayer) once the
// launch has settled, headless or in the window, and ends the app: exit
// status 0 when every step held, 3 naming the failed step on stderr, 2 for
// a journey file it cannot read. With --real-input as well it plays the
// journey's taps and typing as real mouse and keyboard input into the
// desktop window (XTestJourneyInput; an X display such as Xvfb's), so the
// window's own input path is what the journey tests; exit status 2 when
// there is no window or no XTest to play through.
//
// With --mark-shown TEXT it watches the screen at every frame (60 a
// second, and once right after the launch) until a visible view shows
// TEXT, then lays out and draws that frame and writes a line, "shown", on
// standard output: how a launch is timed from outside, up to the first
// frame a user sees. A second line tells where the time went
// (LaunchPhases::line(): main entered, launch done, that frame laid out
// and drawn).
//
// The loop ends with NSRunLoop::stop() (a signal, closing the window).
// Main thread only.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class NSTimer;
class UIApplication;
class UIJourneyPlayer;

class UIWindowRunner {
public:
    struct Options {
        bool headless { false };
        std::optional<std::filesystem::path> screenshot;
        std::optional<std::filesystem::path> drive;
        // The journey's taps and keys go through the desktop's real input
        // (XTest) into the window, not straight to the app's windows.
        bool realInput { false };
        std::optional<std::string> markShown;
        // How long the screen must stay still to count as settled: longer
        // than a once-a-second countdown (the splash's) keeps still.
        double settleSeconds { 1.5 };
        double maxSettleSeconds { 15 };
        // Window pixels per point.
        double windowScale { 1 };
    };

    // Reads the runner's arguments; a bad value is an error naming it.
    static Result<Options> parseArguments(int argc, char** argv);
    // Launches `app` and runs it; returns the exit status.
    static int run(const std::shared_ptr<UIApplication>& app, const Options& options, const Value& launchOptions = {});

    // True when the main queue has nothing ready and no visible layer animates.
    static bool isSettled();
    // Runs the main queue until the screen stayed settled for `quietSeconds`
    // (of the installed clock): nothing animating and nothing changed on
    // screen; with 0, until the main queue is idle and nothing animates.
    // False when `timeoutSeconds` of real time passed first; with a test's
    // clock, a frame stepped at once (nothing under way elsewhere) counts
    // as 10 ms of it.
    static bool waitUntilSettled(double quietSeconds, double timeoutSeconds);
    // The screen (every visible window) as PNG, at `scale` (0: the screen's).
    static Status saveScreenshot(const std::filesystem::path& path, double scale = 0);
    // Whether a desktop window can be opened here (a display and SDL2).
    static bool desktopAvailable();

    // The frame timer of --mark-shown, writing its line to `out`; it stops
    // itself once it has marked. Keep it for as long as it should watch.
    static std::shared_ptr<NSTimer> markWhenShown(const std::string& text, std::FILE* out);

private:
    static int runDesktop(const std::shared_ptr<UIApplication>& app, const Options& options,
        const std::shared_ptr<UIJourneyPlayer>& journey = nullptr);
};
