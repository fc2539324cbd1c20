// The weather header: its size, what it shows with and without a
// position (the address goes to the web-image loader, a name to the app's
// pictures), the row of readings, and the one event a tap sends.
#include <gtest/gtest.h>

#include "features/home/skin/JVSHDefaultWeatherView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/text/TextLayout.h"
#include "tests/features/home/skin/SkinViewFixture.h"

namespace {

// Builds the header the tests show. hasGeo switches the title and the icon together: an address
// when true, the name of a picture in the app's bundle when false. Each reading is filled in the
// order id, room, name, unit, value, and its numbers follow its index, so the third one (i = 2)
// has id 3, the name "Reading 2" and the value "42".
std::shared_ptr<JVHICommonHeaderEntity> weatherHeader(bool hasGeo, std::size_t readings)
{
    auto header = std::make_shared<JVHICommonHeaderEntity>();
    header->weather = std::make_shared<JVHIHeaderWeatherEntity>();
    header->weather->showWeather = true;
    header->weather->hasGeo = hasGeo;
    header->weather->weatherTitle = hasGeo ? "Clear" : "Welcome home";
    header->weather->weatherSubTitle = "Set the home's location";
    header->weather->weatherIcon = hasGeo ? "https://weather.local/icons/sunny.png" : "DURezadIviverirArovudeVir.bundle/jv_house_sun";
    // Only the reading at index 1 has an empty room, so a header with two or more readings covers
    // both the "room name" label and the name alone.
    for (std::size_t i = 0; i < readings; ++i)
        header->weather->dashItems.push_back({ Value(std::int64_t(i + 1)), i == 1 ? "" : "Kitchen", "Reading " + std::to_string(i),
            "%", std::to_string(40 + i), "" });
    return header;
}

struct WeatherViewTest : SkinViewFixture {
    void SetUp() override
    {
        SkinViewFixture::SetUp();
        // The recording loader goes in before the view is made, so a request made while it is
        // being built is caught as well. Keeping the callbacks instead of answering them lets a
        // test choose when, and whether, a picture arrives.
        jvsh_setWebImageLoader([this](const std::string& url, JVSHWebImageDone done) {
            requested.push_back(url);
            pending.push_back(std::move(done));
        });
        view = std::static_pointer_cast<JVSHDefaultWeatherView>(JVSHDefaultWeatherView::getComponentView());
        view->setEventDelegate(events);
        window->addSubview(view);
    }
    // Measures first, gives the view exactly that size, then fills it and lets layout settle.
    // Checks that compare labels with the view's own frame therefore also check the measured
    // height.
    void show(const std::shared_ptr<JVHICommonHeaderEntity>& header)
    {
        CGSize size = JVSHDefaultWeatherView::getViewSizeWithEntity(header, { 375, 0 });
        view->setFrame(CGRectMake(0, 0, size.width, size.height));
        view->refreshWithData(header);
        settle();
    }
    // Reads the hidden flag of each slot view. This differs from dashItems(), which holds the
    // readings that were kept: slots stay in place when there are fewer readings than slots.
    std::vector<bool> slotsShown() const
    {
        std::vector<bool> shown;
        for (const auto& slot : view->dashItemsView()->items())
            shown.push_back(!slot->isHidden());
        return shown;
    }

    std::vector<std::string> requested;
    // Runs parallel to requested: the callback at an index belongs to the address at the same
    // index.
    std::vector<JVSHWebImageDone> pending;
    std::shared_ptr<JVSHDefaultWeatherView> view;
};

TEST_F(WeatherViewTest, TakesNoRoomUnlessTheWeatherShows)
{
    auto hidden = weatherHeader(true, 3);
    // The header is otherwise complete, with a position and three readings, so the zero size can
    // only come from showWeather.
    hidden->weather->showWeather = false;
    EXPECT_EQ(JVSHDefaultWeatherView::getViewSizeWithEntity(hidden, { 375, 300 }), (CGSize { 0, 0 }));
    EXPECT_EQ(JVSHDefaultWeatherView::getViewSizeWithEntity(std::make_shared<JVHICommonHeaderEntity>(), { 375, 300 }),
        (CGSize { 0, 0 })) << "no weather part at all";
    // The size passed in is 1 x 1 but a width of 375 is expected, which shows that the offered
    // size does not limit the result.
    CGSize withReadings = JVSHDefaultWeatherView::getViewSizeWithEntity(weatherHeader(true, 2), { 1, 1 });
    CGSize withoutPosition = JVSHDefaultWeatherView::getViewSizeWithEntity(weatherHeader(false, 0), { 1, 1 });
    EXPECT_EQ(withReadings.width, 375);
    // 10 + the 72-point icon + 10, plus the readings under the icon.
    EXPECT_GT(withReadings.height, 92 + 5 + 14);
    // The empty row is expected at exactly 97 points, while the header with readings must be
    // taller than 92 + 5 + 14 = 111.
    EXPECT_EQ(withoutPosition.height, 92 + 5) << "an empty, hidden row of readings adds only its top gap";
}

TEST_F(WeatherViewTest, WithAPositionTheIconComesFromItsAddressAndAtMostThreeReadingsShow)
{
    // Five readings go in and three come out, the first three in their given order, so index 2 is
    // still "Reading 2".
    show(weatherHeader(true, 5));
    EXPECT_EQ(view->accessibilityIdentifier(), "homepage_dashboard");
    EXPECT_EQ(view->weatherTitleLabel()->text(), "Clear");
    EXPECT_TRUE(view->weatherSubTitleLabel()->isHidden());
    EXPECT_TRUE(view->weatherSubTitleArrowView()->isHidden());
    EXPECT_FALSE(view->dashItemsView()->isHidden());
    ASSERT_EQ(view->dashItemsView()->dashItems().size(), 3u);
    EXPECT_EQ(view->dashItemsView()->dashItems()[2].name, "Reading 2");
    EXPECT_EQ(slotsShown(), (std::vector<bool> { true, true, true }));
    EXPECT_EQ(view->dashItemsView()->items()[0]->nameLabel()->text(), "Kitchen Reading 0");
    EXPECT_EQ(view->dashItemsView()->items()[1]->nameLabel()->text(), "Reading 1") << "no room: the name alone";
    EXPECT_EQ(view->dashItemsView()->items()[2]->valueLabel()->text(), "42");
    EXPECT_EQ(view->dashItemsView()->items()[2]->unitLabel()->text(), "%");

    ASSERT_FALSE(requested.empty());
    // The last request is the one to look at, because measuring runs before the refresh and may
    // have asked for the icon too.
    EXPECT_EQ(requested.back(), "https://weather.local/icons/sunny.png");
    EXPECT_FALSE(view->weatherIconView()->image()) << "nothing until the picture arrives";
    auto picture = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_house_yue");
    // Answers the request by hand. The picture itself does not matter, as the next check only
    // compares the pointer the view holds with the one delivered.
    pending.back()(picture);
    EXPECT_EQ(view->weatherIconView()->image(), picture);

    // Refreshes the same view with fewer readings, so slots two and three still hold text from the
    // first pass and must be both hidden and cleared.
    show(weatherHeader(true, 1));
    EXPECT_EQ(slotsShown(), (std::vector<bool> { true, false, false }));
    EXPECT_EQ(view->dashItemsView()->items()[1]->nameLabel()->text(), "") << "a hidden slot is emptied";
}

// What a reading's slot shows is read whole: the value and unit on their
// line, the room and name within the slot's lines, inside the header.
TEST_F(WeatherViewTest, EveryReadingShowsWholeItsValueUnitAndName)
{
    // nameLines holds the number of lines expected of each slot's name, in the order of the
    // readings.
    struct Case {
        const char* what;
        std::vector<JVHIWeatherDashEntity> readings;
        std::vector<int> nameLines;
    };
    const JVHIWeatherDashEntity temperature { Value(1), "Living room", "Temperature", "\xC2\xB0" "C", "21.5", "" };
    const JVHIWeatherDashEntity humidity { Value(2), "Living room", "Humidity", "%", "45", "" };
    const JVHIWeatherDashEntity dust { Value(3), "Outdoor", "PM2.5", "\xC2\xB5g/m\xC2\xB3", "12", "" };
    const JVHIWeatherDashEntity bare { Value(4), "", "Temp", "\xC2\xB0" "C", "19", "" };
    // In the first case "Living room Temperature" has to wrap while "Living room Humidity" fits on
    // one line, so a tall slot stands beside shorter ones. In the second case no name wraps.
    for (const Case& c : { Case { "a room and a long name take two lines", { temperature, humidity, dust }, { 2, 1, 1 } },
             Case { "short names keep one line", { humidity, dust, bare }, { 1, 1, 1 } } }) {
        SCOPED_TRACE(c.what);
        auto header = weatherHeader(true, 0);
        header->weather->dashItems = c.readings;
        show(header);
        for (std::size_t i = 0; i < c.readings.size(); ++i) {
            SCOPED_TRACE(c.readings[i].name);
            auto slot = view->dashItemsView()->items()[i];
            // A label narrower than its intrinsic width would cut its text, so the frame must be
            // at least that wide.
            for (const auto& label : { slot->valueLabel(), slot->unitLabel() })
                EXPECT_GE(label->frame().size.width, label->intrinsicContentSize().width) << label->text();
            const UILabel& name = *slot->nameLabel();
            // Lays the name out again at the label's own width and font but with no limit on
            // height. The result is the room the text needs, which is then compared with the room
            // the label has. The half point allows for rounding.
            TextLayout whole(name.attributedText(), { .maxWidth = name.frame().size.width, .font = name.font() });
            EXPECT_EQ(whole.lineCount(), c.nameLines[i]) << name.text();
            EXPECT_LE(whole.size().height, name.frame().size.height + 0.5) << "no line of " << name.text() << " is cut";
            // The name's frame is relative to its slot, so it is converted to the header's
            // coordinates before it is compared with the header's edges.
            CGRect shown = name.convertRect_toView(name.bounds(), view.get());
            EXPECT_LE(shown.maxY(), view->frame().size.height) << "the header is tall enough for the name";
            EXPECT_LE(shown.maxX(), view->frame().size.width);
            // Beside a taller neighbour the lines keep their places.
            auto first = view->dashItemsView()->items()[0];
            // The first slot is the reference: the value starts at the slot's origin with the
            // first slot's value height, and the names share one top edge. In the first case this
            // fails if a one-line slot is centred against its two-line neighbour.
            EXPECT_EQ(slot->valueLabel()->frame(), CGRectMake(0, 0, slot->valueLabel()->frame().size.width,
                first->valueLabel()->frame().size.height));
            EXPECT_EQ(name.frame().origin.y, first->nameLabel()->frame().origin.y);
        }
    }
}

TEST_F(WeatherViewTest, WithoutAPositionTheIconIsTheAppsPictureAndTheSubtitleShows)
{
    // Two readings are passed in, yet none may show or be kept: without a position the row is
    // emptied whatever the header carries.
    show(weatherHeader(false, 2));
    EXPECT_TRUE(requested.empty()) << "no download for a named picture";
    ASSERT_TRUE(view->weatherIconView()->image());
    EXPECT_EQ(view->weatherIconView()->image()->size(), (CGSize { 72, 72 })) << "the app's sun";
    EXPECT_FALSE(view->weatherSubTitleLabel()->isHidden());
    EXPECT_FALSE(view->weatherSubTitleArrowView()->isHidden());
    EXPECT_TRUE(view->weatherSubTitleArrowView()->image()) << "the skin's arrow";
    EXPECT_EQ(view->weatherSubTitleLabel()->text(), "Set the home's location");
    EXPECT_TRUE(view->dashItemsView()->isHidden());
    EXPECT_TRUE(view->dashItemsView()->dashItems().empty());
    EXPECT_EQ(slotsShown(), (std::vector<bool> { false, false, false }));
    // Both rectangles are converted to the header's coordinates so that they can be compared
    // whichever parent each view has. The arrow must begin 6 points after the subtitle's right
    // edge.
    CGRect arrow = view->weatherSubTitleArrowView()->convertRect_toView(view->weatherSubTitleArrowView()->bounds(), view.get());
    CGRect subtitle = view->weatherSubTitleLabel()->convertRect_toView(view->weatherSubTitleLabel()->bounds(), view.get());
    EXPECT_EQ(arrow.size, (CGSize { 7, 10 }));
    EXPECT_EQ(arrow.origin.x, subtitle.origin.x + subtitle.size.width + 6);
}

TEST_F(WeatherViewTest, APictureForAnEarlierAddressIsDropped)
{
    show(weatherHeader(true, 1));
    ASSERT_FALSE(pending.empty()) << "the view's and the measuring view's downloads";
    show(weatherHeader(false, 0));
    // The named picture is in place before the old downloads are answered, so any change after
    // this point comes from a late answer.
    auto named = view->weatherIconView()->image();
    ASSERT_TRUE(named);
    // Every kept callback is answered, not just the last, since which of them belongs to the
    // visible view is not known here.
    for (const auto& done : pending)
        done(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_house_yue"));
    EXPECT_EQ(view->weatherIconView()->image(), named);
}

TEST_F(WeatherViewTest, ATapAnywhereSendsOneEvent)
{
    show(weatherHeader(true, 3));
    // The first tap lands on a slot inside the row of readings and the second on the title. Each
    // must give exactly one event, so two taps leave two entries.
    ASSERT_TRUE(UITestDriver::tapView(*view->dashItemsView()->items()[1]));
    settle();
    ASSERT_TRUE(UITestDriver::tapView(*view->weatherTitleLabel()));
    settle();
    EXPECT_EQ(events->seen, (std::vector<std::string> { "weather", "weather" }));
    // The sender must be the header itself, not the slot that was hit.
    EXPECT_EQ(events->senders[0], view.get());
}

} // namespace
