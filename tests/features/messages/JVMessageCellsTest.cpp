// The message cells in the message centre's
// window, against the local cloud: the alarm sources' stacked cards, the
// time line of one source's alarms with its type icons and its three media
// styles, the notification card with its link, edit mode, and what a tap
// on a video, an audio recording or a picture opens (the media route and
// its viewer, the video player over the screen, the photo browser), with
// reference pictures.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "features/messages/cells/JVMessageAlarmDetailTableViewCell.h"
#include "features/messages/cells/JVMessageAlarmMutableTableViewCell.h"
#include "features/messages/cells/JVMessageAudiosView.h"
#include "features/messages/cells/JVMessageCustomTableViewCell.h"
#include "features/messages/cells/JVMessageTextView.h"
#include "features/messages/center/JVMessageCenterModuleImpl.h"
#include "features/messages/center/JVMessageCenterViewController.h"
#include "uikit/video/JVPlayableAddress.h"
#include "uikit/video/JVVideoPlayerView.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/media/AVPlayer.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "tests/features/messages/MessageScreensFixture.h"
#include "tests/platform/media/EncodedVideo.h"
#include "tests/support/ReferenceImage.h"
#include "tools/cloud/CloudPictures.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"
#include "uikit/photobrowser/JVPhotoBrowser.h"

namespace {

// Takes the place of the module behind a route and keeps the parameters of each opening in order.
// It does not look at the host, so one recorder should stand for one route; the answer true says
// that the route was handled.
class MediaRouteRecorder : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(MediaRouteRecorder, NSObject)
public:
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
        const std::string&, const Value& params) override
    {
        opened.push_back(params);
        (void)host;
        return true;
    }
    std::vector<Value> opened;
};
JV_REGISTER_CLASS(MediaRouteRecorder);

// Collects the views of type T under root, root itself included, a parent before its children.
// Hidden views are found too, so callers filter them where that matters. root must not be null, as
// its subviews are read.
template<class T> std::vector<std::shared_ptr<T>> viewsOf(const std::shared_ptr<UIView>& root)
{
    std::vector<std::shared_ptr<T>> out;
    std::function<void(const std::shared_ptr<UIView>&)> look = [&](const std::shared_ptr<UIView>& view) {
        if (auto typed = std::dynamic_pointer_cast<T>(view))
            out.push_back(typed);
        for (const auto& sub : view->subviews())
            look(sub);
    };
    look(root);
    return out;
}

// The same picture: same size and the same pixels at a few points.
bool samePicture(const UIImagePtr& a, const UIImagePtr& b)
{
    // A missing picture equals nothing, not even another missing one, so a true answer also proves
    // that both pictures were loaded.
    if (!a || !b || a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight())
        return false;
    // Compares every third pixel of every third row, which is enough to tell two icons apart.
    for (int y = 0; y < a->pixelHeight(); y += 3)
        for (int x = 0; x < a->pixelWidth(); x += 3)
            if (a->pixelAt(x, y) != b->pixelAt(x, y))
                return false;
    return true;
}

// A message made by hand for checks that need no cloud. Its id is the caller's, while the source
// and the time are fixed; content may be empty to get a message without text.
JarvoSmartMessageListModel cellMessage(const std::string& id, const std::string& content = "Door: contact")
{
    JarvoSmartMessageListModel m;
    m.msgId = id;
    m.msgSrcId = "dev-door";
    m.msgTypeContent = "Door opened";
    m.msgContent = content;
    m.dateTime = "2023-11-14 22:43:20";
    return m;
}

} // namespace

class MessageCells : public MessageCenterScreens {
protected:
    void SetUp() override
    {
        MessageCenterScreens::SetUp();
        // A tall screen: a source's alarms all show at once.
        UIScreen::mainScreen()->setBounds({ 0, 0, 375, 1500 });
        // Opened after the bounds are set, so that the window is made for the tall screen.
        openWindow();
        // Made here but not registered; the tests that need it put it on the media route
        // themselves.
        recorder = std::make_shared<MediaRouteRecorder>();
        temp = std::make_unique<testsupport::TempDir>();
        folder = temp->path();
    }

    void TearDown() override
    {
        // The route service outlives the test, so the route goes here for the tests that
        // registered a recorder on it.
        JVModule::routeService()->unregistRoute("msg_media_play");
        MessageCenterScreens::TearDown();
        temp.reset();
    }

    // The front camera's alarms: a picture with a link, a video, an audio recording
    // and, the day before, an alarm with nothing attached.
    void addDoorAlarms(std::int64_t alarmType)
    {
        // An address the local cloud serves, so the pictures can really load.
        std::string plug = CloudPictures::url(*cloud, "device_plug.png");
        // Puts one alarm of cam-front into the cloud's list. The fields in extra are written last,
        // so they add to the common ones and would win over one of the same name.
        auto add = [&](const char* id, const char* title, const char* text, std::int64_t time, Value extra) {
            Value m = Value::dict({ { "id", id }, { "msgType", 1 }, { "msgSrcId", "cam-front" }, { "msgTypeContent", title },
                { "msgContent", text }, { "time", time }, { "hasNotRead", true }, { "alarmType", alarmType },
                { "dateTime", NSDateFormatter::localizedStringFromDate(NSDate::dateWithTimeIntervalSince1970(double(time)),
                                  NSDateFormatter::Style::Short, NSDateFormatter::Style::Short) } });
            for (const auto& [key, value] : extra.dictionaryValue())
                m.set(key, value);
            cloud->messages().addMessage(kUid, m);
        };
        // 1'700'000'000 is 22:13:20 UTC on 14 November 2023. The first three alarms lie 100, 200
        // and 300 seconds before it, so d1 is the newest and they share a day.
        add("d1", "Door forced", "Somebody forced the front door", 1'700'000'000 - 100,
            Value::dict({ { "attachPics", plug }, { "actionURL", "kalvorsmart://panel?devId=dev-door" } }));
        // Carries a picture, a video and an audio recording at once, to show which of them decides
        // the cell's style.
        add("d2", "Door camera", "A clip of the hall", 1'700'000'000 - 200,
            Value::dict({ { "attachPics", plug }, { "attachVideos", Value::array({ "https://cam.test/clip.mp4" }) },
                { "attachAudios", Value::array({ "https://cam.test/ignored.wav" }) },
                { "actionURL", "kalvorsmart://panel?devId=dev-door" } }));
        add("d3", "Door intercom", "A visitor spoke", 1'700'000'000 - 300,
            Value::dict({ { "attachAudios", Value::array({ "https://cam.test/voice.wav" }) },
                { "actionURL", "kalvorsmart://panel?devId=dev-door" } }));
        // 90,000 seconds are 25 hours, so this alarm falls on the day before. It has no text, no
        // link and no attachment.
        add("d4", "Door closed", "", 1'700'000'000 - 90'000, Value::dict({}));
    }

    // Opens the time line of cam-front and waits until the page's state holds count messages. The
    // cells may come later, so callers wait for them separately.
    std::shared_ptr<JVMessageCenterContentViewController> openDoor(std::int64_t alarmType, std::size_t count = 4)
    {
        JarvoSmartMessageListModel source;
        source.msgSrcId = "cam-front";
        source.msgTypeContent = "Front door";
        // The icons of the rows follow this type of the source, so it is passed on to the page.
        source.alarmType = alarmType;
        auto page = show(JVMessageCenterContentViewController::alarmDetail(source));
        EXPECT_TRUE(until([&] { return page->state().messages().size() == count; }));
        return page;
    }

    // The rows now on the screen from top to bottom. Cells that are hidden or have no superview
    // are dropped, as they stand for no row.
    std::vector<std::shared_ptr<JVMessageAlarmDetailTableViewCell>> detailCells()
    {
        auto cells = viewsOf<JVMessageAlarmDetailTableViewCell>(window);
        std::erase_if(cells, [](const auto& c) { return c->isHidden() || !c->superview(); });
        // The order of the subviews need not be the order on the screen, so the cells are sorted
        // by their height in the window's coordinates.
        std::sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) {
            return a->convertPoint_toView({}, nullptr).y < b->convertPoint_toView({}, nullptr).y;
        });
        return cells;
    }

    // Finds the row by its message id, or gives null when no visible cell shows it. Call it again
    // after a reload, since the row may then have another cell.
    std::shared_ptr<JVMessageAlarmDetailTableViewCell> cellOf(const std::string& msgId)
    {
        for (const auto& c : detailCells())
            if (c->message().msgId == msgId)
                return c;
        return nullptr;
    }

    bool picturesLoaded()
    {
        // A row counts as unfinished when its message has pictures, its media view is an image
        // view and no image is there yet. Rows without pictures are passed over, and with no rows
        // the answer is true, so callers check the number of rows first.
        for (const auto& c : detailCells())
            if (auto picture = std::dynamic_pointer_cast<UIImageView>(c->mediaView());
                picture && !c->message().attachPics.empty() && !picture->image())
                return false;
        return true;
    }

    std::shared_ptr<MediaRouteRecorder> recorder;
    std::unique_ptr<testsupport::TempDir> temp;
    std::filesystem::path folder;
};

TEST_F(MessageCells, TheAlarmsOfASourceStandOnATimeLineWithTheirMediaAndTypeIcon)
{
    addDoorAlarms(1);
    auto page = openDoor(1);
    // Both conditions are needed: the rows appear first and their pictures load later, and the
    // reference picture below needs both.
    ASSERT_TRUE(until([&] { return detailCells().size() == 4 && picturesLoaded(); }));
    auto cells = detailCells();
    using Style = JVMessageAlarmDetailTableViewCell::Style;
    EXPECT_EQ(cellOf("d1")->style(), Style::Picture);
    // d2 has all three kinds of attachment, d3 has just the recording. d4 has none and falls back
    // to the picture style with a media view 0 high.
    EXPECT_EQ(cellOf("d2")->style(), Style::Video) << "videos win over audio recordings";
    EXPECT_EQ(cellOf("d3")->style(), Style::Audio);
    EXPECT_EQ(cellOf("d4")->style(), Style::Picture);
    // Each media view says what a tap on it opens.
    const std::pair<const char*, const char*> labels[] = {
        { "d1", "Open the alarm picture" }, { "d2", "Play the alarm clip" }, { "d3", "Play the alarm sound" } };
    for (const auto& [id, label] : labels) {
        ASSERT_TRUE(cellOf(id)->mediaView()) << id;
        EXPECT_EQ(cellOf(id)->mediaView()->accessibilityLabel(), label) << id;
    }
    // The page's alarmType 1 gives every row the emergency icon.
    auto emergency = UIImage::imageNamed(JVMessageAlarmDetailTableViewCell::kEmergencyIcon);
    ASSERT_NE(emergency, nullptr);
    // The two icons must differ, or the comparison below would pass with the wrong one as well.
    EXPECT_FALSE(samePicture(emergency, UIImage::imageNamed(JVMessageAlarmDetailTableViewCell::kNormalIcon)));
    for (const auto& c : cells)
        EXPECT_TRUE(samePicture(c->iconImageView()->image(), emergency)) << c->message().msgId;
    // The line runs down to the next row, except below a day's last row.
    EXPECT_FALSE(cellOf("d1")->lineView()->isHidden());
    EXPECT_FALSE(cellOf("d2")->lineView()->isHidden());
    EXPECT_TRUE(cellOf("d3")->lineView()->isHidden()) << "the last of its day";
    EXPECT_TRUE(cellOf("d4")->lineView()->isHidden());
    // Card and media by the Part's tables (a 375-point screen).
    auto d1 = cellOf("d1");
    EXPECT_EQ(d1->baseView()->frame().origin.x, 49);
    // The 65 are the 49 on the left and 16 on the right, which leaves a card 310 wide on this
    // screen.
    EXPECT_EQ(d1->baseView()->frame().size.width, JV_ScreenWidth() - 65);
    EXPECT_EQ(d1->mediaView()->frame().size.height, 160);
    EXPECT_EQ(d1->mediaView()->frame().origin.x, 16);
    // A video stands 2 further left than a picture and is 2 lower, 14 and 158 against 16 and 160;
    // the audio control has a height of 64.
    EXPECT_EQ(cellOf("d2")->mediaView()->frame().size.height, 158);
    EXPECT_EQ(cellOf("d2")->mediaView()->frame().origin.x, 14);
    EXPECT_EQ(cellOf("d3")->mediaView()->frame().size.height, 64);
    EXPECT_NE(std::dynamic_pointer_cast<JVMessageAudiosView>(cellOf("d3")->mediaView()), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<JVMessageAudiosView>(cellOf("d3")->mediaView())->titleLabel()->text(), "")
        << "the audio control shows no text";
    // No text and no picture: no link, the time 4 below the title, the media 0 high with 10 below.
    auto d4 = cellOf("d4");
    EXPECT_EQ(d4->textView()->frame().size.height, 0);
    EXPECT_EQ(d4->mediaView()->frame().size.height, 0);
    EXPECT_EQ(d4->baseView()->frame().size.height, d4->mediaView()->frame().origin.y + 10);
    // The row is 24 higher than its card whatever the style, so a change in the card's height has
    // to reach the row.
    for (const auto& c : cells)
        EXPECT_EQ(c->frame().size.height, c->baseView()->frame().size.height + 24) << c->message().msgId;
    // d1, d2 and d3 carry an actionURL and a text; d4 has neither and so no link.
    EXPECT_EQ(detailLinks().size(), 3u);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "alarm_timeline"));

    // Edit mode: the card, icon and line stand 40 further left, the
    // selection button shows, and a toggle reports msgId.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
    settle();
    // Fetched again, because entering edit mode may give the row another cell.
    d1 = cellOf("d1");
    // The card goes from 49 to 9. The negative places of the icon and the line put their left
    // edges outside the row.
    EXPECT_EQ(d1->baseView()->frame().origin.x, 9);
    EXPECT_EQ(d1->iconImageView()->frame().origin.x, -22);
    EXPECT_EQ(d1->lineView()->frame().origin.x, -13);
    EXPECT_FALSE(d1->selectedBtn()->isHidden());
    ASSERT_TRUE(UITestDriver::tapView(*d1->selectedBtn()));
    settle();
    EXPECT_EQ(page->state().selectedCount(), 1u);
    // This hand-made message shares nothing but the id with the real d1, so the match shows that
    // the page selects by msgId.
    EXPECT_TRUE(page->state().isSelected(cellMessage("d1")));
    EXPECT_TRUE(cellOf("d1")->selectedBtn()->isSelected());
    // In edit mode taps on the media and the link do nothing.
    JVModule::routeService()->registRoute("msg_media_play", recorder);
    // The recorder is on the route before these taps, so a route opened by mistake would be seen.
    ASSERT_TRUE(UITestDriver::tapView(*cellOf("d2")->mediaView()));
    ASSERT_TRUE(UITestDriver::tapView(*cellOf("d3")->mediaView()));
    ASSERT_TRUE(UITestDriver::tapView(*cellOf("d1")->mediaView()));
    settle();
    EXPECT_TRUE(recorder->opened.empty());
    // The tap on d1's picture would put something over the page rather than use the media route,
    // so the top controller is checked as well.
    EXPECT_EQ(JV_TopViewController(), page);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "alarm_timeline_edit"));
}

TEST_F(MessageCells, AnAlarmTypeOfZeroOrTwoGivesTheNormalIcon)
{
    // Both types lead to the same icon, in contrast to type 1 in the test above.
    for (std::int64_t type : { 0, 2 }) {
        addDoorAlarms(type);
        openDoor(type);
        ASSERT_TRUE(until([&] { return detailCells().size() == 4; }));
        auto normal = UIImage::imageNamed(JVMessageAlarmDetailTableViewCell::kNormalIcon);
        ASSERT_NE(normal, nullptr);
        for (const auto& c : detailCells())
            EXPECT_TRUE(samePicture(c->iconImageView()->image(), normal)) << type;
        // The second round adds the same four ids again, so the list has to be empty first for the
        // count of four to hold.
        cloud->messages().clearMessages(kUid);
    }
}

TEST_F(MessageCells, AVideoOrAudioOpensTheMediaRouteWithItsSixParameters)
{
    addDoorAlarms(0);
    openDoor(0);
    ASSERT_TRUE(until([&] { return detailCells().size() == 4; }));
    JVModule::routeService()->registRoute("msg_media_play", recorder);
    // Out of edit mode the same two taps open the route, the video first and then the recording;
    // the recorder keeps that order.
    ASSERT_TRUE(UITestDriver::tapView(*cellOf("d2")->mediaView()));
    ASSERT_TRUE(UITestDriver::tapView(*cellOf("d3")->mediaView()));
    settle();
    ASSERT_EQ(recorder->opened.size(), 2u);
    auto video = recorder->opened[0], audio = recorder->opened[1];
    // The type travels as text: "0" for a video and "1" for a recording.
    EXPECT_EQ(video["type"].stringValue(), "0");
    EXPECT_EQ(video["mediaUrl"].stringValue(), "https://cam.test/clip.mp4");
    // The message's source is cam-front; dev-door stands in its actionURL alone, so the device is
    // taken from the link.
    EXPECT_EQ(video["devId"].stringValue(), "dev-door");
    EXPECT_EQ(video["msgId"].stringValue(), "d2");
    EXPECT_EQ(video["msgTitle"].stringValue(), "Door camera");
    // The wording of the time is left open here; it merely has to be there.
    EXPECT_FALSE(video["msgTime"].stringValue().empty());
    EXPECT_TRUE(video["showDelete"].isNil()) << "the viewer shows no delete button";
    EXPECT_EQ(audio["type"].stringValue(), "1");
    EXPECT_EQ(audio["mediaUrl"].stringValue(), "https://cam.test/voice.wav");
}

TEST_F(MessageCells, AVideoAttachmentPlaysOverTheScreenAndItsBackControlGivesTheBarBack)
{
    if (!AVPlayer::isAvailable())
        GTEST_SKIP() << "GStreamer's playbin is not installed";
    // The player opens only the cloud's addresses and the album's files.
    std::filesystem::path album = JVPlayableAddress::albumDirectory();
    // The folder may not exist yet on a fresh machine, and the encoder needs it.
    std::filesystem::create_directories(album);
    auto clip = album / "message-cells-hall.mp4";
    // Deletes the clip when the test ends, also when an ASSERT leaves it early. It is set up
    // before the encoder runs, so a half-written file goes too, and the error_code keeps a missing
    // file from throwing inside the destructor.
    struct Remove {
        std::filesystem::path file;
        ~Remove() { std::error_code ec; std::filesystem::remove(file, ec); }
    } remove { clip };
    // The encoder writes AVI; the name only has to mark it as a video.
    ASSERT_TRUE(media_test::encodeVideo(clip, "ball", 10));
    // The clip is listed under attachPics and not attachVideos, so this takes the path of a
    // picture attachment that turns out to be a video.
    cloud->messages().addMessage(kUid, Value::dict({ { "id", "v1" }, { "msgType", 1 }, { "msgSrcId", "cam-front" },
        { "msgTypeContent", "Hall motion" }, { "msgContent", "Motion in the hall" }, { "time", 1'700'000'000 - 20 },
        { "attachPics", "file://" + clip.string() } }));
    // This test adds a single alarm instead of the usual four.
    auto page = openDoor(0, 1);
    ASSERT_TRUE(until([&] { return cellOf("v1") != nullptr; }));
    auto cell = cellOf("v1");
    ASSERT_EQ(cell->message().attachPicList.size(), 1u);
    // Without this the tap would open the picture browser and the checks below would look for a
    // player in vain.
    ASSERT_TRUE(cell->message().attachPicList[0].isVideo);
    ASSERT_TRUE(UITestDriver::tapView(*cell->mediaView()));
    settle();
    EXPECT_TRUE(jv_topBarHidden(*page)) << "the list hides its top bar";
    auto players = viewsOf<JVVideoPlayerView>(window);
    ASSERT_EQ(players.size(), 1u);
    auto player = players[0];
    EXPECT_EQ(player->frame().size.width, window->bounds().size.width) << "it fills the screen";
    // The player gets the full file address, unchanged from the message.
    EXPECT_EQ(player->videoUrl(), "file://" + clip.string());
    // Getting ready takes the media pipeline a while, so the run loop turns for up to 20 seconds
    // until the player says so.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return player->player() && player->player()->isReady(); }, 20)) << "it plays by itself";
    EXPECT_FALSE(player->player()->failed());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("video_back"));
    settle();
    // The local pointer keeps the player alive, so it can still be asked for its superview after
    // it was taken off the screen.
    EXPECT_EQ(player->superview(), nullptr);
    EXPECT_FALSE(jv_topBarHidden(*page)) << "kNotificationMessageViewShowTopBar gave it back";
}

TEST_F(MessageCells, TheAlarmSourcesAreStackedCardsWithTimeTextAndUnreadPoint)
{
    // 0 is the tab of the alarm sources, 1 the home messages and 2 the notifications.
    auto centre = show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    auto cells = viewsOf<JVMessageAlarmMutableTableViewCell>(window);
    // The underscore keeps this apart from the fixture's window, which is still needed below.
    std::shared_ptr<JVMessageAlarmMutableTableViewCell> door, window_;
    for (const auto& c : cells) {
        if (c->titleLabel()->text() == "Door opened")
            door = c;
        if (c->titleLabel()->text() == "Window opened")
            window_ = c;
    }
    ASSERT_TRUE(door && window_);
    // 2023-11-14 22:43:20 in Berlin, medium time style.
    EXPECT_EQ(JVMessageAlarmMutableTableViewCell::textOf(centre->state().messages()[0]),
        JVMessageCustomTableViewCell::timeText(1'700'000'000 - 1'800) + " | Door: contact");
    // The door's source has an unread alarm and the window's has none, so the point shows on one
    // card alone.
    EXPECT_FALSE(door->redPointView()->isHidden());
    EXPECT_TRUE(window_->redPointView()->isHidden());
    EXPECT_FALSE(door->textView()->isUserInteractionEnabled()) << "a tap on the text is the row's";
    // The second card lies behind the first, set in by 12 more on the left: 28 against 16.
    EXPECT_EQ(door->baseLayerView()->frame().origin.x, 28);
    EXPECT_EQ(door->baseView()->frame().origin.x, 16);
    EXPECT_EQ(door->baseLayerView()->frame().size.height, door->baseView()->frame().size.height + 10)
        << "the second card shows 10 below the first";
    EXPECT_EQ(door->frame().size.height, door->baseView()->frame().size.height + 22);

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
    settle();
    // The cells are looked up again, as the old pointer may no longer belong to the door's row.
    for (const auto& c : viewsOf<JVMessageAlarmMutableTableViewCell>(window))
        if (c->titleLabel()->text() == "Door opened")
            door = c;
    // Both cards move by the same 40, from 16 to -24 and from 28 to -12, so the stack keeps its
    // shape.
    EXPECT_EQ(door->baseView()->frame().origin.x, -24);
    EXPECT_EQ(door->baseLayerView()->frame().origin.x, -12);
    ASSERT_TRUE(UITestDriver::tapView(*door->selectedBtn()));
    settle();
    // On this list a row stands for a source, so the key is the source's id and not that of its
    // latest message.
    EXPECT_EQ(centre->state().selectionKey(centre->state().messages()[0]), "dev-door");
    EXPECT_TRUE(centre->state().isSelected(centre->state().messages()[0])) << "the source is selected";
}

TEST_F(MessageCells, TheNotificationCardLinksOnlyFromItsDetailTextAndSizesItsIconByList)
{
    std::string plug = CloudPictures::url(*cloud, "device_plug.png");
    // A notification with a link and a picture, set against the fixture's "Version 2.0", which has
    // no picture.
    cloud->messages().addMessage(kUid, Value::dict({ { "id", "n2" }, { "msgType", 3 }, { "msgSrcId", "" },
        { "msgTypeContent", "Try scenes" }, { "msgContent", "See what is new" }, { "time", 1'700'000'000 - 60 },
        { "hasNotRead", true }, { "actionURL", "kalvorsmart://helpCenter?page=scenes" }, { "attachPics", plug } }));
    auto recorderOfLinks = std::make_shared<MediaRouteRecorder>();
    JVModule::routeService()->registRoute("helpCenter", recorderOfLinks);
    show(std::make_shared<JVMessageCenterViewController>(2));
    ASSERT_TRUE(until([&] { return shows("Try scenes") && shows("Version 2.0"); }));
    std::shared_ptr<JVMessageCustomTableViewCell> linked, plain;
    // Sorts the two cards by title; what is not "Try scenes" counts as plain, so the list must
    // hold just these two.
    for (const auto& c : viewsOf<JVMessageCustomTableViewCell>(window))
        (c->titleLabel()->text() == "Try scenes" ? linked : plain) = c;
    ASSERT_TRUE(linked && plain);
    // Type 2: the icon takes no width, so the title starts 26 from the card's left.
    EXPECT_EQ(linked->iconImageView()->frame().size.width, 0);
    // 26 is 14 from the card's edge, an icon of 0 and a gap of 12; the 48-point icon further down
    // gives 14 + 48 + 12 = 74 by the same sum.
    EXPECT_EQ(linked->titleLabel()->frame().origin.x, 26);
    // The text: the message, a space and the underlined detail in #097FFF.
    auto text = linked->contentTextView()->attributedText();
    EXPECT_EQ(text.string(), "See what is new Details");
    // The last character belongs to the detail text and the first to the message, so these two
    // places show where the link is and where it is not.
    auto detail = text.attributesAtIndex(text.length() - 1);
    EXPECT_EQ(detail.link, std::optional<std::string>(kJVMessageActionURL));
    EXPECT_EQ(detail.underlineStyle, std::optional<int>(1));
    EXPECT_TRUE(UIColorEqual(detail.foregroundColor, JV_HexColor(0x097FFF)));
    EXPECT_FALSE(text.attributesAtIndex(0).link);
    // With a picture: 160 high and 18 below; without: 0 high and 10 below.
    EXPECT_EQ(linked->attachPicsImageView()->frame().size.height, 160);
    EXPECT_EQ(linked->baseView()->frame().size.height, linked->attachPicsImageView()->frame().origin.y + 160 + 18);
    EXPECT_EQ(plain->attachPicsImageView()->frame().size.height, 0);
    EXPECT_EQ(plain->baseView()->frame().size.height, plain->attachPicsImageView()->frame().origin.y + 10);
    // Beyond the text the two rows differ by 238 - 70 = 168: the 160 of the picture and the 8 by
    // which the space below it grows from 10 to 18.
    EXPECT_EQ(linked->frame().size.height, 238 + linked->contentTextView()->frame().size.height);
    EXPECT_EQ(plain->frame().size.height, 70 + plain->contentTextView()->frame().size.height);
    // The picture loads on its own time; taken too early, the snapshot would show an empty frame.
    ASSERT_TRUE(until([&] { return linked->attachPicsImageView()->image() != nullptr; }));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "notices_cards"));

    // The home messages' list (type 1): a 48-point icon; a title too long
    // for the card gives way to the time, which stays whole.
    const std::string longTitle = "Welcome to the flat by the river with the long name";
    addMessage("h2", 2, "", longTitle, "Hello", 1'700'000'000 - 7'000, true);
    ASSERT_TRUE(tapTab(1));
    ASSERT_TRUE(until([&] { return shows("Ann joined Flat") && shows(longTitle.c_str()); }));
    for (const auto& c : viewsOf<JVMessageCustomTableViewCell>(window))
        if (c->titleLabel()->text() == longTitle) {
            // The label may not be narrower than its text wants; the 0.01 allows for rounding. The
            // title in turn has to end at least 5 before the time, give or take half a point.
            EXPECT_GE(c->dateLabel()->frame().size.width + 0.01, c->dateLabel()->intrinsicContentSize().width);
            EXPECT_LE(c->titleLabel()->frame().maxX() + 5, c->dateLabel()->frame().minX() + 0.5);
        }
    for (const auto& c : viewsOf<JVMessageCustomTableViewCell>(window))
        if (c->titleLabel()->text() == "Ann joined Flat") {
            EXPECT_EQ(c->iconImageView()->frame().size.width, 48);
            EXPECT_EQ(c->titleLabel()->frame().origin.x, 14 + 48 + 12);
            // The row's model carries the list type, which decides about the icon's width.
            auto row = c->item()->rawModelAs<JVMessageCellRow>();
            EXPECT_EQ(row.listType, 1);
        }
    // The fixture's TearDown() takes back the media route alone, so this one is removed here.
    JVModule::routeService()->unregistRoute("helpCenter");
}

// Edit mode on the home messages and the notifications: the card slides 40
// to the left, the check button shows at the row's right and picks the
// message by its own id (not its source's); a second tap lets it go, and
// leaving edit mode slides the card back and hides the button.
TEST_F(MessageCells, TheNotificationCardsCheckButtonPicksTheMessageByItsIdInEditMode)
{
    // The source ids differ from the message ids, so a selection by the wrong one would be
    // noticed.
    addMessage("h9", 2, "src-h9", "Bo joined Flat", "Another member", 1'700'000'000 - 500, true);
    addMessage("n9", 3, "src-n9", "Version 2.1", "A newer version", 1'700'000'000 - 400, true);
    auto centre = show(std::make_shared<JVMessageCenterViewController>(1));
    struct Case {
        int tab;
        const char* title;
        const char* msgId;
    };
    for (const auto& c : { Case { 1, "Bo joined Flat", "h9" }, Case { 2, "Version 2.1", "n9" } }) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(tapTab(c.tab));
        ASSERT_TRUE(until([&] { return shows(c.title); }));
        // Looks the cell up anew at each step, since entering edit mode or picking a row may give
        // the row another cell.
        auto cellNamed = [&] {
            for (const auto& cell : viewsOf<JVMessageCustomTableViewCell>(window))
                if (cell->titleLabel()->text() == c.title)
                    return cell;
            return std::shared_ptr<JVMessageCustomTableViewCell>();
        };
        // Reads the message from the page's state by its id. If it is gone an empty model comes
        // back, which the ASSERT on msgId catches before the selection is asked.
        auto message = [&] {
            for (const auto& m : centre->state().messages())
                if (m.msgId == c.msgId)
                    return m;
            return JarvoSmartMessageListModel {};
        };
        auto cell = cellNamed();
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->baseView()->frame().origin.x, 16);
        EXPECT_TRUE(cell->selectedBtn()->isHidden());

        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
        settle();
        cell = cellNamed();
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->isEditMode());
        EXPECT_EQ(cell->baseView()->frame().origin.x, -24) << "40 to the left";
        // On a row 375 wide the card ends at 319 and the 48-point button starts at 327, so 8
        // points stay free between them.
        EXPECT_EQ(cell->baseView()->frame().maxX(), cell->frame().size.width - 56) << "clear of the button";
        EXPECT_FALSE(cell->selectedBtn()->isHidden());
        EXPECT_EQ(cell->selectedBtn()->frame(), (CGRect { cell->frame().size.width - 48, 0, 48, 48 }));
        EXPECT_EQ(cell->selectedBtn()->accessibilityIdentifier(), "news_delete");

        ASSERT_TRUE(UITestDriver::tapView(*cell->selectedBtn()));
        settle();
        ASSERT_EQ(message().msgId, c.msgId);
        EXPECT_EQ(centre->state().selectionKey(message()), c.msgId) << "its own id, not its source's";
        EXPECT_TRUE(centre->state().isSelected(message()));
        cell = cellNamed();
        ASSERT_TRUE(cell);
        // The mark is checked on the cell as well as in the state, because the two could drift
        // apart.
        EXPECT_TRUE(cell->isChecked());
        EXPECT_TRUE(cell->selectedBtn()->isSelected());

        ASSERT_TRUE(UITestDriver::tapView(*cell->selectedBtn()));
        settle();
        EXPECT_FALSE(centre->state().isSelected(message())) << "a second tap lets it go";
        cell = cellNamed();
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->isChecked());
        EXPECT_FALSE(cell->selectedBtn()->isSelected());

        // Edit mode has to end before the next round, which expects its card at 16 and the button
        // hidden.
        ASSERT_TRUE(UITestDriver::tapViewWithText("Done"));
        settle();
        cell = cellNamed();
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->baseView()->frame().origin.x, 16);
        EXPECT_TRUE(cell->selectedBtn()->isHidden());
    }
}

// What the check button reports, by the list type the cell was made for:
// the source on the alarm sources' list, the message's id on the others,
// nothing on a list type that has no selection. Two taps report twice with
// the same key and leave the mark as it was.
TEST(JVMessageCustomTableViewCell, TheCheckButtonReportsTheKeyOfItsListTypeOncePerTap)
{
    struct Case {
        long type;
        std::vector<std::string> reports;
    };
    // Type 0 reports the source, types 1 and 2 the message, and type 3 reports nothing although
    // its mark still changes with each tap.
    for (const auto& c : { Case { 0, { "src-7", "src-7" } }, Case { 1, { "m-7", "m-7" } }, Case { 2, { "m-7", "m-7" } },
             Case { 3, {} } }) {
        SCOPED_TRACE(c.type);
        // A new cell per type, so that no mark or type is carried over from the round before.
        auto cell = std::make_shared<JVMessageCustomTableViewCell>();
        cell->initView();
        std::vector<std::string> reports;
        JVMessageCellRow row;
        row.message.msgId = "m-7";
        row.message.msgSrcId = "src-7";
        row.message.msgContent = "Hello";
        row.editing = true;
        row.listType = c.type;
        // The action refers to this round's reports; the cell that may call it lives no longer
        // than the round does.
        row.checkedAction = [&](const std::string& key, const JarvoSmartMessageListModel& m) {
            EXPECT_EQ(m.msgId, "m-7");
            reports.push_back(key);
        };
        auto item = std::make_shared<JVTableViewCellItem>();
        item->setRawModel(row);
        // The qualified call runs the base class's setItem, whatever the cell's own class declares
        // under that name.
        cell->JVTableViewCell::setItem(item);
        // The type and the mark are read only after this step, the last one before the cell would
        // show on a screen.
        cell->cellWillAppear();
        EXPECT_EQ(cell->type(), c.type);
        ASSERT_FALSE(cell->isChecked());
        // Sends the button's action directly, so no window and no hit test are needed.
        cell->selectedBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_TRUE(cell->isChecked());
        EXPECT_TRUE(cell->selectedBtn()->isSelected());
        cell->selectedBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_FALSE(cell->isChecked()) << "as it was";
        EXPECT_FALSE(cell->selectedBtn()->isSelected());
        // The key is the same on both taps: the report says which message was tapped, not whether
        // it is now picked.
        EXPECT_EQ(reports, c.reports);
    }
}

TEST(JVMessageContentText, ALinkOnlyWithTextAndTheDetailCarriesTheMarker)
{
    auto font = UIFont::systemFontOfSize(14);
    auto colour = JV_HexColor(0x22242C);
    auto m = cellMessage("m1", "Kitchen plug: Over temperature");
    EXPECT_FALSE(JVMessageContentText::attributed(cellMessage("m2", ""), font, colour)) << "no text, no link";
    auto empty = cellMessage("m3", "");
    empty.actionURL = "kalvorsmart://panel?devId=dev-door";
    // The link alone is not enough: with an empty text the result stays empty and the height is 0,
    // so such a card keeps no space for it.
    EXPECT_FALSE(JVMessageContentText::attributed(empty, font, colour)) << "a link needs text";
    EXPECT_EQ(JVMessageContentText::fittedHeight(empty, font, colour, 300), 0);
    auto plainText = JVMessageContentText::attributed(m, font, colour);
    ASSERT_TRUE(plainText);
    EXPECT_EQ(plainText->string(), "Kitchen plug: Over temperature");
    EXPECT_FALSE(plainText->attributesAtIndex(0).link);
    m.actionURL = "kalvorsmart://panel?devId=dev-door";
    auto linked = JVMessageContentText::attributed(m, font, colour);
    ASSERT_TRUE(linked);
    // No translation is loaded in this plain test, so the key itself appears where the screens
    // above show "Details".
    EXPECT_EQ(linked->string(), "Kitchen plug: Over temperature message_center_detail");
    // Positions count UTF-16 units. The message has 30 and the space makes 31, so the detail
    // starts at 31 and index 30 is the space, which carries no link.
    std::size_t detailAt = linked->length() - utf16Length("message_center_detail");
    EXPECT_EQ(linked->attributesAtIndex(detailAt).link, std::optional<std::string>(kJVMessageActionURL));
    EXPECT_FALSE(linked->attributesAtIndex(detailAt - 1).link) << "the space before it is no link";
    // The style is asserted first, as the line spacing is read through it.
    ASSERT_TRUE(linked->attributesAtIndex(0).paragraphStyle);
    EXPECT_EQ(linked->attributesAtIndex(0).paragraphStyle->lineSpacing(), 4);
    EXPECT_GT(JVMessageContentText::fittedHeight(m, font, colour, 300), 0);
}
