#pragma once
// UIJourneyPlayer: plays a scripted journey (a JSON file) through the
// screens, as a person would, with UITestDriver's real hit testing:
//
//   {"steps": [
//     {"waitFor": "Devices", "timeout": 10},
//     {"tap": "jv_tab_home"},            // accessibility id or visible text
//     {"type": "Lamp"},                  // to the first responder
//     {"expect": "Lamp"}, {"expectNot": "Error"},
//     {"back": true}, {"wait": 0.5}, {"screenshot": "home.png"},
//     {"open": "kalvorsmart://panel?devId=d1"},  // as a link from outside
//     {"swipe": "up"},                   // a finger drags up the screen
//     {"bluetooth": false},              // the phone's Bluetooth switch
//     {"pinch": "robot_map", "scale": 3}, // two fingers spread on a view
//     {"memory": "after panels"},        // one line of where memory is
//     {"leave": 100}                     // the phone lies untouched 100 s
//   ]}
//
// Steps run one after the other on the main run loop, driven by timers on
// the platform clock, so the app keeps drawing (and, in a window, keeps
// taking input) while a journey plays; a test moves a ManualClock instead.
// The first step that does not hold ends the journey; the outcome names it
// ("step 3 (tap \"Log in\"): nothing on screen shows \"Log in\"").
// docs/journeys.md describes the format.
//
//   auto journey = UIJourneyPlayer::fromFile("smoke.json");
//   (*journey)->play([](const UIJourneyPlayer::Outcome& o) { exit(o.passed ? 0 : 3); });
//
// Thread-safety: main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/CGPoint.h"

class UIJourneyInput;
class UITouch;
class UIView;

class UIJourneyPlayer : public std::enable_shared_from_this<UIJourneyPlayer> {
public:
    // What a person flips outside the app: {"bluetooth": false} turns the
    // phone's Bluetooth off through the switch the program registered
    // under "bluetooth"; a journey naming a switch nobody registered fails.
    using SystemSwitch = std::function<void(bool on)>;
    static void setSystemSwitch(const std::string& name, SystemSwitch flip);

    static constexpr double kTick = 0.05;
    static constexpr double kDefaultWaitForTimeout = 10;
    // How long a tap target or an expected view may take to show up.
    static constexpr double kFindTimeout = 2;
    // How long a real finger's target must stand still before it lands: a
    // person takes the screen in first, so a list that a late answer moves
    // down is not tapped where it was a moment ago.
    static constexpr double kSteadySeconds = 0.5;
    // The longest a screen's own coming in lasts (a page pushed, an alert
    // or a sheet rising): a screenshot waits for animations up to this
    // long to end, never for a spinner that turns for good.
    static constexpr double kSettleSeconds = 2;
    // How long a swipe's finger takes to cross the screen.
    static constexpr double kSwipeSeconds = 0.3;
    // How long a drag's finger takes from its view to the other.
    static constexpr double kDragSeconds = 0.6;
    // The most a journey's "leave" steps may skip in all. The app's clock
    // then runs that far ahead of the cloud's, which refuses signed
    // requests more than 300 s off its own.
    static constexpr double kMaxLeaveSeconds = 240;

    struct Step {
        enum class Kind { Tap, Type, WaitFor, Expect, ExpectNot, Back, Wait, Screenshot, Open, Hold, Swipe, Background, Drag,
            Switch, Pinch, Memory, WaitForGone, Leave, Freeze, Thaw };
        Kind kind;
        std::string text;
        double seconds { 0 };
        // "step N (tap \"x\")"
        std::string name;
        // A tap's or drag's "in": the target is looked for inside the
        // nearest container of the view showing this text that holds one.
        std::string within {};
        // A drag's "to": the view whose centre the finger ends on.
        std::string to {};
    };
    struct Outcome {
        bool passed { false };
        std::size_t stepsRun { 0 };
        // Empty when passed.
        std::string failure;
        // How long each step that held took, in order (platform clock),
        // so a slow journey shows where its time went.
        std::vector<double> stepSeconds {};
    };

    // Screenshots land relative to `baseDirectory`.
    static Result<std::shared_ptr<UIJourneyPlayer>> fromValue(const Value& journey,
        std::filesystem::path baseDirectory = {});
    static Result<std::shared_ptr<UIJourneyPlayer>> fromFile(const std::filesystem::path& path);

    const std::vector<Step>& steps() const { return m_steps; }
    // Plays taps, holds, swipes, back and typing through `input` (real
    // input into the window) instead of handing touches to the windows;
    // null: straight to the windows. Set before play().
    void setInput(std::shared_ptr<UIJourneyInput> input) { m_input = std::move(input); }
    // Where a "memory" step's line goes (one JSON object, no newline);
    // standard output when unset. Set before play().
    void setMemoryLine(std::function<void(const std::string&)> line) { m_memoryLine = std::move(line); }
    // Where the line goes that a touch step names a control by its
    // accessibility identifier, which no user can read (and what the
    // control shows instead); standard error when unset. Set before play().
    void setIdentifierLine(std::function<void(const std::string&)> line) { m_identifierLine = std::move(line); }
    // How long the app may take to handle real input before a step fails.
    static constexpr double kDeliveryTimeout = 5;
    // Starts the journey; `done` runs once, on the main queue.
    void play(std::function<void(const Outcome&)> done);
    bool isFinished() const { return m_finished; }
    const Outcome& outcome() const { return m_outcome; }

private:
    void tick();
    // nullopt: not finished yet; else the step's result.
    // `viaInput`: the step's touches and keys go through the input set.
    std::optional<Status> runStep(const Step& step, double elapsed, bool viaInput);
    std::optional<Status> runInputStep(const Step& step, double elapsed);
    void finish(bool passed, std::string failure);
    // Once per step: the touch step found its view by identifier only.
    void noteIdentifierTouch(const Step& step, const UIView& view);

    std::vector<Step> m_steps;
    std::filesystem::path m_base;
    std::size_t m_index { 0 };
    double m_stepStart { -1 };
    std::shared_ptr<NSTimer> m_timer;
    std::function<void(const Outcome&)> m_done;
    Outcome m_outcome;
    bool m_finished { false };
    bool m_inStep { false };
    // The "open" step under way: asked, and the application's answer.
    bool m_openAsked { false };
    std::optional<bool> m_opened;
    // A "background" step has sent the app away and not yet back.
    bool m_inBackground { false };
    // The finger of a "hold" step while it is down.
    std::shared_ptr<UITouch> m_holdTouch;
    // A swipe's or drag's finger on its way: the course is planned when it
    // goes down, each move at its own time, and the touches carry those
    // times however late the ticks come, so the app sees a person's speed
    // whatever the load. Both points are fixed then (views may move under it).
    struct Course {
        CGPoint from {}, to {};
        double start { 0 };
        double seconds { 0 };
        int moves { 1 };
        // Moves made so far.
        int made { 0 };
        double timeOf(int move) const { return start + seconds * move / moves; }
        CGPoint pointOf(int move) const;
    };
    static Course planCourse(CGPoint from, CGPoint to, double start, double seconds);
    // The moves due by now, then the lift once the last is made.
    std::optional<Status> moveAlongCourse();
    // Real input: press, every move with its spacing, and the lift.
    Status sendCourse(const Course& course);
    std::optional<Course> m_course;
    std::shared_ptr<UITouch> m_courseTouch;
    std::shared_ptr<UIJourneyInput> m_input;
    std::function<void(const std::string&)> m_memoryLine;
    std::function<void(const std::string&)> m_identifierLine;
    std::size_t m_notedIndex { static_cast<std::size_t>(-1) };
    // Real input: a hold's finger down; sent and not yet handled.
    bool m_inputDown { false };
    bool m_awaitingDelivery { false };
    double m_sentAt { 0 };
    // Real input: where the step's target was last seen, and since when.
    std::optional<CGPoint> m_steadyPoint;
    double m_steadySince { 0 };
    double m_firstSeen { 0 };
};
