// The classic settings' decisions as tables: which rows the list shows for
// owned and shared cameras, online or not, by point and attribute bit; the
// rows' status texts; the sheets' answers as point values; the schedule's
// order check and display; the card's capacity; the battery level; the
// rename rule; the check-box row's one tap area.

#include <gtest/gtest.h>

#include <set>

#include "features/camera/classicsettings/JVClassicSettingListRows.h"
#include "features/camera/classicsettings/JVClassicSettingTexts.h"
#include "features/camera/classicsettings/JVCameraSettingButtonCell.h"
#include "features/camera/classicsettings/PPSSettingCell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/support/AppResources.h"

namespace {

namespace T = JVClassicSettingTexts;

// Holds the app's resources for just the length of one test, since some tables compare shown words
// such as "Name and icon". The optional lets SetUp create them and TearDown drop them instead of
// tying them to the fixture's construction.
struct ClassicSettingsTables : ::testing::Test {
    void SetUp() override { resources.emplace(); }
    void TearDown() override { resources.reset(); }
    std::optional<testsupport::ScopedAppResources> resources;
};

// The actions of each section, in order.
std::vector<std::vector<std::string>> actions(const JVClassicSettingListRows::Sections& sections)
{
    std::vector<std::vector<std::string>> out;
    // A section without items still gives an empty list, so a builder that left an empty section
    // behind would fail the comparison.
    for (const auto& s : sections) {
        std::vector<std::string> names;
        for (const auto& item : s)
            names.push_back(item["action"].stringValue());
        out.push_back(names);
    }
    return out;
}

// Builds a state from the points and attribute bits a camera has. Ownership and online are left at
// their defaults, so a test that depends on them sets them afterwards.
JVClassicSettingListState stateWith(std::set<std::string> dps, std::set<unsigned> bits)
{
    JVClassicSettingListState s;
    s.name = "Back door bell";
    // The set is copied into the function because the state outlives this call; a reference to the
    // parameter would dangle. The same goes for the bits below.
    s.hasDP = [dps](const std::string& dp) { return dps.count(dp) != 0; };
    s.hasAttribute = [bits](unsigned bit) { return bits.count(bit) != 0; };
    // A status that shows the card row, so by default that row depends on its point alone.
    s.sdStatus = Value(1);
    return s;
}

} // namespace

TEST_F(ClassicSettingsTables, TheListShowsItsRowsByOwnershipOnlinePointsAndAttributes)
{
    // Every point that one of the optional rows depends on. It is a set, so the order of the rows
    // expected below comes from the builder and not from here.
    const std::set<std::string> all { "145", "152", "139", "134", "161", "165", "110", "155", "162" };
    using V = std::vector<std::vector<std::string>>;
    const std::vector<std::string> tail { "gotoFeedback", "checkFirmwareUpdate" };
    struct Case {
        const char* what;
        bool share, online, kavri;
        std::set<std::string> dps;
        std::set<unsigned> bits;
        V expected;
    };
    // Read the cases against each other. Going offline takes the whole middle section away but
    // leaves restart, which depends on its point alone. Echo goes with bit 7: the last case has
    // only 13 and lacks the row. The partner's camera gets no share row and no middle section,
    // even online with every point.
    const std::vector<Case> cases {
        { "owned, online, nothing optional", false, true, false, {}, {},
            { { "modifyDeviceName", "shareAction", "getDevInfo" }, { "gotoBasicSetting" }, tail, { "removeDevice" } } },
        { "owned, online, every point and bit", false, true, false, all, { 7, 13 },
            { { "modifyDeviceName", "shareAction", "getDevInfo", "gotoEcho" },
                { "gotoElectricityManager", "gotoBasicSetting", "gotoPIRSetting", "gotoSoundDetect", "gotoMoveDetect",
                    "changeMotionTracking", "gotoCloudStorage", "gotoBell", "gotoSDCard", "gotoRing" },
                tail, { "removeDevice", "restartDevice" } } },
        { "owned, offline, restart still offered", false, false, false, all, { 7, 13 },
            { { "modifyDeviceName", "shareAction", "getDevInfo", "gotoEcho" }, tail, { "removeDevice", "restartDevice" } } },
        { "the partner's camera, online", false, true, true, all, {},
            { { "modifyDeviceName", "getDevInfo" }, tail, { "removeDevice", "restartDevice" } } },
        { "shared, online", true, true, false, all, { 7, 13 },
            { { "gotoBasicSetting" }, { "getDevInfo", "gotoEcho", "gotoFeedback" }, { "removeSharedDevice" } } },
        { "shared, offline, no echo", true, false, false, all, { 13 },
            { { "getDevInfo", "gotoFeedback" }, { "removeSharedDevice" } } },
    };
    for (const auto& c : cases) {
        auto s = stateWith(c.dps, c.bits);
        s.isShare = c.share;
        s.isOnline = c.online;
        s.isKavri = c.kavri;
        // Goes through build, which picks the owned or the shared list from isShare, so the choice
        // is tested along with the rows.
        EXPECT_EQ(actions(JVClassicSettingListRows::build(s)), c.expected) << c.what;
    }
}

TEST_F(ClassicSettingsTables, TheNameRowAndTheButtonsCarryWhatTheyShow)
{
    // Restart's point is the only one given: it puts a second button into the last section, which
    // is read by index below.
    auto s = stateWith({ "162" }, {});
    s.isOnline = true;
    auto sections = JVClassicSettingListRows::owned(s);
    EXPECT_EQ(sections[0][0]["title"], Value("Name and icon"));
    EXPECT_EQ(sections[0][0]["subTitle"], Value("Back door bell"));
    const Value& remove = sections.back()[0];
    EXPECT_TRUE(remove["isButton"].boolValue());
    // The colour is made a 64-bit integer by hand, so that the expected Value holds the same kind
    // of number as the item.
    EXPECT_EQ(remove["titleColor"], Value(std::int64_t(0xFF4800)));
    EXPECT_EQ(remove["backgroundColor"], Value("white"));
    EXPECT_EQ(sections.back()[1]["backgroundColor"], Value("clear"));
    s.isShare = true;
    // build and not owned, because the flag decides between the two lists there. The first row of
    // the last section then gives back the share.
    EXPECT_EQ(JVClassicSettingListRows::build(s).back()[0]["title"], Value("Remove shared device"));
}

TEST_F(ClassicSettingsTables, AnSDCardRowNeedsACardThatIsInserted)
{
    // Only status 5 hides the row, and it does so as a number and as text, so both forms have to
    // be understood. A camera that has told no status at all keeps its row.
    for (auto [status, shown] : { std::pair { Value(5), false }, std::pair { Value("5"), false }, std::pair { Value(1), true },
             std::pair { Value("2"), true }, std::pair { Value(), true } }) {
        auto s = stateWith({ "110" }, {});
        s.isOnline = true;
        s.sdStatus = status;
        // Section 1 is the middle one, which exists only because the state was set online above.
        auto rows = actions(JVClassicSettingListRows::owned(s))[1];
        EXPECT_EQ(std::find(rows.begin(), rows.end(), "gotoSDCard") != rows.end(), shown) << status.toJSON();
    }
}

// The functions answer with the keys of the texts and not with the words, so these tables hold in
// any language.
TEST_F(ClassicSettingsTables, StatusTextsFollowTheCamerasValues)
{
    // Motion: off whatever the level; the level "0"-"2"; another level has no text.
    EXPECT_EQ(T::motionText(false, "2"), "ipc_settings_status_off");
    EXPECT_EQ(T::motionText(true, "0"), "ipc_settings_status_low");
    EXPECT_EQ(T::motionText(true, "1"), "ipc_settings_status_mid");
    EXPECT_EQ(T::motionText(true, "2"), "ipc_settings_status_high");
    // No text is not the same as an empty text: a caller has to expect that there is nothing to
    // show for a level it does not know.
    EXPECT_EQ(T::motionText(true, "7"), std::nullopt);
    // Sound: off; on without a level point; with it "0" low, anything else high.
    EXPECT_EQ(T::soundText(false, true, "1"), "ipc_settings_status_off");
    // The second argument says whether the camera has a level point. Without one the level is not
    // looked at: "0" gives plain on here and low in the next line.
    EXPECT_EQ(T::soundText(true, false, "0"), "ipc_settings_status_on");
    EXPECT_EQ(T::soundText(true, true, "0"), "ipc_settings_status_low");
    EXPECT_EQ(T::soundText(true, true, "1"), "ipc_settings_status_high");
    EXPECT_EQ(T::soundText(true, true, "9"), "ipc_settings_status_high");
    EXPECT_EQ(T::trackingText(true), "ipc_settings_status_on");
    EXPECT_EQ(T::trackingText(false), "ipc_settings_status_off");
}

TEST_F(ClassicSettingsTables, PIRNightVisionAndSensitivityMaps)
{
    struct Pir {
        std::string value;
        const char* text;
    };
    // Only "1" to "3" have a level of their own. Values out of range and an empty value both fall
    // back to off, not to the nearest level.
    for (const auto& c : std::vector<Pir> { { "0", "ipc_settings_status_off" }, { "1", "ipc_settings_status_low" },
             { "2", "ipc_settings_status_mid" }, { "3", "ipc_settings_status_high" }, { "4", "ipc_settings_status_off" },
             { "", "ipc_settings_status_off" } })
        EXPECT_EQ(T::pirText(c.value), c.text) << c.value;
    // Sheet answers: 1 off, 2 low, 3 medium, 4 high; any other answer off.
    const std::vector<std::pair<long, const char*>> pirAnswers { { 1, "0" }, { 2, "1" }, { 3, "2" }, { 4, "3" }, { 9, "0" } };
    // A value is one less than its answer, so answer 4 gives "3". There is no result for "send
    // nothing": an unknown answer such as 9 gives "0", so a cancelled sheet must be sorted out
    // before this is asked.
    for (auto [index, value] : pirAnswers)
        EXPECT_EQ(T::pirValueForAnswer(index), value) << index;

    EXPECT_EQ(T::getNightModeString("0"), "ipc_basic_night_vision_auto");
    EXPECT_EQ(T::getNightModeString("2"), "ipc_basic_night_vision_on");
    EXPECT_EQ(T::getNightModeString("1"), "ipc_basic_night_vision_off");
    // Anything but "0" and "2" reads as off, unknown values included.
    EXPECT_EQ(T::getNightModeString("x"), "ipc_basic_night_vision_off");
    EXPECT_EQ(T::nightVisionValueForAnswer(0), std::nullopt) << "cancel sends nothing";
    EXPECT_EQ(T::nightVisionValueForAnswer(1), "0");
    // The sheet's order is not the order of the values: answer 2 is "2" but answer 3 is "1". The
    // value therefore cannot be counted out from the answer as it can for the PIR level.
    EXPECT_EQ(T::nightVisionValueForAnswer(2), "2");
    EXPECT_EQ(T::nightVisionValueForAnswer(3), "1");

    EXPECT_EQ(T::getAlarmSensitivtyName("0"), "ipc_motion_sensitivity_low");
    EXPECT_EQ(T::getAlarmSensitivtyName("1"), "ipc_motion_sensitivity_mid");
    EXPECT_EQ(T::getAlarmSensitivtyName("2"), "ipc_motion_sensitivity_high");
    // An unknown sensitivity falls back to the highest level, unlike the PIR and night vision
    // texts, which fall back to off.
    EXPECT_EQ(T::getAlarmSensitivtyName("5"), "ipc_motion_sensitivity_high");
}

TEST_F(ClassicSettingsTables, TheScheduleMustEndLaterTheSameDay)
{
    using C = T::ScheduleCheck;
    struct Case {
        const char* start;
        const char* stop;
        C expected;
    };
    // Equal times are refused, and so is a span over midnight such as 22:00 to 06:00; one minute
    // is the shortest that passes. 08:30 to 08:29 shows that the minutes count as well as the
    // hours. An empty time is Missing on either side, even where comparing the texts would have
    // given an order.
    for (const auto& c : std::vector<Case> { { "08:00", "08:00", C::WrongOrder }, { "22:00", "06:00", C::WrongOrder },
             { "08:00", "08:01", C::Ok }, { "08:30", "08:29", C::WrongOrder }, { "", "08:00", C::Missing },
             { "08:00", "", C::Missing }, { "00:00", "23:59", C::Ok } })
        EXPECT_EQ(T::scheduleCheck(c.start, c.stop), c.expected) << c.start << "-" << c.stop;
}

TEST_F(ClassicSettingsTables, TimesShowOnTheUsersClock)
{
    EXPECT_EQ(T::subTitleString("08:00", true), "08:00");
    EXPECT_EQ(T::subTitleString("08:00", false), "08:00 AM");
    EXPECT_EQ(T::subTitleString("20:05", false), "08:05 PM");
    // The two twelves are where a 12-hour clock goes wrong: hour 0 is shown as 12 AM, and hour 12
    // stays 12 but is PM.
    EXPECT_EQ(T::subTitleString("00:10", false), "12:10 AM");
    EXPECT_EQ(T::subTitleString("12:00", false), "12:00 PM");
    // A text that is not a time gives an empty text and is not shown as it came.
    EXPECT_EQ(T::subTitleString("8 o'clock", false), "");
    EXPECT_EQ(T::subTitleString("", false), "");
    EXPECT_EQ(T::scheduleText("08:00|20:00", true), "08:00 - 20:00");
    EXPECT_EQ(T::scheduleText("08:00|20:00", false), "08:00 AM - 08:00 PM");
    // A schedule is two times with a bar between them. One part or three give nothing, instead of
    // a half-filled range.
    EXPECT_EQ(T::scheduleText("08:00", true), "");
    EXPECT_EQ(T::scheduleText("08:00|09:00|10:00", true), "");
}

TEST_F(ClassicSettingsTables, CapacityIsShownInGigabytesAndTheRestIsTheDifferenceOfTheRowsAbove)
{
    // The free space is always given as 1 KB, which would print as 0.00G. The rests expected below
    // are larger, so they can only have been worked out from the other two figures.
    auto info = [](std::int64_t total, std::int64_t used) {
        return Value::dict({ { "totalSpace", total }, { "usedSpace", used }, { "freeSpace", 1 } });
    };
    using A = std::array<std::string, 3>;
    // The figures are in KB: 3 * 1024 * 1024 of them are 3 G, and a third of that is used, which
    // leaves 2.00G.
    EXPECT_EQ(T::capacityTexts(info(3 * 1024 * 1024, 1024 * 1024)), (A { "3.00G", "1.00G", "2.00G" }));
    // camsim's card: 31115346 KB total, 1048576 used.
    EXPECT_EQ(T::capacityTexts(info(31115346, 1048576)), (A { "29.67G", "1.00G", "28.67G" }));
    // 0.006 G and 0.004 G print as 0.01 and 0.00: the rest is read from the rows, 0.01.
    EXPECT_EQ(T::capacityTexts(info(6291, 4194)), (A { "0.01G", "0.00G", "0.01G" }));
    // 1.004 G of 2.006 G used: 2.01 - 1.00 as printed, not the 1.002 G of the raw figures.
    EXPECT_EQ(T::capacityTexts(info(2103443, 1052770)), (A { "2.01G", "1.00G", "1.01G" }));
    // 1.00 less 2.00 would be below zero, so the rest stops at 0.00G; the used figure is still
    // shown as reported.
    EXPECT_EQ(T::capacityTexts(info(1048576, 2097152)), (A { "1.00G", "2.00G", "0.00G" })) << "a card reporting more used than it holds";
    // Missing figures count as zero, so all three rows still have a text.
    EXPECT_EQ(T::capacityTexts(Value::dict()), (A { "0.00G", "0.00G", "0.00G" }));
}

TEST_F(ClassicSettingsTables, BatteryLevelsAreShownInSteps)
{
    // Zero stays zero, but any charge from 1 to 5 shows as 5, so a nearly empty battery never
    // reads as empty. Above that the cases go to the nearest ten: 6 becomes 10, 47 becomes 50 and
    // 97 becomes 100. 15 lies halfway and goes down to 10, while 16 goes up to 20.
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases { { 0, 0 }, { 1, 5 }, { 3, 5 }, { 5, 5 }, { 6, 10 },
        { 15, 10 }, { 16, 20 }, { 47, 50 }, { 97, 100 }, { 100, 100 } };
    for (auto [level, shown] : cases)
        EXPECT_EQ(T::batteryLevelShown(level), shown) << level;
}

TEST_F(ClassicSettingsTables, ANewNameHasOneToFiftyUTF16Units)
{
    EXPECT_EQ(T::renameError(""), "device_name_is_null");
    // The limit itself is still allowed; the next line is the first length beyond it.
    EXPECT_EQ(T::renameError(std::string(50, 'a')), std::nullopt);
    EXPECT_EQ(T::renameError(std::string(51, 'a')), "jv_modify_device_name_length_limit");
    // 25 emoji are 50 units; one more character is too many.
    std::string emoji;
    // Each emoji is four bytes in UTF-8 but a pair of units in UTF-16. The name has 100 bytes and
    // 25 characters, so counting bytes would refuse it, and counting characters would let the 26
    // of the longer name pass.
    for (int i = 0; i < 25; ++i)
        emoji += "\xF0\x9F\x94\x94";
    EXPECT_EQ(T::renameError(emoji), std::nullopt);
    EXPECT_EQ(T::renameError(emoji + "a"), "jv_modify_device_name_length_limit");
    // Letters outside ASCII count one unit each.
    std::string umlauts;
    // Two bytes but one unit each: 50 letters are 100 bytes and still fit.
    for (int i = 0; i < 50; ++i)
        umlauts += "\xC3\xA4";
    EXPECT_EQ(T::renameError(umlauts), std::nullopt);
}

namespace {
// Keeps every path it is told, so a test sees both how many taps came through and which row each
// was for.
struct IconTaps : PPSSettingCellDelegate {
    std::vector<NSIndexPath> taps;
    void didSelectIconImageView(const NSIndexPath& indexPath) override { taps.push_back(indexPath); }
};
} // namespace

TEST_F(ClassicSettingsTables, TheCheckBoxRowKeepsOneTapAreaAndTellsItsCurrentRow)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto cell = std::make_shared<PPSSettingCell>();
    // Configures one cell five times, as a table does when it reuses a cell while scrolling. Rows
    // 1 and 3 get an arrow, and row 4 comes last without one, so what an arrow row left behind has
    // to be undone.
    for (long row = 0; row < 5; ++row)
        cell->setImage_Title_subTitle_showArrow_indexPath(nullptr, "Within a period", "08:00 - 20:00", row % 2 == 1,
            NSIndexPath::indexPathForRow_inSection(row, 1));
    // Counts the buttons directly in the content view. If each configuration added its own there
    // would be five, and one tap could be told several times.
    long buttons = 0;
    for (const auto& sub : cell->contentView()->subviews())
        buttons += std::dynamic_pointer_cast<UIButton>(sub) ? 1 : 0;
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(cell->button()->frame().size.width, 100);
    // The last configuration had no arrow: the value sits at the right edge.
    EXPECT_TRUE(cell->arrowImageView()->isHidden());
    EXPECT_TRUE(cell->subTitleLabel()->isHidden());
    // The row has two labels for its value. Without an arrow the second one carries it and the
    // first is hidden, so the value is not drawn twice.
    EXPECT_EQ(cell->subTitleLabel2()->text(), "08:00 - 20:00");
    // Tapped without a delegate first, which must neither crash nor be told later: the one tap
    // counted below is the next one.
    cell->buttonDoAction();
    auto delegate = std::make_shared<IconTaps>();
    cell->setDelegate(delegate);
    cell->buttonDoAction();
    ASSERT_EQ(delegate->taps.size(), 1u) << "no delegate, nothing; then one tap";
    // Row 4 is the last one configured. A cell that held on to the path of its first use would
    // tell 0.
    EXPECT_EQ(delegate->taps[0].row(), 4);
    EXPECT_EQ(delegate->taps[0].section(), 1);
    // Turning the switch on, with no sender, must not bring it into view on a row that does not
    // show one.
    cell->setSwitchChanged(nullptr, true);
    EXPECT_TRUE(cell->switchButton()->isHidden());
}

// The button row at the foot of the list: its title centred whatever the
// width, and no hairline (the table's separator or any other) left on it.
TEST_F(ClassicSettingsTables, TheButtonRowShowsNoLinesAndKeepsItsTitleCentred)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    // Counts the visible views at most one point high among the direct subviews; deeper ones are
    // not looked at.
    auto hairlines = [](const UIView& view) {
        long n = 0;
        for (const auto& sub : view.subviews())
            n += sub->frame().size.height <= 1 && !sub->isHidden() ? 1 : 0;
        return n;
    };
    // A plain cell goes through the same steps as a yardstick: it shows that the lines are really
    // there to be removed, so a count of zero on the button row means something.
    auto plain = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "plain");
    auto cell = std::make_shared<JVCameraSettingButtonCell>(UITableViewCellStyle::Default, "button");
    cell->setItem(Value::dict({ { "title", "Remove device" } }));
    for (const auto& c : { std::static_pointer_cast<UITableViewCell>(plain), std::static_pointer_cast<UITableViewCell>(cell) }) {
        c->setSeparatorShown(true, nullptr);
        auto line = std::make_shared<UIView>(CGRect { 0, 20, 375, 1 });
        // Two points high and so no hairline. It has to survive, which catches a row that clears
        // away more than it should.
        auto bar = std::make_shared<UIView>(CGRect { 0, 30, 375, 2 });
        c->addSubview(line);
        c->addSubview(bar);
        // The frame and the layout come after the lines are added, so both cells have had a full
        // layout pass with the lines in them before anything is counted.
        c->setFrame({ 0, 0, 375, 50 });
        c->layoutIfNeeded();
    }
    EXPECT_EQ(hairlines(*plain), 2) << "a plain row keeps its separator and the line";
    EXPECT_EQ(hairlines(*cell), 0);
    // Two fewer than the plain row, the separator and the line: they are taken out, not just
    // hidden.
    EXPECT_EQ(cell->subviews().size(), plain->subviews().size() - 2) << "only the hairlines went, the 2-point bar stays";
    // The width grows and then shrinks on the same cell, so the title must follow each change: its
    // centre goes from 187.5 to 207 and then to 160. Half of the 56-point height is the 28 below.
    for (double width : { 375.0, 414.0, 320.0 }) {
        SCOPED_TRACE(width);
        cell->setFrame({ 0, 0, width, 56 });
        cell->layoutIfNeeded();
        CGPoint centre = cell->textLabel()->center();
        EXPECT_DOUBLE_EQ(centre.x, width / 2);
        EXPECT_DOUBLE_EQ(centre.y, 28);
        // Checked again at each width, because a later layout must not bring the separator back.
        EXPECT_EQ(hairlines(*cell), 0);
    }
}
