/*
 * Plays presses, moves, releases and text into an X server as faked XTest events. make() checks
 * the options, loads the X libraries at run time, opens a display and asks for the extension; the
 * object it returns owns that display until it is destroyed. Gestures and type() queue their
 * events and then call flush(), which waits for the server unless a paced course is under way.
 * press(), release() and key() raise m_sent, and delivered() compares that with the window's own
 * count. Without the X headers a second set of bodies is built, whose make() and input calls
 * return errors.
 */
#include "platform/uikit/app/XTestJourneyInput.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#if __has_include(<X11/Xlib.h>) && __has_include(<X11/extensions/XTest.h>)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// Xlib's own Status (an int) would hide ours.
#undef Status
// Set only when both headers are found; it picks which of the two implementations below is built.
#define JV_HAVE_XTEST_HEADERS 1
#endif

namespace {

constexpr const char* kDomain = "XTestJourneyInput";

} // namespace

#ifdef JV_HAVE_XTEST_HEADERS

// The X functions as pointers, filled in by load(), so a build with the headers still has no link
// dependency on the libraries.
struct XTestJourneyInput::Library {
    void* x11 { nullptr };
    void* xtst { nullptr };
// decltype takes the signature from the header's own declaration without using the function, so
// the linker has nothing to resolve. The :: is needed because the member has the same name.
#define JV_X_FN(name) decltype(&::name) name { nullptr };
    JV_X_FN(XOpenDisplay)
    JV_X_FN(XCloseDisplay)
    JV_X_FN(XFlush)
    JV_X_FN(XSync)
    JV_X_FN(XKeysymToKeycode)
    JV_X_FN(XGetKeyboardMapping)
    JV_X_FN(XFree)
    JV_X_FN(XTestQueryExtension)
    JV_X_FN(XTestFakeMotionEvent)
    JV_X_FN(XTestFakeButtonEvent)
    JV_X_FN(XTestFakeKeyEvent)
#undef JV_X_FN

    bool load()
    {
        if (x11 && xtst)
            return true;
        x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        // Opened only after libX11, so the single test of xtst below covers a failure of either
        // library.
        xtst = x11 ? dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (!xtst)
            return false;
        bool ok = true;
// One name serves as both member and symbol string, so the two cannot drift apart. After the first
// symbol that is missing, && skips the remaining lookups.
#define JV_X_LOAD(lib, name) ok = ok && (name = reinterpret_cast<decltype(name)>(dlsym(lib, #name))) != nullptr;
        JV_X_LOAD(x11, XOpenDisplay)
        JV_X_LOAD(x11, XCloseDisplay)
        JV_X_LOAD(x11, XFlush)
        JV_X_LOAD(x11, XSync)
        JV_X_LOAD(x11, XKeysymToKeycode)
        JV_X_LOAD(x11, XGetKeyboardMapping)
        JV_X_LOAD(x11, XFree)
        JV_X_LOAD(xtst, XTestQueryExtension)
        JV_X_LOAD(xtst, XTestFakeMotionEvent)
        JV_X_LOAD(xtst, XTestFakeButtonEvent)
        JV_X_LOAD(xtst, XTestFakeKeyEvent)
#undef JV_X_LOAD
        return ok;
    }
};

namespace {

// One table for the whole process, made on first use. Nothing closes its handles, so the
// destructor can still call XCloseDisplay through it.
XTestJourneyInput::Library& lib()
{
    static XTestJourneyInput::Library l;
    return l;
}

// The header stores the display as void* so that its users need no Xlib types; this is the way
// back.
Display* dpy(void* display) { return static_cast<Display*>(display); }

// X names the printable Latin-1 characters by their own codes.
std::optional<unsigned long> keysymOf(char c)
{
    if (c == '\n')
        return 0xFF0D; // Return
    // Bytes of a UTF-8 sequence fail this test whether char is signed (they are negative) or
    // unsigned (they are above 0x7E). A tab is refused too.
    if (c >= 0x20 && c <= 0x7E)
        return static_cast<unsigned long>(static_cast<unsigned char>(c));
    return std::nullopt;
}

} // namespace

Result<std::shared_ptr<XTestJourneyInput>> XTestJourneyInput::make(Options options)
{
    // Written as !(scale > 0) so that NaN is refused along with zero and negatives. windowPoint is
    // not checked because it may be left empty.
    if (!options.windowOrigin || !options.handled || !(options.scale > 0))
        return makeError(kDomain, 1, "real input needs the window's origin, its scale and its count of handled input");
    if (!lib().load())
        return makeError(kDomain, 2, "real input needs libX11 and libXtst (Debian's libxtst6)");
    Display* display = lib().XOpenDisplay(nullptr);
    if (!display)
        return makeError(kDomain, 3, "real input needs an X display (DISPLAY), such as Xvfb's");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!lib().XTestQueryExtension(display, &event, &error, &major, &minor)) {
        // No object owns the display yet, so this path has to close it itself.
        lib().XCloseDisplay(display);
        return makeError(kDomain, 4, "the X server has no XTest extension");
    }
    return std::make_shared<XTestJourneyInput>(std::move(options), display);
}

XTestJourneyInput::XTestJourneyInput(Options options, void* display)
    : m_options(std::move(options))
    , m_display(display)
{
}

XTestJourneyInput::~XTestJourneyInput()
{
    if (m_display)
        lib().XCloseDisplay(dpy(m_display));
}

// A paced course is only written out: a round trip would wait for the
// server to play all of it, and the app would stand still meanwhile.
void XTestJourneyInput::flush()
{
    // XSync returns once the server has processed what was sent; XFlush only writes out the
    // buffer.
    if (m_paced)
        lib().XFlush(dpy(m_display));
    else
        lib().XSync(dpy(m_display), False);
}

// Turns a point into X screen pixels: with the window at (100, 50) and scale 2, the point (30, 10)
// becomes (160, 70). The origin is asked for each time, so a window that has moved is followed. It
// only queues the request; the caller flushes.
Status XTestJourneyInput::movePointer(CGPoint screen, double after)
{
    CGPoint origin = m_options.windowOrigin();
    CGPoint shown = m_options.windowPoint ? m_options.windowPoint(screen) : screen;
    int x = int(std::lround(origin.x + shown.x * m_options.scale));
    int y = int(std::lround(origin.y + shown.y * m_options.scale));
    // The server holds the move back that long after the request before it,
    // and stamps it when it makes it.
    unsigned long delay = after > 0 ? static_cast<unsigned long>(std::lround(after * 1000)) : CurrentTime;
    // Screen -1 means the one the pointer is already on.
    if (!lib().XTestFakeMotionEvent(dpy(m_display), -1, x, y, delay))
        return makeError(kDomain, 5, "the X server refused to move the pointer");
    return {};
}

// The pointer goes first because a button event carries no position and lands wherever the pointer
// is. If the move is refused, no button is sent or counted.
Status XTestJourneyInput::press(CGPoint screen)
{
    if (auto moved = movePointer(screen, 0); !moved)
        return moved;
    if (!lib().XTestFakeButtonEvent(dpy(m_display), Button1, True, CurrentTime))
        return makeError(kDomain, 6, "the X server refused the button");
    ++m_sent;
    flush();
    return {};
}

Status XTestJourneyInput::move(CGPoint screen, double after)
{
    if (auto moved = movePointer(screen, after); !moved)
        return moved;
    // Set before flush(), so that this very move is not waited for. It stays set until release(),
    // so an unpaced move later in the same course does not wait either. Moves are left out of
    // m_sent because the window's count does not include them.
    m_paced = m_paced || after > 0;
    flush();
    return {};
}

Status XTestJourneyInput::release(double after)
{
    // Seconds become whole milliseconds: 0.25 gives 250. CurrentTime is zero, which means no
    // delay.
    unsigned long delay = after > 0 ? static_cast<unsigned long>(std::lround(after * 1000)) : CurrentTime;
    if (!lib().XTestFakeButtonEvent(dpy(m_display), Button1, False, delay))
        return makeError(kDomain, 6, "the X server refused the button");
    ++m_sent;
    m_paced = m_paced || after > 0;
    flush();
    // Cleared only after the flush, so the end of this course is just written out while the next
    // press waits for the server again.
    m_paced = false;
    return {};
}

// Sends one character as key down and key up, inside Shift if needed. It does not flush; type()
// does so after the last character.
Status XTestJourneyInput::key(unsigned long keysym)
{
    Display* d = dpy(m_display);
    KeyCode code = lib().XKeysymToKeycode(d, keysym);
    if (code == 0)
        return makeError(kDomain, 7, "no key of this keyboard types that character");
    // Shift when the character is the key's second symbol.
    int perCode = 0;
    // Fetches the symbols of this one key: index 0 is plain, index 1 is with Shift. For '!' on a
    // key holding '1' and '!', syms[1] matches and shift is true. The array belongs to Xlib and is
    // freed once compared.
    KeySym* syms = lib().XGetKeyboardMapping(d, code, 1, &perCode);
    bool shift = syms && perCode > 1 && syms[0] != keysym && syms[1] == keysym;
    if (syms)
        lib().XFree(syms);
    KeyCode shiftCode = lib().XKeysymToKeycode(d, 0xFFE1); // Shift_L
    // Checked before any event is sent, so a failure leaves no key held down.
    if (shift && shiftCode == 0)
        return makeError(kDomain, 7, "this keyboard has no Shift key");
    if (shift)
        lib().XTestFakeKeyEvent(d, shiftCode, True, CurrentTime);
    lib().XTestFakeKeyEvent(d, code, True, CurrentTime);
    lib().XTestFakeKeyEvent(d, code, False, CurrentTime);
    // Shift has to come up again here, or the characters that follow would be shifted too.
    if (shift)
        lib().XTestFakeKeyEvent(d, shiftCode, False, CurrentTime);
    // The window counts the character (or the return) it took.
    ++m_sent;
    return {};
}

Status XTestJourneyInput::type(std::string_view text)
{
    // Checked whole first: nothing is typed of a text the keyboard cannot type.
    for (char c : text)
        if (!keysymOf(c))
            return makeError(kDomain, 7, "cannot type \"" + std::string(text) + "\" on the keyboard: only plain ASCII");
    for (char c : text) {
        auto typed = key(*keysymOf(c));
        if (!typed) {
            // Characters before the failing one are already queued and counted in m_sent, so they
            // are still sent out.
            flush();
            return typed;
        }
    }
    flush();
    return {};
}

// A press, a release and the text "ab" make m_sent 4. It starts at 0 with the object, so `handled`
// has to count from the same moment.
bool XTestJourneyInput::delivered() const { return m_options.handled() >= m_sent; }

#else

// Empty, but it completes the type that the header declares.
struct XTestJourneyInput::Library { };

Result<std::shared_ptr<XTestJourneyInput>> XTestJourneyInput::make(Options)
{
    return makeError(kDomain, 2, "this build has no XTest headers (Debian's libxtst-dev)");
}

XTestJourneyInput::XTestJourneyInput(Options options, void* display)
    : m_options(std::move(options))
    , m_display(display)
{
}

XTestJourneyInput::~XTestJourneyInput() = default;
void XTestJourneyInput::flush() { }
Status XTestJourneyInput::movePointer(CGPoint, double) { return makeError(kDomain, 2, "no XTest"); }
Status XTestJourneyInput::press(CGPoint) { return makeError(kDomain, 2, "no XTest"); }
Status XTestJourneyInput::move(CGPoint, double) { return makeError(kDomain, 2, "no XTest"); }
Status XTestJourneyInput::release(double) { return makeError(kDomain, 2, "no XTest"); }
Status XTestJourneyInput::key(unsigned long) { return makeError(kDomain, 2, "no XTest"); }
Status XTestJourneyInput::type(std::string_view) { return makeError(kDomain, 2, "no XTest"); }
// This build sends nothing, so nothing can be outstanding.
bool XTestJourneyInput::delivered() const { return true; }

#endif
