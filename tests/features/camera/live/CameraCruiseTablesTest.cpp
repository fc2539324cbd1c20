// The cruise window and time mode: what data point 177 may hold, the time
// texts, and the writes a chosen setting needs (nothing already so, the
// window before the mode).

#include <gtest/gtest.h>

#include "features/camera/live/cruise/JVCameraCruiseWindow.h"
#include "features/camera/live/cruise/JVCameraCruiseWriter.h"
#include "features/camera/live/cruise/JVCameraPTZCruiseModeCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSLocale.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "tests/support/AppResources.h"

// A window comes back from fromDPValue only when both t_start and t_end hold usable texts. Key
// order does not count, and an end earlier than its start (22:00 to 06:00) is still a window. An
// empty text, a missing key, a number in place of a text, plain text that is not JSON and a null
// value each give nullopt rather than half a window.
TEST(CameraCruiseTables, TheWindowPointReadsOnlyBothTimes)
{
    struct Case {
        Value value;
        std::optional<JVCameraCruiseWindow> window;
    } cases[] = {
        { Value(R"({"t_start":"08:00","t_end":"18:30"})"), JVCameraCruiseWindow { "08:00", "18:30" } },
        { Value(R"({"t_end":"06:00","t_start":"22:00"})"), JVCameraCruiseWindow { "22:00", "06:00" } },
        { Value(R"({"t_start":"","t_end":"18:30"})"), std::nullopt },
        { Value(R"({"t_start":"08:00"})"), std::nullopt },
        { Value(R"({"t_start":8,"t_end":9})"), std::nullopt },
        { Value(""), std::nullopt },
        { Value("08:00-18:30"), std::nullopt },
        { Value(), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVCameraCruiseWindow::fromDPValue(c.value), c.window) << c.value.toJSON();
    // The text built for the camera must read back as the same window, so dpText and fromDPValue
    // have to change together if either key name does.
    JVCameraCruiseWindow w { "22:00", "06:00" };
    EXPECT_EQ(JVCameraCruiseWindow::fromDPValue(Value(w.dpText())), w);
    EXPECT_EQ(w.displayText(), "22:00-06:00");
}

TEST(CameraCruiseTables, TimesAreTwentyFourHourHoursAndMinutes)
{
    // The shape is exactly two digits, a colon and two digits, with hours up to 23 and minutes up
    // to 59. That is why "8:00" without its leading zero and "08:00 " with a trailing blank are
    // refused.
    struct Case {
        const char* text;
        bool time;
    } cases[] = { { "00:00", true }, { "23:59", true }, { "24:00", false }, { "12:60", false }, { "8:00", false },
        { "08:00 ", false }, { "ab:cd", false }, { "", false }, { "08-00", false } };
    for (const auto& c : cases)
        EXPECT_EQ(JVCameraCruiseWindow::isTime(c.text), c.time) << c.text;
    EXPECT_EQ(JVCameraCruiseWindow::fromDisplayText("08:00-18:30"), (JVCameraCruiseWindow { "08:00", "18:30" }));
    // Both halves must pass as times: a good start does not rescue "25:00", and a lone time
    // without its partner is no window either.
    EXPECT_EQ(JVCameraCruiseWindow::fromDisplayText("08:00-25:00"), std::nullopt);
    EXPECT_EQ(JVCameraCruiseWindow::fromDisplayText("08:00"), std::nullopt);
}

TEST(CameraCruiseTables, AnyChangeWritesTheWindowThenTheMode)
{
    using Writes = std::vector<std::pair<std::string, Value>>;
    // "6" is not an HH:mm text, so this window can't be sent however good its start is.
    JVCameraCruiseWindow night { "22:00", "06:00" }, day { "08:00", "18:00" }, bad { "22:00", "6" };
    // A row reads as the camera's present mode and window, then the chosen mode and window, then
    // the expected writes in order. Mode 1 uses the window and mode 0 does not, so going from 0 to
    // 0 with another window writes nothing. A new window under an unchanged mode 1 still sends the
    // mode again after it. A chosen mode of 7 is written as "0".
    struct Case {
        std::int64_t mode;
        std::optional<JVCameraCruiseWindow> current;
        std::int64_t chosen;
        JVCameraCruiseWindow window;
        // Two different answers: an empty list means the camera already has the setting, while
        // nullopt means the choice is refused because its window is not valid.
        std::optional<Writes> writes;
    } cases[] = {
        { 0, day, 1, night, Writes { { "177", Value(night.dpText()) }, { "176", Value("1") } } },
        { 1, day, 1, night, Writes { { "177", Value(night.dpText()) }, { "176", Value("1") } } },
        { 1, night, 1, night, Writes {} },
        { 1, night, 0, night, Writes { { "176", Value("0") } } },
        { 0, night, 0, day, Writes {} },
        { 0, std::nullopt, 1, night, Writes { { "177", Value(night.dpText()) }, { "176", Value("1") } } },
        { 0, day, 1, bad, std::nullopt },
        { 1, day, 7, night, Writes { { "176", Value("0") } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " -> " + std::to_string(c.chosen) + " " + c.window.displayText());
        EXPECT_EQ(JVCameraCruiseTimeMode::writes(c.mode, c.current, c.chosen, c.window), c.writes);
    }
    EXPECT_EQ(JVCameraCruiseTimeMode::fromDPValue(Value("1")), 1);
    // A point with no value counts as mode 0, the whole day.
    EXPECT_EQ(JVCameraCruiseTimeMode::fromDPValue(Value()), 0);
}

TEST(CameraCruiseTables, TheTimeTileMarksAnEndNotAfterItsStartAsTheNextDay)
{
    testsupport::ScopedAppTexts texts;
    // Looked up instead of spelled out, so the test follows the wording in the app's texts.
    std::string next = jv_localized("scene_next_day");
    // Equal times count as the next day too: 08:00-08:00 runs a full day round, while 00:00-23:59
    // ends on the day it starts.
    struct Case {
        std::string window;
        bool nextDay;
    } cases[] = { { "08:00-18:30", false }, { "22:00-06:00", true }, { "08:00-08:00", true }, { "00:00-23:59", false } };
    for (const auto& c : cases) {
        std::string shown = JVCameraPTZCruiseModeCell::timeStringWithCruiseTime(c.window);
        EXPECT_EQ(shown.find(next) != std::string::npos, c.nextDay) << c.window << " -> " << shown;
        EXPECT_FALSE(shown.empty()) << c.window;
    }
    // Text that can't be split into two times gives an empty string, not a partly filled one.
    EXPECT_EQ(JVCameraPTZCruiseModeCell::timeStringWithCruiseTime(""), "");
    EXPECT_EQ(JVCameraPTZCruiseModeCell::timeStringWithCruiseTime("0800"), "");

    // The tiles split a 375 pt cell's free width x, 2x, x.
    auto cell = std::make_shared<JVCameraPTZCruiseModeCell>(CGRect { 0, 0, 375, JVCameraPTZCruiseModeCell::kHeight });
    // The cell sits in no window here, so layout is called by hand before the frames are read.
    cell->layoutSubviews();
    // With x = 51.75 the free width is 4x = 207, which leaves 168 for two tiles of 84. The second
    // then starts at 51.75 + 84 + 103.5 = 239.25.
    EXPECT_EQ(cell->cruiseMode()->frame().origin.x, 51.75);
    EXPECT_EQ(cell->cruiseTimeMode()->frame().origin.x, 239.25);
    cell->setCruiseMode_cruiseTimeMode_cruiseTime(1, 1, std::nullopt);
    EXPECT_EQ(cell->cruiseMode()->subTextLabel()->text(), "Memory points");
    EXPECT_EQ(cell->cruiseTimeMode()->subTextLabel()->text(), "") << "a schedule without a window shows none";
    // Time mode 0 shows the whole day even though a window is passed along with it.
    cell->setCruiseMode_cruiseTimeMode_cruiseTime(0, 0, std::string("08:00-18:30"));
    EXPECT_EQ(cell->cruiseTimeMode()->subTextLabel()->text(), "All day");
    // A mode outside the known values leaves the text empty instead of keeping "Panoramic" or
    // "Memory points" from an earlier call.
    cell->setCruiseMode_cruiseTimeMode_cruiseTime(7, 7, std::nullopt);
    EXPECT_EQ(cell->cruiseMode()->subTextLabel()->text(), "");
}

// Without a camera every write fails, each named with a reason in the
// user's language; with nothing to write the sheet simply closes.
TEST(CameraCruiseTables, AWriteWithoutACameraFailsNamedInTheUsersLanguage)
{
    // The writer's answer arrives through the main run loop, which this thread must own for
    // runUntilIdle to deliver it.
    NSRunLoop::adoptCurrentThreadAsMain();
    struct Case {
        const char* language;
        const char* text;
    } cases[] = { { "en", "The camera is not in this home" }, { "zh-Hans", "该摄像机不在当前家庭中" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        NSLocale::setPreferredLanguages(std::vector<std::string> { c.language });
        testsupport::ScopedAppResources resources;
        // Both locals are captured by reference and filled in later, so they have to outlive the
        // run loop turns below.
        int calls = 0;
        std::vector<JVCameraCruiseWriter::Failure> failed;
        JVCameraCruiseWriter::run(nullptr, { { "177", Value("{}") }, { "176", Value("1") } },
            [&](const std::vector<JVCameraCruiseWriter::Failure>& f) { failed = f, ++calls; });
        EXPECT_EQ(calls, 0) << "answered later, as a write is";
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(calls, 1);
        // Fatal on purpose, since the lines below index both entries.
        ASSERT_EQ(failed.size(), 2u) << "the mode is not left out for the window's failure";
        EXPECT_EQ(failed[0].dp, "177");
        EXPECT_EQ(failed[1].dp, "176");
        for (const auto& f : failed) {
            EXPECT_EQ(f.error.code(), JarvoSmartCameraDPErrorNoDevice) << f.dp;
            EXPECT_EQ(f.error.localizedDescription(), c.text) << f.dp;
        }

        // The list still holds the two failures of the first run, so finding it empty below shows
        // that the second answer really replaced it.
        calls = 0;
        JVCameraCruiseWriter::run(nullptr, {}, [&](const std::vector<JVCameraCruiseWriter::Failure>& f) { failed = f, ++calls; });
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(failed.empty()) << "nothing to write is done";
    }
    // The preferred languages are shared by the whole process, so the override is lifted for the
    // tests that follow.
    NSLocale::setPreferredLanguages(std::nullopt);
}
