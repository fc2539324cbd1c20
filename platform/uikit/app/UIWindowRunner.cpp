/*
 * Launches the app and keeps it going in one of three ways: save a picture once the screen is
 * still, run the bare run loop, or show the screen in an SDL window. run() picks the way from the
 * parsed options. Timers, queued blocks and the window's frame callback all work from the main run
 * loop, which a finished journey or a closed window stops. Layer animations and a signature of the
 * scene together tell whether the screen is still, both when waiting for a screenshot and when
 * deciding whether a frame needs drawing.
 */
#include "platform/uikit/app/UIWindowRunner.h"

#include "platform/uikit/app/UIScreenTurner.h"
#include "platform/uikit/app/UIWindowTurn.h"

#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LaunchPhases.h"
#include "platform/foundation/PeerActivity.h"
#include "platform/foundation/URLLoadActivity.h"
#include "platform/foundation/WorkerActivity.h"
#include "platform/uikit/app/TouchEventTimes.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/XTestJourneyInput.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/render/SceneSignature.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/testing/UIControllerTree.h"
#include "platform/uikit/testing/UIJourneyPlayer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

#if __has_include(<SDL2/SDL.h>)
#include <SDL2/SDL.h>
// The headers are enough to build the desktop window; the library itself is looked up at run time
// by SDL::load(). Without them the short versions at the end of the file are built.
#define JV_HAVE_SDL_HEADERS 1
#endif

namespace {

// Goes depth first and ends at the first animation found, since a still layer may hold a moving
// one deep below it.
bool layerAnimates(const CALayer& layer)
{
    if (layer.hasAnimations())
        return true;
    for (auto& sub : layer.sublayers())
        if (sub && layerAnimates(*sub))
            return true;
    return false;
}

Result<double> parseNumber(const char* flag, const char* text)
{
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // Takes the whole text or nothing: "2.5" passes, "2x" stops at the x and is refused, and an
    // empty text reads as 0 and is not positive. !(v > 0) also refuses NaN, which v <= 0 would let
    // through, and the upper bound refuses infinity.
    if (!end || *end != '\0' || !(v > 0) || v > 1e6)
        return makeError("UIWindowRunner", 1, std::string(flag) + " needs a positive number, not \"" + text + "\"");
    return v;
}

// JV_JOURNEY_TIMES=FILE: when the journey started (seconds since 1970,
// so a caller can tell the launch from the steps) and each held step's
// seconds, one tab-separated line each.
void writeStepTimes(const std::vector<std::string>& names, const UIJourneyPlayer::Outcome& outcome, double startedAt)
{
    const char* path = std::getenv("JV_JOURNEY_TIMES");
    if (!path || !*path)
        return;
    std::ofstream out(path, std::ios::trunc);
    char line[64];
    std::snprintf(line, sizeof line, "%.3f\tstarted\n", startedAt);
    out << line;
    // The shorter list ends the loop, so a step without a time gets no line. Only the number
    // passes through the 64-byte buffer; a long name goes straight to the stream and is not cut.
    for (std::size_t i = 0; i < outcome.stepSeconds.size() && i < names.size(); ++i) {
        std::snprintf(line, sizeof line, "%.3f\t", outcome.stepSeconds[i]);
        out << line << names[i] << "\n";
    }
}

// What the screen showed when a step failed, where JV_JOURNEY_FAILURE_SCREEN
// names: a failure seen once in many plays is read from it.
void saveFailureScreen()
{
    const char* path = std::getenv("JV_JOURNEY_FAILURE_SCREEN");
    if (!path || !*path)
        return;
    // A picture that cannot be saved is only reported, so the journey's own failure stays the
    // result.
    if (auto saved = UIWindowRunner::saveScreenshot(path, 1.0); !saved)
        std::fprintf(stderr, "the failed step's screen: %s\n", saved.error().message().c_str());
}

// Where each window's screens stood: a page that shows but never appeared
// reads differently from one that never came.
void printFailureScreens()
{
    auto app = UIApplication::sharedApplication();
    if (!app)
        return;
    for (const auto& window : app->windows()) {
        auto root = window ? std::dynamic_pointer_cast<UIViewController>(window->rootViewController()) : nullptr;
        if (!root)
            continue;
        std::fprintf(stderr, "the screens of a window at the failure:\n%s", describeControllerTree(*root).c_str());
    }
}

} // namespace

// Unknown arguments are passed over, while a known flag with a missing or bad value ends the parse
// with an error. When a flag is repeated, the later value replaces the earlier one.
Result<UIWindowRunner::Options> UIWindowRunner::parseArguments(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&](const char* flag) -> Result<const char*> {
            if (i + 1 >= argc)
                return makeError("UIWindowRunner", 2, std::string(flag) + " needs a value");
            // Moves i onto the value so that the loop does not read it as a flag: in "--settle 2
            // --headless" i goes from 1 to 2 here and the loop resumes at 3. The next argument is
            // taken whatever it is, even if it begins with dashes.
            return argv[++i];
        };
        if (std::strcmp(a, "--headless") == 0) {
            o.headless = true;
        } else if (std::strcmp(a, "--screenshot") == 0) {
            JV_TRY(const char* path, value(a));
            o.screenshot = path;
            o.headless = true;
        } else if (std::strcmp(a, "--drive") == 0) {
            JV_TRY(const char* path, value(a));
            o.drive = path;
        } else if (std::strcmp(a, "--real-input") == 0) {
            o.realInput = true;
        } else if (std::strcmp(a, "--mark-shown") == 0) {
            JV_TRY(const char* text, value(a));
            if (*text == '\0')
                return makeError("UIWindowRunner", 2, std::string(a) + " needs a text to wait for");
            o.markShown = text;
        } else if (std::strcmp(a, "--settle") == 0) {
            JV_TRY(const char* text, value(a));
            JV_TRY(o.settleSeconds, parseNumber(a, text));
        } else if (std::strcmp(a, "--window-scale") == 0) {
            JV_TRY(const char* text, value(a));
            JV_TRY(o.windowScale, parseNumber(a, text));
        }
    }
    return o;
}

// Looks at animations only. Queued work and changes of content do not show here, so
// waitUntilSettled() adds its own tests for them.
bool UIWindowRunner::isSettled()
{
    for (auto& w : UIWindow::windows())
        if (layerAnimates(*w->layer()))
            return false;
    return true;
}

// Polls until the screen has been still for quietSeconds, and returns false once timeoutSeconds
// are spent. A real clock is waited for; a ManualClock is moved by the polling itself. With
// quietSeconds 0, one poll that runs no queued work and finds no animation is enough.
bool UIWindowRunner::waitUntilSettled(double quietSeconds, double timeoutSeconds)
{
    auto* manual = dynamic_cast<ManualClock*>(&Clock::current());
    // -1 means that no quiet period is under way. A change or an animation sets it back, so the
    // quiet time must be unbroken.
    double quietSince = -1;
    // Empty until the first poll, which therefore counts as a change when a quiet period is asked
    // for, and only gives the next poll something to compare with.
    std::optional<std::uint64_t> shown;
    auto settledNow = [&] {
        // Queued work runs before layout, and layout before the signature is taken, so what a
        // block changed is seen in this same poll.
        bool ran = NSRunLoop::runUntilIdle() > 0;
        for (auto& w : UIWindow::windows())
            w->layoutIfNeeded();
        // Over a quiet period only what the screen shows counts: a poll that
        // changes nothing there keeps no still screen from settling. With
        // none, the main queue must be idle too.
        bool changed = ran;
        if (quietSeconds > 0) {
            std::uint64_t now = SceneSignature::ofScreen();
            changed = shown != now;
            shown = now;
        }
        // With quietSeconds 0.5 and a clock stepped by 1/60, the first poll stores the signature,
        // the second starts the quiet period, and about 30 unchanged frames later the difference
        // reaches 0.5.
        double now = Clock::current().monotonicNow();
        if (changed || !isSettled())
            quietSince = -1;
        else if (quietSince < 0)
            quietSince = now;
        bool settled = quietSince >= 0 && now - quietSince >= quietSeconds;
        // A test's clock only moves when moved: step it a frame at a time.
        if (!settled && manual)
            manual->advance(1.0 / 60);
        return settled;
    };
    if (!manual)
        return NSRunLoop::runUntil(settledNow, timeoutSeconds);

    // With nothing under way elsewhere (no URL load, no peer exchange, no
    // task of the queues), a real wait between frames would only let the
    // clock stand, so the next frame follows at once. Each such frame counts
    // against the bound as the 10 ms wait it stands for, so the clock moves
    // no further than the waits would have let it.
    constexpr double kRealWaitPerFrame = 0.01;
    // The bound is measured on the steady clock because the current clock is the one being moved
    // here.
    const auto start = std::chrono::steady_clock::now();
    // With a timeout of 5 s and nothing under way elsewhere, about 500 frames use up the bound
    // (500 times 0.01), and the manual clock has then moved about 8.3 s.
    double skipped = 0;
    auto spent = [&] { return skipped + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    for (;;) {
        if (settledNow())
            return true;
        // Such work finishes in real time, not on the manual clock, so while there is some the
        // loop really waits, up to 10 ms a turn.
        bool elsewhere = URLLoadActivity::runningTaskCount() > 0 || PeerActivity::runningCount() > 0
            || WorkerActivity::tasksInHand() > 0;
        if (!elsewhere)
            skipped += kRealWaitPerFrame;
        else if (NSRunLoop::runUntil(settledNow, kRealWaitPerFrame))
            return true;
        if (spent() >= timeoutSeconds)
            return false;
    }
}

Status UIWindowRunner::saveScreenshot(const std::filesystem::path& path, double scale)
{
    auto image = ViewRenderer::snapshotScreen(scale);
    if (!image)
        return makeError("UIWindowRunner", 3, "nothing to draw: no visible window");
    JV_TRY(auto png, image->pngData());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Closed before the test: close() writes out what is still buffered, so a full disk may show
    // only then.
    out.close();
    if (!out)
        return makeError("UIWindowRunner", 4, "cannot write " + path.string());
    return {};
}

// Looks for the text up to 60 times a second and, once it is found, writes the mark to `out` and
// stops the timer. The timer and a block on the main queue share one check, and the `marked` flag
// keeps it from printing twice.
std::shared_ptr<NSTimer> UIWindowRunner::markWhenShown(const std::string& text, std::FILE* out)
{
    // The check must reach its own timer, which exists only after the check does, so the pointer
    // is filled in later. It is weak because a strong one inside the timer's closure would let the
    // timer keep itself alive.
    auto self = std::make_shared<std::weak_ptr<NSTimer>>();
    auto marked = std::make_shared<bool>(false);
    auto check = [text, out, self, marked] {
        if (*marked)
            return;
        for (auto& w : UIWindow::windows())
            w->layoutIfNeeded();
        // Taken before the search, so the time spent looking for the text is not counted as
        // layout. It is recorded only if the text is found.
        double laidOut = LaunchPhases::now();
        if (!UITestDriver::findViewWithText(text))
            return;
        LaunchPhases::markAt(LaunchPhases::Phase::FirstLayout, laidOut);
        // The frame a screen would show now: drawn whole before it counts.
        (void)ViewRenderer::snapshotScreen(0);
        LaunchPhases::mark(LaunchPhases::Phase::FirstDraw);
        *marked = true;
        // Where the launch's time went, on a line of its own after the mark.
        std::fprintf(out, "shown\n%s\n", LaunchPhases::line().c_str());
        std::fflush(out);
        if (auto timer = self->lock())
            timer->invalidate();
    };
    auto timer = NSTimer::scheduledTimer(1.0 / 60, true, check);
    *self = timer;
    // The first frame can follow the launch at once, not a frame later.
    DispatchQueue::main()->async(check);
    return timer;
}

// Returns 0 when all went well, 1 when the launch was refused or the screenshot not saved, 2 when
// the journey could not be loaded or real input is not possible, and 3 when the journey failed.
// After a successful launch, each way out terminates the app first.
int UIWindowRunner::run(const std::shared_ptr<UIApplication>& app, const Options& options, const Value& launchOptions)
{
    // Before the launch: the screen turns before any page hears of it.
    auto turner = UIScreenTurner::install();
    if (!app->launch(launchOptions)) {
        std::fprintf(stderr, "the app refused to launch\n");
        return 1;
    }
    LaunchPhases::mark(LaunchPhases::Phase::Launched);
    std::shared_ptr<NSTimer> marker;
    if (options.markShown)
        marker = markWhenShown(*options.markShown, stdout);
    // This branch returns before the journey is looked at, so with --screenshot a --drive file is
    // not played.
    if (options.screenshot) {
        if (!waitUntilSettled(options.settleSeconds, options.maxSettleSeconds))
            std::fprintf(stderr, "the screen did not settle within %.0f s; saving it as it is\n", options.maxSettleSeconds);
        auto saved = saveScreenshot(*options.screenshot);
        // Before the result is tested, so the app is terminated whether or not the file was
        // written.
        app->terminate();
        if (!saved) {
            std::fprintf(stderr, "screenshot: %s\n", saved.error().message().c_str());
            return 1;
        }
        return 0;
    }
    int status = 0;
    std::shared_ptr<UIJourneyPlayer> journey;
    if (options.drive) {
        auto loaded = UIJourneyPlayer::fromFile(*options.drive);
        if (!loaded) {
            std::fprintf(stderr, "journey: %s\n", loaded.error().message().c_str());
            app->terminate();
            return 2;
        }
        journey = *loaded;
        // Steps wait for what they need ("waitFor"), so the journey starts
        // with the run loop.
        DispatchQueue::main()->async([journey, &status] {
            double startedAt = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
            std::vector<std::string> names;
            for (const auto& step : journey->steps())
                names.push_back(step.name);
            journey->play([&status, names = std::move(names), startedAt](const UIJourneyPlayer::Outcome& outcome) {
                writeStepTimes(names, outcome, startedAt);
                if (outcome.passed) {
                    std::fprintf(stderr, "journey passed: %zu steps\n", outcome.stepsRun);
                } else {
                    std::fprintf(stderr, "journey failed at %s\n", outcome.failure.c_str());
                    saveFailureScreen();
                    printFailureScreens();
                    status = 3;
                }
                // Ends the loop that run() or runDesktop() is in; run() then returns the status
                // set above.
                NSRunLoop::stop();
            });
        });
    }
    // desktopAvailable() is asked last because it loads SDL, which the other two tests can make
    // needless.
    if (options.realInput && (!journey || options.headless || !desktopAvailable())) {
        std::fprintf(stderr, "journey: --real-input plays a --drive journey through the desktop window: it needs a display "
                             "(DISPLAY, such as Xvfb's) and SDL2, and no --headless\n");
        app->terminate();
        return 2;
    }
    if (!options.headless && desktopAvailable()) {
        // The window gets the journey only when its steps are to arrive as real input; otherwise
        // the window just shows it playing. A failed journey's 3 goes before the window's own
        // status.
        int desktop = runDesktop(app, options, options.realInput ? journey : nullptr);
        return status != 0 ? status : desktop;
    }
    NSRunLoop::run();
    app->terminate();
    return status;
}

#ifdef JV_HAVE_SDL_HEADERS

namespace {

// SDL2 is looked up when the desktop window is wanted, so the programs
// and tests run (headless) where it is not installed.
struct SDL {
    void* handle { nullptr };
// Each member takes its name and type from the header's declaration, so calls through the struct
// are type-checked like direct ones. A function added to this list needs a line in load() too, or
// it stays null.
#define JV_SDL_FN(name) decltype(&::name) name { nullptr };
    JV_SDL_FN(SDL_Init)
    JV_SDL_FN(SDL_Quit)
    JV_SDL_FN(SDL_GetError)
    JV_SDL_FN(SDL_CreateWindow)
    JV_SDL_FN(SDL_DestroyWindow)
    JV_SDL_FN(SDL_CreateRenderer)
    JV_SDL_FN(SDL_DestroyRenderer)
    JV_SDL_FN(SDL_CreateTexture)
    JV_SDL_FN(SDL_DestroyTexture)
    JV_SDL_FN(SDL_UpdateTexture)
    JV_SDL_FN(SDL_RenderClear)
    JV_SDL_FN(SDL_RenderCopy)
    JV_SDL_FN(SDL_RenderCopyEx)
    JV_SDL_FN(SDL_RenderPresent)
    JV_SDL_FN(SDL_PollEvent)
    JV_SDL_FN(SDL_StartTextInput)
    JV_SDL_FN(SDL_GetWindowPosition)
    JV_SDL_FN(SDL_EventState)
#undef JV_SDL_FN

    bool load()
    {
        if (handle)
            return true;
        // RTLD_NOW makes an unresolved symbol fail here and not at some later call; RTLD_LOCAL
        // keeps SDL's names out of the lookups of other libraries.
        handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return false;
        bool ok = true;
// The first missing function makes ok false, and && then skips the remaining lookups.
#define JV_SDL_LOAD(name) ok = ok && (name = reinterpret_cast<decltype(name)>(dlsym(handle, #name))) != nullptr;
        JV_SDL_LOAD(SDL_Init)
        JV_SDL_LOAD(SDL_Quit)
        JV_SDL_LOAD(SDL_GetError)
        JV_SDL_LOAD(SDL_CreateWindow)
        JV_SDL_LOAD(SDL_DestroyWindow)
        JV_SDL_LOAD(SDL_CreateRenderer)
        JV_SDL_LOAD(SDL_DestroyRenderer)
        JV_SDL_LOAD(SDL_CreateTexture)
        JV_SDL_LOAD(SDL_DestroyTexture)
        JV_SDL_LOAD(SDL_UpdateTexture)
        JV_SDL_LOAD(SDL_RenderClear)
        JV_SDL_LOAD(SDL_RenderCopy)
        JV_SDL_LOAD(SDL_RenderCopyEx)
        JV_SDL_LOAD(SDL_RenderPresent)
        JV_SDL_LOAD(SDL_PollEvent)
        JV_SDL_LOAD(SDL_StartTextInput)
        JV_SDL_LOAD(SDL_GetWindowPosition)
        JV_SDL_LOAD(SDL_EventState)
#undef JV_SDL_LOAD
        if (!ok) {
            // All or nothing: after a failure the pointers already filled lead into a closed
            // library, so they may be called only when load() returned true. Clearing the handle
            // lets the next call try again.
            dlclose(handle);
            handle = nullptr;
        }
        return ok;
    }
};

SDL& sdl()
{
    static SDL& s = *new SDL();
    return s;
}

// Mouse as one finger.
struct Pointer {
    std::shared_ptr<UITouch> touch;
    std::weak_ptr<UIWindow> window;
    TouchEventTimes times;
    // The X server's time of the event SDL tells of next, when it said.
    std::optional<std::uint32_t> serverTime;
};

// Passes one mouse event on as a touch. The window is chosen at Began and kept until the release,
// so a drag that leaves it still reports to it. A press outside the windows makes no touch, and
// the moves and release that follow are then dropped.
void sendTouch(Pointer& p, UITouchPhase phase, CGPoint screen, std::optional<std::uint32_t> serverTime)
{
    if (phase == UITouchPhase::Began) {
        auto w = UIWindow::windowAtPoint(screen);
        if (!w)
            return;
        p.touch = std::make_shared<UITouch>();
        p.window = w;
    }
    auto w = p.window.lock();
    if (!p.touch || !w)
        return;
    // From screen to window coordinates: in a window at (0, 100), a press at (50, 130) becomes
    // (50, 30).
    CGPoint local { screen.x - w->frame().origin.x, screen.y - w->frame().origin.y };
    p.touch->update(phase, local, p.times.stamp(phase, serverTime, Clock::current().monotonicNow()));
    w->sendTouches({ p.touch }, phase);
    // With the touch gone, moving the mouse with no button held sends nothing.
    if (phase == UITouchPhase::Ended || phase == UITouchPhase::Cancelled)
        p.touch.reset();
}

// Where a journey's real press landed, for reading a step that saw no
// answer: the hit view and its ancestors, innermost first.
void tellPress(const Pointer& p, CGPoint screen)
{
    std::string chain;
    auto view = p.touch ? p.touch->view() : nullptr;
    for (int depth = 0; view && depth < 6; view = view->superview(), ++depth)
        chain += std::string(depth ? " < " : "") + view->className();
    // Without a touch, no window lay under the point; with a touch but no view, the window was
    // found but nothing in it was hit.
    if (chain.empty())
        chain = p.touch ? "no view" : "no window";
    std::fprintf(stderr, "journey: pressed at %.0f,%.0f on %s\n", screen.x, screen.y, chain.c_str());
}

// Null when there is no key window or nothing in it has focus, so callers test it before sending
// text or keys.
UIResponder* firstResponder()
{
    auto key = UIWindow::keyWindow();
    return key ? key->firstResponder() : nullptr;
}

} // namespace

bool UIWindowRunner::desktopAvailable()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display, and without a display SDL is not even
    // loaded.
    bool hasDisplay = (display && *display) || (wayland && *wayland);
    return hasDisplay && sdl().load();
}

// Opens the window, feeds it from a timer on the main run loop and takes it down when the loop
// stops. If SDL cannot start or cannot make its objects, the app goes on without a window and 0 is
// returned.
int UIWindowRunner::runDesktop(const std::shared_ptr<UIApplication>& app, const Options& options,
    const std::shared_ptr<UIJourneyPlayer>& journey)
{
    auto& s = sdl();
    if (s.SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no desktop window (%s); running headless\n", s.SDL_GetError());
        NSRunLoop::run();
        app->terminate();
        return 0;
    }
    CGRect screen = UIScreen::mainScreen()->bounds();
    double scale = options.windowScale;
    // Points times scale, cut to whole pixels: 375 points at 1.5 are 562.5 and give 562. The
    // window keeps this size, while textureWidth and textureHeight follow the screen when it
    // turns.
    const int width = int(screen.width() * scale), height = int(screen.height() * scale);
    int textureWidth = width, textureHeight = height;
    SDL_Window* window = s.SDL_CreateWindow("Kalvor Smart", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window ? s.SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? s.SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height) : nullptr;
    // Each creation above needs the one before it, so testing the texture covers all three.
    if (!texture) {
        // SDL's error text is read before the clean-up calls, which could replace it.
        std::fprintf(stderr, "no desktop window (%s); running headless\n", s.SDL_GetError());
        if (renderer)
            s.SDL_DestroyRenderer(renderer);
        if (window)
            s.SDL_DestroyWindow(window);
        s.SDL_Quit();
        NSRunLoop::run();
        app->terminate();
        return 0;
    }
    s.SDL_StartTextInput();
    // The X events themselves too, for the server's times of the mouse's.
    s.SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);

    // Left button presses and releases, characters and returns handled: real
    // input counts as delivered once the window has taken it.
    // The window keeps its shape; a turned screen shows turned inside it.
    const CGSize windowSize { screen.width(), screen.height() };
    // Built anew at each call from the present bounds and orientation, so closures made before a
    // turn still map points rightly after it.
    auto turn = [windowSize] {
        CGRect now = UIScreen::mainScreen()->bounds();
        return UIWindowTurn { .window = windowSize, .screen = now.size,
            .orientation = UIDevice::currentDevice()->interfaceOrientation() };
    };
    // Raised by the frame closure and read by the journey's input, both by reference, which holds
    // because the run loop runs inside this call.
    std::uint64_t handled = 0;
    if (journey) {
        // The window's origin is asked for each time, since the user may move it. windowPoint maps
        // screen to window, the opposite way to toScreen below, which maps the click back when it
        // arrives.
        auto input = XTestJourneyInput::make({
            .windowOrigin = [&s, window] {
                int x = 0, y = 0;
                s.SDL_GetWindowPosition(window, &x, &y);
                return CGPoint { double(x), double(y) };
            },
            .scale = scale,
            .handled = [&handled] { return handled; },
            .windowPoint = [turn](CGPoint p) { return turn().windowPoint(p); },
        });
        if (!input) {
            std::fprintf(stderr, "journey: %s\n", input.error().message().c_str());
            app->terminate();
            s.SDL_DestroyTexture(texture);
            s.SDL_DestroyRenderer(renderer);
            s.SDL_DestroyWindow(window);
            s.SDL_Quit();
            return 2;
        }
        journey->setInput(*input);
    }

    Pointer pointer;
    // The signature of the scene last drawn. Empty forces a draw, as at the start, after an
    // exposure and after a change of size.
    std::optional<std::uint64_t> presented;
    // At scale 2 the pixel (100, 60) is the window point (50, 30), which screenPoint() then maps
    // onto the screen.
    auto toScreen = [scale, turn](int x, int y) { return turn().screenPoint(CGPoint { x / scale, y / scale }); };
    auto frame = [&] {
        SDL_Event e;
        // The queue is emptied before drawing, so one picture shows the effect of all the waiting
        // events.
        while (s.SDL_PollEvent(&e)) {
            // An X event's time belongs to the one SDL event made of it.
            auto serverTime = [&pointer] { return std::exchange(pointer.serverTime, std::nullopt); };
            switch (e.type) {
            case SDL_QUIT: NSRunLoop::stop(); break;
            case SDL_SYSWMEVENT:
                // X's own input extension reports the same moment without a time first.
                if (auto time = TouchEventTimes::serverTimeOf(e))
                    pointer.serverTime = time;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    sendTouch(pointer, UITouchPhase::Began, toScreen(e.button.x, e.button.y), serverTime());
                    if (journey)
                        tellPress(pointer, toScreen(e.button.x, e.button.y));
                    // Raised after the touch is sent, so whoever sees the new count knows that the
                    // press has been delivered.
                    ++handled;
                }
                break;
            case SDL_MOUSEMOTION:
                if (pointer.touch)
                    sendTouch(pointer, UITouchPhase::Moved, toScreen(e.motion.x, e.motion.y), serverTime());
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    sendTouch(pointer, UITouchPhase::Ended, toScreen(e.button.x, e.button.y), serverTime());
                    ++handled;
                }
                break;
            // UTF-8 continuation bytes have the form 10xxxxxx and are left out of the count: "é"
            // is C3 A9, where C3 & C0 gives C0 and counts, and A9 & C0 gives 80 and does not, so
            // it adds one.
            case SDL_TEXTINPUT:
                // Each character, not each key: X's quick presses can read as repeats.
                for (const char* c = e.text.text; *c; ++c)
                    if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80)
                        ++handled;
                if (auto* r = firstResponder())
                    r->insertText(e.text.text);
                break;
            case SDL_KEYDOWN:
                // Backspace and return are acted on as keys. Other characters are left to
                // SDL_TEXTINPUT, or they would be entered twice.
                if (auto* r = firstResponder()) {
                    if (e.key.keysym.sym == SDLK_BACKSPACE)
                        r->deleteBackward();
                    else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                        r->handleReturnKey();
                }
                // Apart from the block above, so a return counts even when nothing has focus.
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    ++handled;
                break;
            case SDL_WINDOWEVENT:
                // The app's states follow the window: focus stands for active, and minimizing for
                // the background.
                switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: app->becomeActive(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: app->resignActive(); break;
                case SDL_WINDOWEVENT_MINIMIZED: app->enterBackground(); break;
                case SDL_WINDOWEVENT_RESTORED: app->enterForeground(); break;
                case SDL_WINDOWEVENT_EXPOSED: presented.reset(); break;
                default: break;
                }
                break;
            default: break;
            }
        }
        // The screen turned (a page went full screen): the picture it
        // draws takes the turned size; the window stays as it is.
        CGRect now = UIScreen::mainScreen()->bounds();
        if (int w = int(now.width() * scale), h = int(now.height() * scale); w != textureWidth || h != textureHeight) {
            SDL_Texture* resized = s.SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            // The old texture goes only once the new one exists. If creation fails, the size test
            // before the upload skips pictures of the new size, and the next frame tries again.
            if (resized) {
                s.SDL_DestroyTexture(texture);
                texture = resized;
                textureWidth = w;
                textureHeight = h;
                presented.reset();
            }
        }
        // A still screen costs no frame: draw only when it changed or animates.
        for (auto& w : UIWindow::windows())
            w->layoutIfNeeded();
        // Taken after layout, so it describes the positions about to be drawn.
        std::uint64_t signature = SceneSignature::ofScreen();
        if (presented && signature == *presented && isSettled())
            return;
        presented = signature;
        auto image = ViewRenderer::snapshotScreen(scale);
        if (!image || !image->surface())
            return;
        cairo_surface_t* surface = image->surface();
        // Cairo may hold drawing back, so it must be flushed before its pixels are read directly.
        cairo_surface_flush(surface);
        // The upload reads as many rows and columns as the texture has, so a smaller picture would
        // be read past its end.
        if (cairo_image_surface_get_width(surface) != textureWidth || cairo_image_surface_get_height(surface) != textureHeight)
            return;
        // The stride goes along because cairo may pad its rows.
        s.SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
        s.SDL_RenderClear(renderer);
        // SDL places the rectangle first and then turns it about its own centre. For a 375 by 667
        // window and a 667 by 375 picture it starts at (-146, 146), with its centre at (187.5,
        // 333.5), the window's own, so a quarter turn fills the window exactly.
        if (int quarters = turn().quarterTurns(); quarters != 0) {
            // Turned about the window's centre: the picture's long side runs down the window.
            SDL_Rect onWindow { (width - textureWidth) / 2, (height - textureHeight) / 2, textureWidth, textureHeight };
            s.SDL_RenderCopyEx(renderer, texture, nullptr, &onWindow, 90.0 * quarters, nullptr, SDL_FLIP_NONE);
        } else {
            s.SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        }
        s.SDL_RenderPresent(renderer);
    };
    auto timer = NSTimer::scheduledTimer(1.0 / 30, true, frame);
    NSRunLoop::run();
    // The frame closure refers to locals of this call, so the timer is stopped before the texture,
    // renderer and window go.
    timer->invalidate();
    app->terminate();
    // The reverse of the order of creation: a texture belongs to its renderer, and the renderer to
    // its window.
    s.SDL_DestroyTexture(texture);
    s.SDL_DestroyRenderer(renderer);
    s.SDL_DestroyWindow(window);
    s.SDL_Quit();
    return 0;
}

#else

// With no SDL headers, run() therefore takes the headless way and refuses --real-input.
bool UIWindowRunner::desktopAvailable() { return false; }

// Keeps the same contract as the windowed version: run the loop, terminate the app, answer 0.
int UIWindowRunner::runDesktop(const std::shared_ptr<UIApplication>& app, const Options&, const std::shared_ptr<UIJourneyPlayer>&)
{
    NSRunLoop::run();
    app->terminate();
    return 0;
}

#endif
