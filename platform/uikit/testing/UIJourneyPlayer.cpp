#include "platform/uikit/testing/UIJourneyPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "platform/foundation/MemoryReport.h"

#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationBar.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/testing/UIJourneyInput.h"
#include "platform/uikit/testing/UIJourneyPeers.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/testing/UIJourneyTargets.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

NSError journeyError(long code, std::string message) { return NSError("UIJourneyPlayer", code, std::move(message)); }

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

struct SwipeLine {
    CGPoint from;
    CGPoint to;
};

// Where a finger crosses the screen for a swipe that way: through its middle,
// two fifths of the screen long, so it starts and ends clear of the bars.
// Across a row instead (a swipe "in" a text), three fifths of its width
// or height, so a row's swipe actions come out.
std::optional<SwipeLine> swipeLine(const std::string& direction, std::optional<CGRect> across = std::nullopt)
{
    CGRect b = across.value_or(UIScreen::mainScreen()->bounds());
    double share = across ? 0.3 : 0.2;
    double x = b.midX(), y = b.midY(), dx = b.width() * share, dy = b.height() * share;
    if (direction == "up")
        return SwipeLine { { x, y + dy }, { x, y - dy } };
    if (direction == "down")
        return SwipeLine { { x, y - dy }, { x, y + dy } };
    if (direction == "left")
        return SwipeLine { { x + dx, y }, { x - dx, y } };
    if (direction == "right")
        return SwipeLine { { x - dx, y }, { x + dx, y } };
    return std::nullopt;
}

using UIJourneyTargets::showsText;

std::shared_ptr<UIView> findShown(const std::string& text) { return UIJourneyTargets::shown(text); }

std::shared_ptr<UIView> findTarget(const std::string& text)
{
    if (auto view = UITestDriver::findViewWithAccessibilityIdentifier(text))
        return view;
    return findShown(text);
}

struct ShownName {
    std::string text;
    // Other views on screen show it too: a step takes this one by "in".
    bool shared { false };
};

// A text or label on the view (or inside it) that finds it again: what a
// step naming the view's identifier should name instead; else its own
// text or label that others share.
std::optional<ShownName> shownNameOf(const UIView& view)
{
    std::vector<const UIView*> pending { &view };
    std::optional<ShownName> shared;
    while (!pending.empty()) {
        const UIView* v = pending.front();
        pending.erase(pending.begin());
        if (v->isHidden() || v->alpha() < 0.01)
            continue;
        for (const std::string& text : { v->visibleText(), jv_accessibilityReadLabel(*v) }) {
            auto found = findShown(text);
            // Only a text whose own centre takes the touch: a label under a
            // cell's content view is not where a tap on it lands.
            if (found && (found.get() == &view || found->isDescendantOfView(&view)) && UITestDriver::tapPointOfView(*found))
                return ShownName { text };
            if (found && !shared)
                shared = ShownName { text, true };
        }
        for (const auto& sub : v->subviews())
            pending.push_back(sub.get());
    }
    return shared;
}

bool visibleOnScreen(const UIView& view)
{
    for (const UIView* v = &view; v; v = v->superviewPointer())
        if (v->isHidden() || v->alpha() < 0.01)
            return false;
    return true;
}

// Many tiles carry a switch of the same identifier; the tile's own name
// tells them apart, as a person reads the card the switch sits on.
std::shared_ptr<UIView> findTargetWithin(const std::string& text, const std::string& within)
{
    // The neighbour is read, not touched: the front-most showing it.
    auto anchor = UIJourneyTargets::frontShown(within);
    if (!anchor)
        return nullptr;
    std::function<std::shared_ptr<UIView>(const UIView&)> search = [&](const UIView& parent) -> std::shared_ptr<UIView> {
        const auto& subviews = parent.subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            const auto& v = *it;
            if ((v->accessibilityIdentifier() == text || showsText(*v, text)) && visibleOnScreen(*v))
                return v;
            if (auto found = search(*v))
                return found;
        }
        return nullptr;
    };
    // A row of a table belongs with its section: the section's header and
    // rows are read before the rest of the table (a group's Add heads the
    // rows it adds).
    auto searchSection = [&](UITableView& table, const UIView& child) -> std::shared_ptr<UIView> {
        std::optional<long> section;
        if (auto cell = dynamic_cast<const UITableViewCell*>(&child))
            if (auto path = table.indexPathForCell(*cell))
                section = path->section();
        if (!section)
            return nullptr;
        if (auto header = table.headerViewForSection(*section))
            if (auto found = search(*header))
                return found;
        for (const auto& cell : table.visibleCells())
            if (auto path = table.indexPathForCell(*cell); path && path->section() == *section)
                if (auto found = search(*cell))
                    return found;
        return nullptr;
    };
    // The nearest ancestor with an identifier of its own (a tile, a cell)
    // bounds the climb: a tile without the control never lends a
    // neighbour's.
    const UIView* child = anchor.get();
    for (UIView* container = anchor->superviewPointer(); container; child = container, container = container->superviewPointer()) {
        if (auto table = dynamic_cast<UITableView*>(container))
            if (auto found = searchSection(*table, *child))
                return found;
        if (auto found = search(*container))
            return found;
        if (!container->accessibilityIdentifier().empty())
            return nullptr;
    }
    return nullptr;
}

// The row a swipe "in" a text crosses: the nearest list cell holding the
// text, else the nearest holder with an identifier of its own (a tile).
const UIView* rowShowing(const std::string& text)
{
    auto anchor = UIJourneyTargets::frontShown(text);
    if (!anchor)
        return nullptr;
    const UIView* tile = nullptr;
    for (const UIView* v = anchor.get(); v; v = v->superviewPointer()) {
        if (dynamic_cast<const UITableViewCell*>(v) || dynamic_cast<const UICollectionViewCell*>(v))
            return v;
        if (!tile && v != anchor.get() && !v->accessibilityIdentifier().empty())
            tile = v;
    }
    return tile ? tile : anchor.get();
}

// The centre of a view in screen points, where a finger lands on it.
std::optional<CGPoint> screenCentre(const UIView& view)
{
    UIWindow* window = view.window();
    if (!window)
        return std::nullopt;
    CGPoint inWindow = view.convertPoint_toView(view.bounds().center(), window);
    return CGPoint { inWindow.x + window->frame().origin.x, inWindow.y + window->frame().origin.y };
}

// Whether a finger put down there lands in a window: one that takes no
// touches for a moment (while a tapped card springs back) takes them again
// before a person's next move.
bool takesTouchAt(CGPoint screenPoint) { return UIWindow::windowAtPoint(screenPoint) != nullptr; }

std::optional<CGRect> screenFrame(const UIView& view)
{
    auto centre = screenCentre(view);
    if (!centre)
        return std::nullopt;
    CGSize size = view.bounds().size;
    return CGRect::make(centre->x - size.width / 2, centre->y - size.height / 2, size.width, size.height);
}

CGPoint along(CGPoint from, CGPoint to, double t)
{
    return { from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t };
}

// The front-most visible back button: the navigation kit's (marked as a
// back control, "jv_back" unless its page named it otherwise, or a page's
// own "jv_back"), else a navigation bar's own. One search, front-most
// first: a covered page's back button never wins over the front one.
std::shared_ptr<UIView> findBackButton()
{
    std::function<std::shared_ptr<UIView>(const std::shared_ptr<UIView>&)> search
        = [&](const std::shared_ptr<UIView>& view) -> std::shared_ptr<UIView> {
        if (view->isHidden())
            return nullptr;
        const auto& subviews = view->subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
            if (auto found = search(*it))
                return found;
        if ((jv_isBackControl(*view) || view->accessibilityIdentifier() == "jv_back") && visibleOnScreen(*view))
            return view;
        if (auto bar = std::dynamic_pointer_cast<UINavigationBar>(view))
            if (auto button = bar->backButton(); button && visibleOnScreen(*button))
                return button;
        return nullptr;
    };
    auto windows = UIWindow::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto found = search(*it))
            return found;
    return nullptr;
}

std::map<std::string, UIJourneyPlayer::SystemSwitch>& systemSwitches()
{
    static std::map<std::string, UIJourneyPlayer::SystemSwitch> switches;
    return switches;
}

Result<UIJourneyPlayer::Step> parseStep(const Value& entry, std::size_t number)
{
    using Kind = UIJourneyPlayer::Step::Kind;
    std::string where = "step " + std::to_string(number);
    if (!entry.isDictionary())
        return std::unexpected(journeyError(2, where + ": not an object"));
    struct Known {
        const char* key;
        Kind kind;
    };
    static constexpr Known kKinds[] = { { "tap", Kind::Tap }, { "type", Kind::Type }, { "waitFor", Kind::WaitFor },
        { "expect", Kind::Expect }, { "expectNot", Kind::ExpectNot }, { "waitForGone", Kind::WaitForGone }, { "back", Kind::Back }, { "wait", Kind::Wait },
        { "screenshot", Kind::Screenshot }, { "open", Kind::Open }, { "hold", Kind::Hold }, { "swipe", Kind::Swipe },
        { "background", Kind::Background }, { "drag", Kind::Drag }, { "bluetooth", Kind::Switch }, { "pinch", Kind::Pinch },
        { "memory", Kind::Memory }, { "leave", Kind::Leave }, { "freeze", Kind::Freeze }, { "thaw", Kind::Thaw } };
    std::optional<UIJourneyPlayer::Step> step;
    for (const auto& known : kKinds) {
        if (!entry.contains(known.key))
            continue;
        if (step)
            return std::unexpected(journeyError(2, where + ": more than one action"));
        const Value& v = entry[known.key];
        UIJourneyPlayer::Step s { known.kind, {}, 0, {} };
        if (known.kind == Kind::Wait) {
            if (!v.isNumber() || v.doubleValue() < 0)
                return std::unexpected(journeyError(2, where + ": \"wait\" needs seconds"));
            s.seconds = v.doubleValue();
            s.name = where + " (wait " + v.stringValue() + ")";
        } else if (known.kind == Kind::Background) {
            if (!v.isNumber() || v.isBool() || v.doubleValue() <= 0)
                return std::unexpected(journeyError(2, where + ": \"background\" needs seconds"));
            s.seconds = v.doubleValue();
            s.name = where + " (background " + v.stringValue() + ")";
        } else if (known.kind == Kind::Leave) {
            if (!v.isNumber() || v.isBool() || !(v.doubleValue() > 0) || !std::isfinite(v.doubleValue()))
                return std::unexpected(journeyError(2, where + ": \"leave\" needs seconds"));
            s.seconds = v.doubleValue();
            s.name = where + " (leave " + v.stringValue() + ")";
        } else if (known.kind == Kind::Switch) {
            if (!v.isBool())
                return std::unexpected(journeyError(2, where + ": \"" + known.key + "\" must be true or false"));
            s.text = known.key;
            s.seconds = v.boolValue() ? 1 : 0;
            s.name = where + " (" + known.key + (v.boolValue() ? " on)" : " off)");
        } else if (known.kind == Kind::Back) {
            if (!v.boolValue())
                return std::unexpected(journeyError(2, where + ": \"back\" must be true"));
            s.name = where + " (back)";
        } else {
            if (!v.isString() || (v.stringValue().empty() && known.kind != Kind::Type))
                return std::unexpected(journeyError(2, where + ": \"" + known.key + "\" needs a text"));
            s.text = v.stringValue();
            s.name = where + " (" + known.key + " " + inQuotes(s.text) + ")";
        }
        if (known.kind == Kind::Swipe && !swipeLine(s.text))
            return std::unexpected(journeyError(2, where + ": \"swipe\" goes up, down, left or right"));
        if (known.kind == Kind::Hold) {
            const Value& seconds = entry["seconds"];
            if (!seconds.isNumber() || seconds.doubleValue() <= 0)
                return std::unexpected(journeyError(2, where + ": \"hold\" needs \"seconds\""));
            s.seconds = seconds.doubleValue();
        }
        if (entry.contains("in")) {
            const Value& within = entry["in"];
            if ((known.kind != Kind::Tap && known.kind != Kind::Drag && known.kind != Kind::Swipe && known.kind != Kind::WaitFor)
                || !within.isString() || within.stringValue().empty())
                return std::unexpected(
                    journeyError(2, where + ": \"in\" names a text a tap's, drag's, swipe's or waitFor's target sits with"));
            s.within = within.stringValue();
            s.name = where + " (" + known.key + " " + inQuotes(s.text) + " in " + inQuotes(s.within) + ")";
        }
        if (known.kind == Kind::Drag) {
            const Value& to = entry["to"];
            if (!to.isString() || to.stringValue().empty())
                return std::unexpected(journeyError(2, where + ": \"drag\" needs \"to\", the text or identifier it ends on"));
            s.to = to.stringValue();
            s.name = where + " (drag " + inQuotes(s.text) + (s.within.empty() ? "" : " in " + inQuotes(s.within)) + " to "
                + inQuotes(s.to) + ")";
        } else if (entry.contains("to")) {
            return std::unexpected(journeyError(2, where + ": \"to\" goes only with \"drag\""));
        }
        if (known.kind == Kind::Pinch) {
            // The fingers' spread grows (or shrinks) by the scale; "seconds" keeps the step's duration.
            const Value& scale = entry["scale"];
            if (entry.contains("scale") && (!scale.isNumber() || scale.isBool() || scale.doubleValue() <= 0.1
                                               || scale.doubleValue() > 10))
                return std::unexpected(journeyError(2, where + ": \"scale\" of a pinch lies above 0.1 and at most 10"));
            s.seconds = entry.contains("scale") ? scale.doubleValue() : 2.0;
        }
        if (known.kind == Kind::WaitFor || known.kind == Kind::WaitForGone) {
            const Value& timeout = entry["timeout"];
            s.seconds = timeout.isNumber() && timeout.doubleValue() > 0 ? timeout.doubleValue()
                                                                         : UIJourneyPlayer::kDefaultWaitForTimeout;
        }
        step = s;
    }
    if (!step)
        return std::unexpected(journeyError(2, where + ": no known action"));
    return *step;
}

// A person lets a page or an alert finish coming in before touching what
// is on it: a view stands still when neither it nor what holds it moves,
// whether by an animation or by a list still gliding after a swipe (a
// finger landing on gliding content only stops it).
bool standsStill(const UIView& view)
{
    for (const UIView* v = &view; v; v = v->superviewPointer()) {
        if (v->layer() && v->layer()->hasAnimations())
            return false;
        if (auto scroll = dynamic_cast<const UIScrollView*>(v); scroll && (scroll->isDragging() || scroll->isDecelerating()))
            return false;
    }
    return true;
}

// A layer tree shown on screen where something is still arriving.
bool layerSettling(const CALayer& layer)
{
    if (layer.isHidden())
        return false;
    if (layer.hasPassingAnimation(UIJourneyPlayer::kSettleSeconds))
        return true;
    return std::ranges::any_of(layer.sublayers(), [](const auto& sub) { return sub && layerSettling(*sub); });
}

bool viewsGliding(const UIView& view)
{
    if (view.isHidden())
        return false;
    if (auto scroll = dynamic_cast<const UIScrollView*>(&view); scroll && (scroll->isDragging() || scroll->isDecelerating()))
        return true;
    return std::ranges::any_of(view.subviews(), [](const auto& sub) { return sub && viewsGliding(*sub); });
}

// A picture of the screen shows what a person sees once it has come:
// no page, alert or sheet still on its way in, no list still gliding.
bool screenSettled()
{
    for (const auto& window : UIWindow::windows()) {
        if (!window || window->isHidden())
            continue;
        if ((window->layer() && layerSettling(*window->layer())) || viewsGliding(*window))
            return false;
    }
    return true;
}

// What a finger put down at `screen` lands on: the front window's view there.
std::shared_ptr<UIView> viewAtScreenPoint(CGPoint screen)
{
    auto window = UIWindow::windowAtPoint(screen);
    if (!window)
        return nullptr;
    CGPoint origin = window->frame().origin;
    return window->hitTest({ screen.x - origin.x, screen.y - origin.y }, nullptr);
}

// nullopt while the finger should wait: the view still moves, and the
// find limit is not up (a view that never rests is touched all the same).
bool waitsForStillness(const UIView& view, double elapsed)
{
    return !standsStill(view) && elapsed < UIJourneyPlayer::kFindTimeout;
}

// A swipe's course: across the screen, or across the row showing its
// "in" once that row stands still; nullopt while it is awaited.
std::optional<Result<SwipeLine>> swipeCourse(const UIJourneyPlayer::Step& step, double elapsed)
{
    if (step.within.empty()) {
        auto line = *swipeLine(step.text);
        // A page still coming in would take the finger half-way.
        if (auto under = viewAtScreenPoint(line.from); under && waitsForStillness(*under, elapsed))
            return std::nullopt;
        return line;
    }
    const UIView* row = rowShowing(step.within);
    auto frame = row ? screenFrame(*row) : std::nullopt;
    if (!frame)
        return elapsed < UIJourneyPlayer::kFindTimeout
            ? std::nullopt
            : std::optional<Result<SwipeLine>>(std::unexpected(journeyError(4, "nothing on screen shows " + inQuotes(step.within))));
    if (waitsForStillness(*row, elapsed))
        return std::nullopt;
    return *swipeLine(step.text, frame);
}

// A person waits for a card still sliding in before the tap lands; a tap
// the driver refuses for that reason is tried again until the find limit.
std::optional<Status> tapOnceItTakesTouches(const UIView& view, double elapsed, std::optional<CGPoint> aim = std::nullopt)
{
    if (waitsForStillness(view, elapsed))
        return std::nullopt;
    auto tapped = aim ? UITestDriver::tapView(view, *aim) : UITestDriver::tapView(view);
    if (!tapped && tapped.error().code() == UITestDriver::kTouchesTakenElsewhere && elapsed < UIJourneyPlayer::kFindTimeout)
        return std::nullopt;
    return tapped;
}

// A planned move falls due at its tick even when the clock's sum lands a
// hair before it.
constexpr double kDueSlack = 1e-6;

} // namespace

CGPoint UIJourneyPlayer::Course::pointOf(int move) const { return along(from, to, double(move) / moves); }

UIJourneyPlayer::Course UIJourneyPlayer::planCourse(CGPoint from, CGPoint to, double start, double seconds)
{
    // One move a tick, as a hand moving on every frame.
    int moves = std::max(1, int(std::lround(seconds / kTick)));
    return Course { from, to, start, seconds, moves, 0 };
}

std::optional<Status> UIJourneyPlayer::moveAlongCourse()
{
    Course& course = *m_course;
    double now = Clock::current().monotonicNow();
    // Every move whose time has come, at its own time: after a stall the
    // late ones go at once, as a busy screen gets a hand's queued moves.
    while (course.made < course.moves && course.timeOf(course.made + 1) <= now + kDueSlack) {
        ++course.made;
        UITestDriver::touchMove(m_courseTouch, course.pointOf(course.made), course.timeOf(course.made));
    }
    if (course.made < course.moves)
        return std::nullopt;
    auto touch = std::move(m_courseTouch);
    double end = course.timeOf(course.moves);
    m_courseTouch.reset();
    m_course.reset();
    UITestDriver::touchUp(touch, end);
    return Status {};
}

Status UIJourneyPlayer::sendCourse(const Course& course)
{
    if (auto pressed = m_input->press(course.from); !pressed)
        return pressed;
    for (int move = 1; move <= course.moves; ++move)
        if (auto moved = m_input->move(course.pointOf(move), course.timeOf(move) - course.timeOf(move - 1)); !moved) {
            (void)m_input->release(0);
            return moved;
        }
    return m_input->release(0);
}

void UIJourneyPlayer::setSystemSwitch(const std::string& name, SystemSwitch flip)
{
    systemSwitches()[name] = std::move(flip);
}

Result<std::shared_ptr<UIJourneyPlayer>> UIJourneyPlayer::fromValue(const Value& journey,
    std::filesystem::path baseDirectory)
{
    const Value& steps = journey["steps"];
    if (!steps.isArray() || steps.count() == 0)
        return std::unexpected(journeyError(1, "a journey needs a non-empty \"steps\" array"));
    auto player = std::make_shared<UIJourneyPlayer>();
    player->m_base = std::move(baseDirectory);
    double left = 0;
    for (std::size_t i = 0; i < steps.count(); ++i) {
        JV_TRY(auto step, parseStep(steps[i], i + 1));
        if (step.kind == Step::Kind::Leave && (left += step.seconds) > kMaxLeaveSeconds)
            return std::unexpected(journeyError(2, "step " + std::to_string(i + 1)
                + ": a journey's \"leave\" steps skip at most " + std::to_string(int(kMaxLeaveSeconds))
                + " s in all (the cloud's clock stays behind)"));
        player->m_steps.push_back(std::move(step));
    }
    return player;
}

Result<std::shared_ptr<UIJourneyPlayer>> UIJourneyPlayer::fromFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::unexpected(journeyError(3, "cannot read " + path.string()));
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = Value::fromJSON(text.str());
    if (!parsed)
        return std::unexpected(journeyError(3, path.string() + ": " + parsed.error().localizedDescription()));
    return fromValue(*parsed, path.parent_path());
}

void UIJourneyPlayer::play(std::function<void(const Outcome&)> done)
{
    m_done = std::move(done);
    m_index = 0;
    m_stepStart = -1;
    std::weak_ptr<UIJourneyPlayer> weak = weak_from_this();
    m_timer = NSTimer::scheduledTimer(kTick, true, [weak] {
        if (auto self = weak.lock())
            self->tick();
    });
}

void UIJourneyPlayer::tick()
{
    // A step that drains the run loop (a tap does) must not see the next tick.
    if (m_finished || m_inStep)
        return;
    if (m_index >= m_steps.size()) {
        finish(true, {});
        return;
    }
    double now = Clock::current().monotonicNow();
    if (m_stepStart < 0)
        m_stepStart = now;
    const Step& step = m_steps[m_index];
    m_inStep = true;
    auto result = runStep(step, now - m_stepStart, true);
    m_inStep = false;
    if (!result)
        return;
    if (!*result) {
        finish(false, step.name + ": " + result->error().message());
        return;
    }
    m_outcome.stepSeconds.push_back(Clock::current().monotonicNow() - m_stepStart);
    ++m_index;
    m_outcome.stepsRun = m_index;
    m_stepStart = -1;
    m_steadyPoint.reset();
}

std::optional<Status> UIJourneyPlayer::runInputStep(const Step& step, double elapsed)
{
    using Kind = Step::Kind;
    double now = Clock::current().monotonicNow();
    auto send = [&](Status sent) -> std::optional<Status> {
        if (!sent)
            return sent;
        m_awaitingDelivery = true;
        m_sentAt = now;
        return std::nullopt;
    };
    if (m_awaitingDelivery) {
        if (m_input->delivered()) {
            m_awaitingDelivery = false;
            m_inputDown = false;
            return Status {};
        }
        if (now - m_sentAt < kDeliveryTimeout)
            return std::nullopt;
        m_awaitingDelivery = false;
        m_inputDown = false;
        return std::unexpected(journeyError(9, "the window did not take the input within 5 s"));
    }
    // The point a finger goes down on, once the target takes touches there.
    auto pointOf = [&](const std::shared_ptr<UIView>& view, const std::string& what) -> std::optional<Result<CGPoint>> {
        if (!view)
            return elapsed < kFindTimeout ? std::nullopt
                                          : std::optional<Result<CGPoint>>(std::unexpected(journeyError(4, what)));
        if (waitsForStillness(*view, elapsed))
            return std::nullopt;
        // A tap naming a link inside a text lands on the link.
        auto aim = step.kind == Kind::Tap ? UIJourneyTargets::aimAt(*view, step.text) : std::nullopt;
        auto point = aim ? UITestDriver::tapPointOfView(*view, *aim) : UITestDriver::tapPointOfView(*view);
        if (!point && point.error().code() == UITestDriver::kTouchesTakenElsewhere && elapsed < kFindTimeout)
            return std::nullopt;
        if (point) {
            if (!m_steadyPoint)
                m_firstSeen = now;
            if (!m_steadyPoint || CGPointDistance(*m_steadyPoint, *point) > 0.5) {
                m_steadyPoint = *point;
                m_steadySince = now;
            }
            // A target that never rests is pressed where it is once the find limit is up.
            if (now - m_steadySince < kSteadySeconds && now - m_firstSeen < kFindTimeout)
                return std::nullopt;
        }
        return point;
    };
    switch (step.kind) {
    case Kind::Tap:
    case Kind::Back: {
        std::shared_ptr<UIView> view;
        std::string missing;
        if (step.kind == Kind::Back) {
            view = findBackButton();
            missing = "no back button on screen";
        } else {
            view = step.within.empty() ? findTarget(step.text) : findTargetWithin(step.text, step.within);
            missing = "nothing on screen shows " + inQuotes(step.text) + (step.within.empty() ? "" : " with " + inQuotes(step.within));
        }
        if (view && step.kind == Kind::Tap)
            noteIdentifierTouch(step, *view);
        auto point = pointOf(view, missing);
        if (!point)
            return std::nullopt;
        if (!*point)
            return std::unexpected(point->error());
        if (auto pressed = m_input->press(**point); !pressed)
            return pressed;
        return send(m_input->release(0));
    }
    case Kind::Type:
        if (auto takes = UITestDriver::checkTakesText(); !takes)
            return elapsed < kFindTimeout ? std::nullopt : std::optional<Status>(takes);
        return send(m_input->type(step.text));
    case Kind::Hold: {
        if (!m_inputDown) {
            auto target = findTarget(step.text);
            if (target)
                noteIdentifierTouch(step, *target);
            auto point = pointOf(target, "nothing on screen shows " + inQuotes(step.text));
            if (!point)
                return std::nullopt;
            if (!*point)
                return std::unexpected(point->error());
            if (auto pressed = m_input->press(**point); !pressed)
                return pressed;
            m_inputDown = true;
            m_stepStart = now;
            return std::nullopt;
        }
        if (elapsed < step.seconds)
            return std::nullopt;
        return send(m_input->release(0));
    }
    case Kind::Swipe: {
        // The whole course at once: the input paces it, not this busy loop.
        auto line = swipeCourse(step, elapsed);
        if (!line)
            return std::nullopt;
        if (!*line)
            return std::unexpected(line->error());
        return send(sendCourse(planCourse((*line)->from, (*line)->to, now, kSwipeSeconds)));
    }
    case Kind::Drag: {
        auto from = step.within.empty() ? findTarget(step.text) : findTargetWithin(step.text, step.within);
        if (from)
            noteIdentifierTouch(step, *from);
        auto point = pointOf(from, "nothing on screen shows " + inQuotes(step.text)
            + (step.within.empty() ? "" : " with " + inQuotes(step.within)));
        if (!point)
            return std::nullopt;
        if (!*point)
            return std::unexpected(point->error());
        auto to = findTarget(step.to);
        auto end = to ? screenCentre(*to) : std::nullopt;
        if (!end)
            return elapsed < kFindTimeout ? std::nullopt
                                          : std::optional<Status>(std::unexpected(journeyError(4, "nothing on screen shows " + inQuotes(step.to))));
        return send(sendCourse(planCourse(**point, *end, now, kDragSeconds)));
    }
    default: break;
    }
    return runStep(step, elapsed, false);
}

std::optional<Status> UIJourneyPlayer::runStep(const Step& step, double elapsed, bool viaInput)
{
    using Kind = Step::Kind;
    if (viaInput && m_input)
        return runInputStep(step, elapsed);
    switch (step.kind) {
    case Kind::Tap: {
        auto view = step.within.empty() ? findTarget(step.text) : findTargetWithin(step.text, step.within);
        if (!view)
            return elapsed < kFindTimeout ? std::nullopt
                                          : std::optional<Status>(std::unexpected(journeyError(4, "nothing on screen shows " + inQuotes(step.text)
                                                + (step.within.empty() ? "" : " with " + inQuotes(step.within)))));
        noteIdentifierTouch(step, *view);
        return tapOnceItTakesTouches(*view, elapsed, UIJourneyTargets::aimAt(*view, step.text));
    }
    case Kind::Type:
        // A person waits for the field an alert or page brings in to take the keys.
        if (auto takes = UITestDriver::checkTakesText(); !takes && elapsed < kFindTimeout)
            return std::nullopt;
        return UITestDriver::typeText(step.text);
    case Kind::WaitFor:
    case Kind::Expect: {
        if (step.within.empty() ? UIJourneyTargets::showsOnAStayingPage(step.text) : bool(findTargetWithin(step.text, step.within)))
            return Status {};
        double limit = step.kind == Kind::WaitFor ? step.seconds : kFindTimeout;
        if (elapsed < limit)
            return std::nullopt;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", limit);
        return std::unexpected(journeyError(5, inQuotes(step.text) + (step.within.empty() ? "" : " with " + inQuotes(step.within))
            + " did not show within " + seconds + " s"));
    }
    case Kind::WaitForGone: {
        if (!findTarget(step.text))
            return Status {};
        if (elapsed < step.seconds)
            return std::nullopt;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", step.seconds);
        return std::unexpected(journeyError(6, inQuotes(step.text) + " still shows after " + seconds + " s"));
    }
    case Kind::ExpectNot:
        if (findTarget(step.text))
            return std::unexpected(journeyError(6, inQuotes(step.text) + " is on screen"));
        return Status {};
    case Kind::Back: {
        auto back = findBackButton();
        if (!back)
            return elapsed < kFindTimeout ? std::nullopt
                                          : std::optional<Status>(std::unexpected(journeyError(7, "no back button on screen")));
        return tapOnceItTakesTouches(*back, elapsed);
    }
    case Kind::Wait:
        if (elapsed < step.seconds)
            return std::nullopt;
        return Status {};
    case Kind::Leave:
        // The app's own clock jumps; the peers keep their time. The step's
        // recorded seconds are what it cost, not what it skipped.
        Clock::current().leap(step.seconds);
        m_stepStart += step.seconds;
        return Status {};
    case Kind::Freeze:
        return UIJourneyPeers::freeze(step.text);
    case Kind::Thaw:
        return UIJourneyPeers::thaw(step.text);
    case Kind::Switch: {
        auto& switches = systemSwitches();
        auto flip = switches.find(step.text);
        if (flip == switches.end() || !flip->second)
            return std::unexpected(journeyError(10, "the phone has no " + inQuotes(step.text) + " switch here"));
        flip->second(step.seconds != 0);
        return Status {};
    }
    case Kind::Background: {
        // The user leaves the app for the home screen and comes back.
        auto app = UIApplication::sharedApplication();
        if (!app)
            return std::unexpected(journeyError(8, "no application to leave"));
        if (!m_inBackground) {
            m_inBackground = true;
            app->resignActive();
            app->enterBackground();
        }
        if (elapsed < step.seconds)
            return std::nullopt;
        m_inBackground = false;
        app->enterForeground();
        app->becomeActive();
        return Status {};
    }
    case Kind::Open: {
        // The application opens it as it opens any link from outside.
        if (!m_openAsked) {
            m_openAsked = true;
            m_opened.reset();
            auto app = UIApplication::sharedApplication();
            if (!app)
                return std::unexpected(journeyError(8, "no application to open " + inQuotes(step.text)));
            app->openURL(step.text, Value::dict(), [weak = weak_from_this()](bool opened) {
                if (auto self = weak.lock())
                    self->m_opened = opened;
            });
            return std::nullopt;
        }
        if (!m_opened)
            return elapsed < kFindTimeout ? std::nullopt
                                          : std::optional<Status>(std::unexpected(journeyError(8, "the app did not answer " + inQuotes(step.text))));
        bool opened = *m_opened;
        m_openAsked = false;
        m_opened.reset();
        if (!opened)
            return std::unexpected(journeyError(8, "the app did not open " + inQuotes(step.text)));
        return Status {};
    }
    case Kind::Hold: {
        if (!m_holdTouch) {
            auto view = findTarget(step.text);
            if (!view)
                return elapsed < kFindTimeout ? std::nullopt
                                              : std::optional<Status>(std::unexpected(journeyError(4, "nothing on screen shows " + inQuotes(step.text))));
            noteIdentifierTouch(step, *view);
            if (waitsForStillness(*view, elapsed))
                return std::nullopt;
            UIWindow* window = view->window();
            if (!window)
                return std::unexpected(journeyError(4, inQuotes(step.text) + " is not in a window"));
            CGPoint inWindow = view->convertPoint_toView(view->bounds().center(), window);
            auto touch = UITestDriver::touchDown({ inWindow.x + window->frame().origin.x, inWindow.y + window->frame().origin.y });
            if (!touch)
                return std::unexpected(touch.error());
            m_holdTouch = *touch;
            // The hold counts from the finger going down.
            m_stepStart = Clock::current().monotonicNow();
            return std::nullopt;
        }
        if (elapsed < step.seconds)
            return std::nullopt;
        auto touch = std::move(m_holdTouch);
        m_holdTouch.reset();
        UITestDriver::touchUp(touch);
        return Status {};
    }
    case Kind::Swipe: {
        if (!m_course) {
            auto line = swipeCourse(step, elapsed);
            if (!line)
                return std::nullopt;
            if (!*line)
                return std::unexpected(line->error());
            if (!takesTouchAt((*line)->from) && elapsed < kFindTimeout)
                return std::nullopt;
            double start = Clock::current().monotonicNow();
            auto touch = UITestDriver::touchDown((*line)->from, start);
            if (!touch)
                return std::unexpected(touch.error());
            m_courseTouch = *touch;
            m_course = planCourse((*line)->from, (*line)->to, start, kSwipeSeconds);
            return std::nullopt;
        }
        return moveAlongCourse();
    }
    case Kind::Drag: {
        if (!m_course) {
            auto from = step.within.empty() ? findTarget(step.text) : findTargetWithin(step.text, step.within);
            auto to = findTarget(step.to);
            if (!from || !to) {
                if (elapsed < kFindTimeout)
                    return std::nullopt;
                return std::unexpected(journeyError(4, "nothing on screen shows " + inQuotes(!from ? step.text : step.to)
                    + (!from && !step.within.empty() ? " with " + inQuotes(step.within) : "")));
            }
            noteIdentifierTouch(step, *from);
            if (waitsForStillness(*from, elapsed) || waitsForStillness(*to, elapsed))
                return std::nullopt;
            auto start = screenCentre(*from), end = screenCentre(*to);
            if (!start || !end)
                return std::unexpected(journeyError(4, inQuotes(step.text) + " or " + inQuotes(step.to) + " is not in a window"));
            if (!takesTouchAt(*start) && elapsed < kFindTimeout)
                return std::nullopt;
            double now = Clock::current().monotonicNow();
            auto touch = UITestDriver::touchDown(*start, now);
            if (!touch)
                return std::unexpected(touch.error());
            m_courseTouch = *touch;
            m_course = planCourse(*start, *end, now, kDragSeconds);
            return std::nullopt;
        }
        return moveAlongCourse();
    }
    case Kind::Screenshot: {
        std::filesystem::path path = step.text;
        // "$JV_NAME": the file the world names, where a simulator looks.
        if (step.text.starts_with("$")) {
            const char* named = std::getenv(step.text.c_str() + 1);
            if (!named || !*named)
                return std::unexpected(journeyError(4, step.text.substr(1) + " names no file in this world"));
            path = named;
        }
        if (path.is_relative() && !m_base.empty())
            path = m_base / path;
        // Still arriving after the find limit: taken as it stands.
        if (!screenSettled() && elapsed < kFindTimeout)
            return std::nullopt;
        return UITestDriver::saveScreenshot(path);
    }
    case Kind::Pinch: {
        // Two fingers about the view's centre, 60 points apart to start.
        auto target = findTarget(step.text);
        if (!target)
            return elapsed < kFindTimeout ? std::nullopt
                                          : std::optional<Status>(std::unexpected(journeyError(4, "nothing on screen shows " + inQuotes(step.text))));
        noteIdentifierTouch(step, *target);
        if (waitsForStillness(*target, elapsed))
            return std::nullopt;
        auto centre = screenCentre(*target);
        if (!centre)
            return std::unexpected(journeyError(4, inQuotes(step.text) + " is not in a window"));
        return UITestDriver::pinch(*centre, 60, 60 * step.seconds);
    }
    case Kind::Memory: {
        Value line = MemoryReport::now().toValue();
        line.set("memory", step.text);
        if (m_memoryLine)
            m_memoryLine(line.toJSON());
        else
            std::cout << line.toJSON() << std::endl;
        return Status {};
    }
    }
    return Status {};
}

void UIJourneyPlayer::noteIdentifierTouch(const Step& step, const UIView& view)
{
    if (m_notedIndex == m_index || view.accessibilityIdentifier() != step.text || showsText(view, step.text))
        return;
    m_notedIndex = m_index;
    // A person cannot read an identifier off the screen: the step should
    // name what the control shows, or what a screen reader says of it.
    auto shown = shownNameOf(view);
    std::string line = "journey: " + step.name + " names an identifier; ";
    if (!shown)
        line += "the control shows no text and has no accessibility label";
    else
        line += "the control shows " + inQuotes(shown->text) + (shown->shared ? ", as others on screen do" : "");
    if (m_identifierLine)
        m_identifierLine(line);
    else
        std::cerr << line << std::endl;
}

void UIJourneyPlayer::finish(bool passed, std::string failure)
{
    m_finished = true;
    // A peer the journey froze goes on, whatever the outcome.
    UIJourneyPeers::thawAll();
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
    m_outcome.passed = passed;
    m_outcome.failure = std::move(failure);
    if (auto done = std::move(m_done))
        DispatchQueue::main()->async([done, outcome = m_outcome] { done(outcome); });
}
