// The connection page's wait for a "wifiConnect" result as a table of
// events and states, on the manual clock; and the answer models decoded
// from what a camera may send.

#include <gtest/gtest.h>

#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiConnectAttempt.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiInput.h"

namespace {

using WifiState = JarvoSmartCameraSwitchWifiConnectAttempt::State;

// One step of a scripted wait, where kind decides which other fields count: Result uses ssid and
// code, Clock uses seconds, and PublishFailed uses none. The default values let a row give the
// kind alone.
struct WifiEvent {
    enum Kind { Result, Clock, PublishFailed } kind;
    const char* ssid { "" };
    std::int64_t code { 0 };
    double seconds { 0 };
};

WifiEvent result(const char* ssid, std::int64_t code) { return { WifiEvent::Result, ssid, code, 0 }; }
WifiEvent wait(double seconds) { return { WifiEvent::Clock, "", 0, seconds }; }

} // namespace

TEST(CameraWifiConnectAttempt, ResultsAndTheClockMoveTheWaitAsTheTableSays)
{
    struct Case {
        const char* what;
        std::vector<WifiEvent> events;
        std::vector<WifiState> states;
        // Compared with isWaiting after the row's last event. It is true just for the rows that
        // expect no state at all.
        bool stillTiming;
    };
    // The states are listed in the order the callback reports them, so an empty list means it
    // never ran. Two rows bracket the 120 s limit: 100 + 19 = 119 s is still waiting, while 100 +
    // 20.5 = 120.5 s has timed out. As both get code 0 at 100 s, they also show that such a result
    // does not start the count again.
    const std::vector<Case> cases {
        { "joined", { result("Office", 1) }, { WifiState::Succeeded }, false },
        { "failed", { result("Office", 2) }, { WifiState::Failed }, false },
        { "an unknown code is a time-out at once", { result("Office", 3) }, { WifiState::TimedOut }, false },
        { "the network being left counts", { result("Home", 2) }, { WifiState::Failed }, false },
        { "another network does not", { result("Neighbour", 1) }, {}, true },
        { "0 neither stops nor restarts the wait", { wait(100), result("Office", 0), wait(19) }, {}, true },
        { "120 s after the start", { wait(100), result("Office", 0), wait(20.5) }, { WifiState::TimedOut }, false },
        { "a later result after the time-out", { wait(121), result("Office", 1) },
            { WifiState::TimedOut, WifiState::Succeeded }, false },
        { "nothing after success", { result("Office", 1), result("Office", 2), wait(200) }, { WifiState::Succeeded },
            false },
        { "a publish that failed fails at once", { { WifiEvent::PublishFailed }, wait(200) }, { WifiState::Failed },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new clock for each row, installed before the attempt starts, so that time passes only
        // through advance and none carries over from the row before.
        auto clock = ManualClock::install(1798376709.0);
        std::vector<WifiState> states;
        // "Office" is the network to join and "Home" the one being left. The callback holds a
        // reference to states, which is declared first and so outlives the attempt.
        auto attempt = JarvoSmartCameraSwitchWifiConnectAttempt::make("Office", "Home", [&](WifiState s) { states.push_back(s); });
        attempt->start();
        for (const auto& e : c.events) {
            if (e.kind == WifiEvent::Clock)
                clock->advance(e.seconds);
            else if (e.kind == WifiEvent::PublishFailed)
                attempt->publishFailed();
            else
                attempt->handleResult({ e.code, "cam", e.ssid });
        }
        // The whole list is compared, so a state reported twice fails the row even when the last
        // state is right.
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(attempt->isWaiting(), c.stillTiming);
    }
}

TEST(CameraWifiConnectAttempt, AReleasedAttemptFiresNothing)
{
    auto clock = ManualClock::install(1798376709.0);
    int changes = 0;
    auto attempt = JarvoSmartCameraSwitchWifiConnectAttempt::make("Office", "", [&](WifiState) { ++changes; });
    attempt->start();
    // Drops the test's pointer while the wait is still running. The 300 s that follow go well past
    // the 120 s limit, so a timer that outlived the attempt would raise changes to 1.
    attempt.reset();
    clock->advance(300);
    EXPECT_EQ(changes, 0);
}

TEST(CameraWifiModels, AnswersDecodeWhatIsThereAndLeaveTheRestEmpty)
{
    // The types are mixed on purpose: the numbers 5 and 3 must come out as the texts "5" and "3",
    // and the text "1" as the number 1.
    auto item = JarvoSmartCameraWifiListItemModel::fromValue(*Value::fromJSON(
        R"({"ssid": "Home", "signal": -60, "freq": 5, "has_key": "1", "network": 0, "version": 3})"));
    EXPECT_EQ(item.ssid, "Home");
    EXPECT_EQ(item.signal, -60);
    EXPECT_EQ(item.freq, "5");
    EXPECT_EQ(item.has_key, 1);
    EXPECT_EQ(item.version, "3");
    struct Case {
        const char* json;
        std::optional<std::string> version;
        std::string ssid;
    };
    // An empty, absent or null version reads as no version. A number is not taken as an ssid, so 7
    // leaves it empty, and an array in place of the object gives an empty model.
    for (const auto& c : std::vector<Case> { { R"({"version": ""})", std::nullopt, "" }, { R"({})", std::nullopt, "" },
             { R"({"version": null, "ssid": 7})", std::nullopt, "" }, { R"({"version": "1", "ssid": "A"})", "1", "A" },
             { R"([1])", std::nullopt, "" } }) {
        auto m = JarvoSmartCameraWifiListItemModel::fromValue(*Value::fromJSON(c.json));
        EXPECT_EQ(m.version, c.version) << c.json;
        EXPECT_EQ(m.ssid, c.ssid) << c.json;
    }
    // Of the five entries, 5 and "x" are dropped, which leaves A, B, A. Removing "A" must then
    // take both copies, not just the first.
    auto list = JarvoSmartCameraWifiListModel::fromValue(*Value::fromJSON(
        R"({"devId": "cam", "list": [{"ssid": "A"}, 5, {"ssid": "B"}, {"ssid": "A"}, "x"]})"));
    ASSERT_EQ(list.list.size(), 3u) << "entries that are no objects go";
    list.removeNetworksNamed("A");
    ASSERT_EQ(list.list.size(), 1u);
    EXPECT_EQ(list.list[0].ssid, "B");
    auto connect = JarvoSmartCameraWifiConnectResultModel::fromValue(*Value::fromJSON(R"({"resCode": "2", "ssid": "B"})"));
    EXPECT_EQ(connect.resCode, 2);
    EXPECT_EQ(connect.ssid, "B");
    // A value that is no object gives code 0, the one that the wait above passes over without
    // ending.
    EXPECT_EQ(JarvoSmartCameraWifiConnectResultModel::fromValue(Value("junk")).resCode, 0);
}

TEST(CameraWifiInput, LengthsAreCheckedOnEveryRoadAndSignalsReadAsTheyShould)
{
    using Input = JarvoSmartCameraSwitchWifiInput;
    using Check = Input::Check;
    struct Case {
        std::string ssid, password;
        bool confirmed;
        Check want;
    };
    // The rows sit on both sides of each limit: passwords of 8 and 58 pass while 7 and 59 fail,
    // and a name of 32 passes while 33 fails. They also fix which fault is told first: a missing
    // name comes before an empty password, and an unconfirmed empty password before a name that is
    // too long. Length is counted in UTF-16 units, so four accented letters and "ppp" are 7 units
    // and too short, though they take 11 bytes.
    const std::vector<Case> cases {
        { "", "password1", false, Check::NameMissing },
        { "Office", "", false, Check::PasswordEmpty },
        { "Office", "", true, Check::Ok },
        { "Office", std::string(7, 'p'), false, Check::PasswordShort },
        { "Office", std::string(8, 'p'), false, Check::Ok },
        { "Office", std::string(58, 'p'), false, Check::Ok },
        { "Office", std::string(59, 'p'), false, Check::PasswordLong },
        { std::string(32, 'n'), "password1", false, Check::Ok },
        { std::string(33, 'n'), "password1", false, Check::NameLong },
        { std::string(33, 'n'), "", false, Check::PasswordEmpty },
        { std::string(33, 'n'), "", true, Check::Ok },
        { "", "", true, Check::NameMissing },
        // Four emoji are eight UTF-16 units; four two-byte letters are four.
        { "Office", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", false, Check::Ok },
        { "Office", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9pppp", false, Check::Ok },
        { "Office", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9ppp", false, Check::PasswordShort },
    };
    // The message prints sizes in bytes, so the last row would show 6/11 for its 7 units.
    for (const auto& c : cases)
        EXPECT_EQ(Input::check(c.ssid, c.password, c.confirmed), c.want) << c.ssid.size() << "/" << c.password.size();

    struct Signal {
        std::int64_t value;
        const char* text;
        const char* lightIcon;
    };
    // Values above 0 read as a percentage, 0 and below as db. The percentages change icon at 40
    // and 80: 39 is low, 40 and 79 are middle, 80 is high. On the db side, -60 is high and 0 is
    // low.
    for (const auto& s : std::vector<Signal> { { 88, "88%", "ipc_wifi_singal_high" }, { 1, "1%", "ipc_wifi_singal_low" },
             { 0, "0db", "ipc_wifi_singal_low" }, { -60, "-60db", "ipc_wifi_singal_high" }, { 39, "39%", "ipc_wifi_singal_low" },
             { 40, "40%", "ipc_wifi_singal_middle" }, { 79, "79%", "ipc_wifi_singal_middle" }, { 80, "80%", "ipc_wifi_singal_high" } }) {
        EXPECT_EQ(Input::signalText(s.value), s.text);
        EXPECT_EQ(Input::signalIcon(s.value, 1), s.lightIcon);
        // A second argument of 0 picks the same strength of icon with "_white" added to its name.
        EXPECT_EQ(Input::signalIcon(s.value, 0), std::string(s.lightIcon) + "_white");
    }
}
