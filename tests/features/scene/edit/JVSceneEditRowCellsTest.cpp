// The editor's rows as cells: the row base's arrow and heights, each kind
// of entry's class and the texts its class methods give, a reused device
// row that sheds a former action's swatch and offline tag, and the cards'
// frame rows and the bands under them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "features/scene/edit/JVSceneActionDeviceTableViewCell.h"
#include "features/scene/edit/JVSceneActionTableViewCells.h"
#include "features/scene/edit/JVSceneConditionTableViewCells.h"
#include "features/scene/edit/JVSceneEditSceneBaseTableViewCell.h"
#include "features/scene/edit/JVSceneSectionFrameCells.h"
#include "features/scene/edit/JVSceneSettingCells.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UIStackView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "tests/support/AppResources.h"
#include "uikit/core/JVLabel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"
#include "uikit/theme/JVSmartTheme.h"

namespace {

// Chosen to fit the measured widths: the arrow's left edge is 343 - 22 - 8 = 313, the texts end 8
// before it at 305 and start at 64, which leaves 241. On a 375 point wide screen
// defaultTextWidth() gives 375 - 134 = 241 as well. The tests that compare a measured height with
// a laid out row need these two widths to agree.
constexpr double kCellWidth = 343;

// Ten times 31 characters, so 310 in all, enough to wrap at the widths used here. The text ends in
// a space, and the tests compare it whole, so a row that trimmed its title would fail them.
std::string longWords()
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "a rather long stretch of words ";
    return text;
}

// The entity id matches nothing in the home cache, so a row has only the model's own fields to
// draw on. An expression is set for type 6 alone; its loops value, with the first and last digits
// set, is what the timer case expects to read as the weekend text. Other types leave expr as the
// model made it, and a test fills it in where it matters.
std::shared_ptr<JarvoSmartSceneConditionModel> entryCondition(std::int64_t type, const std::string& display)
{
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityType = type;
    c->entityId = "no-such-device";
    c->entityName = "Hall";
    c->exprDisplay = display;
    if (type == 6)
        c->expr = Value::array({ Value::dict({ { "time", "08:30" }, { "loops", "1000001" } }) });
    return c;
}

// With the default `shows` the action carries no display entries, which is how the plain notice is
// told from one with a note attached. The delay is given as 90 minutes and 30 seconds on purpose:
// the subtitle has to carry the minutes over into 1 hour and 30 minutes.
std::shared_ptr<JarvoSmartSceneActionModel> entryAction(const std::string& executor, const Value& shows = Value())
{
    auto a = std::make_shared<JarvoSmartSceneActionModel>();
    a->actionExecutor = executor;
    a->entityId = "no-such-device";
    a->entityName = "Lamp";
    a->actionDisplayNew = shows;
    if (executor == "delay")
        a->executorProperty = Value::dict({ { "minutes", "90" }, { "seconds", "30" } });
    return a;
}

// A cell shown for `entry` in a row `height` high, as a table would show it.
template<class Cell> std::shared_ptr<Cell> shownCell(std::any entry, double height)
{
    // The order follows what a cell goes through in a table: the item with its model and height
    // first, then the views, then the frame, then cellWillAppear() to fill them, and layout last
    // so that frames can be read. The cell keeps its item, so a test can put another model in it
    // and call cellWillAppear() and layoutIfNeeded() again to act out reuse.
    auto cell = std::make_shared<Cell>();
    auto item = std::make_shared<JVTableViewCellItem>();
    item->setRawModel(std::move(entry));
    item->setHeight(height);
    cell->setItem(item);
    cell->jv_initViewIfNeeded();
    cell->setFrame(CGRect::make(0, 0, kCellWidth, height));
    cell->cellWillAppear();
    cell->layoutIfNeeded();
    return cell;
}

// The shown labels of a cell, in the order they are drawn.
std::vector<std::string> shownTexts(const UIView& view)
{
    std::vector<std::string> found;
    for (const auto& sub : view.subviews()) {
        // A hidden view is passed over with everything inside it, so a visible label in a hidden
        // container is not reported either. Views with zero alpha still count as shown here.
        if (sub->isHidden())
            continue;
        if (auto label = std::dynamic_pointer_cast<UILabel>(sub))
            found.push_back(label->text());
        // Goes down into stacks and frames, depth first, so a title nested in a stack is found and
        // stands before the views that follow the stack.
        for (const auto& text : shownTexts(*sub))
            found.push_back(text);
    }
    return found;
}

} // namespace

// The base answers 72 for any model, none included; its arrow keeps its
// 8 x 13 points 22 from the right edge and stays centred in a taller row.
TEST(JVSceneEditRowCells, TheBaseKeepsItsArrowAndAnswersSeventyTwo)
{
    // Declared first so that it outlives the cells and images made below, since locals are
    // destroyed in reverse order.
    testsupport::ScopedAppResources resources;
    using Base = JVSceneEditSceneBaseTableViewCell;
    EXPECT_EQ(Base::calculateHeightWithConditionModel(nullptr), 72);
    EXPECT_EQ(Base::calculateHeightWithActionModel(nullptr), 72);
    // A text of 310 characters still gives 72: the base measures nothing, and growing with the
    // text is left to the classes built on it.
    EXPECT_EQ(Base::calculateHeightWithConditionModel(entryCondition(1, longWords()).get()), 72);
    EXPECT_EQ(Base::calculateHeightWithActionModel(entryAction("delay").get()), 72);
    EXPECT_EQ(Base::defaultTextWidth(), JV_ScreenWidth() - 134);
    // Two heights tell centring from a fixed offset: the arrow's y is (72 - 13) / 2 = 29.5 in the
    // first and (150 - 13) / 2 = 68.5 in the second, while its x stays 313.
    for (double height : { 72.0, 150.0 }) {
        SCOPED_TRACE(height);
        auto cell = shownCell<Base>(std::any(), height);
        auto arrow = cell->arrowImageView();
        ASSERT_TRUE(arrow->image()) << "the bundle's arrow";
        EXPECT_EQ(arrow->superview(), cell->contentView());
        EXPECT_EQ(arrow->frame(), CGRect::make(kCellWidth - 22 - 8, (height - 13) / 2, 8, 13));
        // The kit's row look: clear content on the theme's row colour, grey while pressed.
        auto content = cell->contentView()->backgroundColor();
        // No colour and a fully clear one are equally good, as both let the cell's own colour show
        // through.
        EXPECT_TRUE(!content || content->alpha() == 0);
        ASSERT_TRUE(cell->backgroundColor());
        EXPECT_EQ(cell->backgroundColor()->argb(), JVSmartTheme::sharedInstance()->cellBgColor()->argb());
        EXPECT_NE(cell->selectionStyle(), UITableViewCellSelectionStyle::None);
        ASSERT_TRUE(cell->selectedBackgroundView() && cell->selectedBackgroundView()->backgroundColor());
        // The mask drops the alpha byte, so the pressed colour is compared by its red, green and
        // blue alone.
        EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor()->argb() & 0xFFFFFFu, 0xD9D9D9u);
    }
}

// Each kind of entry is its own class of the base; the texts it shows are
// its class methods', laid between the icon and the arrow (and the room
// the editor's buttons take); short texts give 72, long ones grow the row.
TEST(JVSceneEditRowCells, EachKindShowsItsClassesTextsBeforeTheArrow)
{
    testsupport::ScopedAppResources resources;
    // One row of the table for each kind. `make` builds the cell at a given height and `texts`
    // lists what it shows, top first. `height` and `longHeight` take a text width; nullptr makes
    // an empty std::function, which tests false, and the loop then skips that check.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<JVSceneEditSceneBaseTableViewCell>(double)> make;
        std::vector<std::string> texts;
        std::function<double(double)> height;
        std::function<double(double)> longHeight;
    };
    // The lambdas in the table capture these models by reference and run in the loop further down,
    // so the models have to stay alive and unchanged until it ends.
    auto timer = entryCondition(6, "");
    auto weather = entryCondition(3, "Temperature above 30");
    auto longWeather = entryCondition(3, longWords());
    auto geofence = entryCondition(10, "");
    // The value "exit" picks the leaving text over the arriving one. Nothing follows that text
    // here, yet the expected title still ends in the joining space.
    geofence->expr = Value::array({ Value::array({ "$action", "==", "exit" }) });
    auto delay = entryAction("delay");
    // For a rule action the title is the entity's name, so the long text goes there; the second
    // line comes from the executor, and ruleDisable reads as automatic and disabled.
    auto longScene = entryAction("ruleDisable");
    longScene->entityName = longWords();
    // The note's text is the first element of the array under this key. It takes the place of the
    // usual second line and also turns it red, as the checks after the loop show.
    auto sms = entryAction("smsSend", Value::dict({ { "package_has_expired", Value::array({ "Ran out" }) } }));
    using Default = JVSceneDefaultConditionTableViewCell;
    using Timer = JVSceneTimerConditionTableViewCell;
    using Delay = JVSceneDelayActionTableViewCell;
    using Call = JVSceneCallActionTableViewCell;
    using Scene = JVSceneSceneActionTableViewCell;
    const Case cases[] = {
        { "weather", [&](double h) { return shownCell<Default>(JVSceneEditConditionEntry { weather }, h); },
            { "Temperature above 30", "Hall" }, [&](double w) { return Default::calculateHeightWithConditionModel(weather.get(), w); },
            [&](double w) { return Default::calculateHeightWithConditionModel(longWeather.get(), w); } },
        { "timer", [&](double h) { return shownCell<Timer>(JVSceneEditConditionEntry { timer }, h); },
            { Timer::titleStringFromConditionModel(*timer), jv_localized("clock_timer_weekEND") },
            [&](double w) { return Timer::calculateHeightWithConditionModel(timer.get(), w); }, nullptr },
        { "geofence", [&](double h) { return shownCell<JVSceneConditionGeofenceCell>(JVSceneEditConditionEntry { geofence }, h); },
            { jv_localized("jv_geofence_leave_desc") + " " }, nullptr, nullptr },
        { "delay", [&](double h) { return shownCell<Delay>(JVSceneEditActionEntry { delay, "" }, h); },
            { jv_localized("scene_delay"), Delay::getSubtitleStringFromActionModel(*delay) },
            [&](double w) { return Delay::calculateHeightWithActionModel(delay.get(), w); }, nullptr },
        { "text message", [&](double h) { return shownCell<Call>(JVSceneEditActionEntry { sms, "" }, h); },
            { jv_localized("scene_note_notice"), "Ran out" }, nullptr, nullptr },
        { "automation off", [&](double h) { return shownCell<Scene>(JVSceneEditActionEntry { longScene, "" }, h); },
            { longWords(), jv_localized("jv_automatic") + ":" + jv_localized("jv_disable") }, nullptr,
            [&](double w) { return Scene::calculateHeightWithActionModel(longScene.get(), w); } },
    };
    // 90 minutes become 1 hour and 30 minutes, and the 30 seconds follow, with no spaces between
    // numbers and units. The delay case above takes its expected text from this same method, so
    // this check is what pins the wording itself.
    EXPECT_EQ(Delay::getSubtitleStringFromActionModel(*delay),
        "1" + jv_localized("scene_time_unit_hour") + "30" + jv_localized("scene_time_unit_minute") + "30"
            + jv_localized("scene_time_unit_second"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = c.make(72);
        ASSERT_TRUE(std::dynamic_pointer_cast<JVSceneEditSceneBaseTableViewCell>(cell));
        // Compares the whole list, so an extra label, a missing one or a swapped order fails as
        // surely as a wrong text.
        EXPECT_EQ(shownTexts(*cell->contentView()), c.texts);
        const double arrowLeft = cell->arrowImageView()->frame().origin.x;
        for (const auto& sub : cell->contentView()->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(sub)) {
                // The 64 is the icon's 16 inset, its 36 width and a gap of 12. On the right a
                // label may reach 313 - 8 = 305; the tiny allowance below only absorbs rounding.
                EXPECT_DOUBLE_EQ(label->frame().origin.x, 16 + 36 + 12);
                EXPECT_LE(label->frame().maxX(), arrowLeft - 8 + 1e-9) << label->text();
            }
        // The reorder handle takes room before the arrow while actions move.
        cell->setEditingRoom(64);
        cell->layoutIfNeeded();
        for (const auto& sub : cell->contentView()->subviews()) {
            if (auto label = std::dynamic_pointer_cast<UILabel>(sub)) {
                EXPECT_LE(label->frame().maxX(), arrowLeft - 8 - 64 + 1e-9) << label->text();
            }
        }
        if (c.height) {
            EXPECT_EQ(c.height(JVSceneEditSceneBaseTableViewCell::defaultTextWidth()), 72);
        }
        if (c.longHeight) {
            // Checks growth in two steps: the long text needs over 30 more than the smallest row,
            // and taking 64 off the width makes it taller still. The second step proves that the
            // width argument is really used in the measuring.
            double wide = c.longHeight(JVSceneEditSceneBaseTableViewCell::defaultTextWidth());
            EXPECT_GT(wide, 72 + 30);
            EXPECT_GT(c.longHeight(JVSceneEditSceneBaseTableViewCell::defaultTextWidth() - 64), wide) << "narrower, taller";
        }
    }
    // The warning red only when the cloud attached a note.
    auto warned = shownCell<Call>(JVSceneEditActionEntry { sms, "" }, 72);
    EXPECT_EQ(warned->subTitleLabel()->textColor()->argb() & 0xFFFFFFu, 0xFF584Fu);
    // The same executor without display entries falls back to the standard line and the ordinary
    // grey, so the red above comes from the note and not from the kind of action.
    auto plain = shownCell<Call>(JVSceneEditActionEntry { entryAction("smsSend"), "" }, 72);
    EXPECT_EQ(plain->subTitleLabel()->textColor()->argb() & 0xFFFFFFu, 0x495054u);
    EXPECT_EQ(plain->subTitleLabel()->text(), jv_localized("scene_push_message_open"));
    // A rule's cover fills the run-scene icon; the place pin keeps its shape.
    EXPECT_EQ(shownCell<Scene>(JVSceneEditActionEntry { longScene, "" }, 72)->iconImageview()->contentMode(),
        UIViewContentMode::ScaleAspectFill);
    EXPECT_EQ(shownCell<JVSceneConditionGeofenceCell>(JVSceneEditConditionEntry { geofence }, 72)->iconImageview()->contentMode(),
        UIViewContentMode::ScaleAspectFit);
    // The tap's row keeps the base's 72 and its arrow's place, unseen.
    auto tap = shownCell<JVSceneManualConditionTableViewCell>(JVSceneEditConditionEntry { entryCondition(99, "") }, 72);
    // The arrow is made clear instead of being taken out, so it still has a frame that the title's
    // room can be counted from.
    EXPECT_EQ(tap->arrowImageView()->alpha(), 0);
    // The long display text is ignored: this row has a fixed title, so nothing in the model can
    // make it grow.
    EXPECT_EQ(JVSceneManualConditionTableViewCell::calculateHeightWithConditionModel(entryCondition(99, longWords()).get()), 72);
    EXPECT_EQ(shownTexts(*tap->contentView()), std::vector<std::string> { jv_localized("scene_click_execute") });
}

// The title and the second line stand in one vertical stack 12 after the
// icon, 15 in from the top and the bottom: the title on top, the line at the
// foot, as far under the title as the row was measured for (5 for a
// condition, 6 for an action), further in a row kept at 72. A title-only
// row (a place, a tap) lays its title on the content, centred.
TEST(JVSceneEditRowCells, TheTextsStandInTheirStackTitleOverSecondLine)
{
    testsupport::ScopedAppResources resources;
    using Default = JVSceneDefaultConditionTableViewCell;
    using Delay = JVSceneDelayActionTableViewCell;
    using Geofence = JVSceneConditionGeofenceCell;
    auto longWeather = entryCondition(3, longWords());
    auto delay = entryAction("delay");
    auto geofence = entryCondition(10, "");
    // Measured at the default text width, the same width the 343 point cell gives its texts on a
    // 375 point screen. At another width the text could break into a different number of lines,
    // and the exact gap checked below would not come out.
    const double tall = Default::calculateHeightWithConditionModel(longWeather.get());
    // The exact gap is compared only for rows above 72, so without this the loop could pass
    // without having made that comparison once.
    ASSERT_GT(tall, 72);
    struct Case {
        const char* name;
        // The cells are built and laid out while the table is filled, each at the height given
        // beside it; the loop only reads their frames. `second` says whether there is a line under
        // the title, and `gap` is the least room between the two.
        std::shared_ptr<JVSceneEditTwoLineTableViewCell> cell;
        double height;
        bool second;
        double gap;
    };
    const Case cases[] = {
        { "long weather", shownCell<Default>(JVSceneEditConditionEntry { longWeather }, tall), tall, true, 5 },
        { "delay at 72", shownCell<Delay>(JVSceneEditActionEntry { delay, "" }, 72), 72, true, 6 },
        { "geofence", shownCell<Geofence>(JVSceneEditConditionEntry { geofence }, 72), 72, false, 0 },
        { "tap to run", shownCell<JVSceneManualConditionTableViewCell>(JVSceneEditConditionEntry { entryCondition(99, "") }, 72), 72,
            false, 0 },
    };
    const double left = 16 + 36 + 12, width = JVSceneEditSceneBaseTableViewCell::defaultTextWidth();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& cell = *c.cell;
        // A title in the stack has a frame in the stack's coordinates, a lone title one in the
        // content's. Converting its bounds to the content view gives both in the same terms, so
        // one set of checks serves all four rows.
        const CGRect title = cell.titleLabel()->convertRect_toView(cell.titleLabel()->bounds(), cell.contentView().get());
        EXPECT_DOUBLE_EQ(title.origin.x, left);
        EXPECT_LE(title.size.width, width);
        // The second label exists in these rows too, but it has no superview, so it takes no part
        // in the layout. The title is then centred on the content: in a row of 72 its middle is at
        // 36.
        if (!c.second) {
            EXPECT_EQ(cell.titleLabel()->superview(), cell.contentView());
            EXPECT_FALSE(cell.subTitleLabel()->superview());
            EXPECT_NEAR(title.origin.y + title.size.height / 2, c.height / 2, 1e-6) << "alone, centred";
            continue;
        }
        auto stack = cell.textContainerView();
        ASSERT_EQ(stack->superview(), cell.contentView());
        EXPECT_EQ(stack->axis(), UILayoutConstraintAxis::Vertical);
        EXPECT_EQ(stack->alignment(), UIStackViewAlignment::Leading);
        EXPECT_EQ(stack->distribution(), UIStackViewDistribution::EqualSpacing);
        // Stops here on a wrong count, because the next two lines index the list.
        ASSERT_EQ(stack->arrangedSubviews().size(), 2u);
        EXPECT_EQ(stack->arrangedSubviews()[0], cell.titleLabel());
        EXPECT_EQ(stack->arrangedSubviews()[1], cell.subTitleLabel());
        const CGRect second = cell.subTitleLabel()->convertRect_toView(cell.subTitleLabel()->bounds(), cell.contentView().get());
        EXPECT_DOUBLE_EQ(title.origin.y, 15);
        EXPECT_DOUBLE_EQ(second.origin.x, left);
        // With equal spacing and two views, all spare height falls between them: the title is held
        // at the top edge and the second line at the bottom one.
        EXPECT_NEAR(second.origin.y + second.size.height, c.height - 15, 1e-6);
        // In the measured row the height is the two texts plus 30 for the edges plus the gap, so
        // exactly the gap is left over. In a row kept at 72 there are 42 points for both lines:
        // texts of 19 and 16, say, leave 7, which is why only a lower limit is checked there.
        const double gap = second.origin.y - title.origin.y - title.size.height;
        if (c.height > 72)
            EXPECT_NEAR(gap, c.gap, 1e-6) << "the measured row's room between the lines";
        else
            EXPECT_GE(gap, c.gap);
    }
}

// A condition's, notice's, call's or delay's icon sits in an unseen round
// frame 16 in; a rule's cover stands alone in that place.
TEST(JVSceneEditRowCells, TheIconsSitInTheirRoundFrameButARulesCover)
{
    testsupport::ScopedAppResources resources;
    // `make` takes no argument, as every row here is built at the same height. `circle` tells
    // whether the icon is held by the round frame or lies on the content itself.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<JVSceneEditTwoLineTableViewCell>()> make;
        bool circle;
    };
    // Taller than the usual 72, so that a row placing its icon at a fixed y would be caught:
    // centred in 96, the icon starts at (96 - 36) / 2 = 30.
    const double height = 96;
    const Case cases[] = {
        { "device condition", [&] { return shownCell<JVSceneDefaultConditionTableViewCell>(JVSceneEditConditionEntry { entryCondition(3, "Rain") }, height); }, true },
        { "timer", [&] { return shownCell<JVSceneTimerConditionTableViewCell>(JVSceneEditConditionEntry { entryCondition(6, "") }, height); }, true },
        { "geofence", [&] { return shownCell<JVSceneConditionGeofenceCell>(JVSceneEditConditionEntry { entryCondition(10, "") }, height); }, true },
        { "tap to run", [&] { return shownCell<JVSceneManualConditionTableViewCell>(JVSceneEditConditionEntry { entryCondition(99, "") }, height); }, true },
        { "notice", [&] { return shownCell<JVSceneNotifyActionTableViewCell>(JVSceneEditActionEntry { entryAction("appPushTrigger"), "" }, height); }, true },
        { "call", [&] { return shownCell<JVSceneCallActionTableViewCell>(JVSceneEditActionEntry { entryAction("smsSend"), "" }, height); }, true },
        { "delay", [&] { return shownCell<JVSceneDelayActionTableViewCell>(JVSceneEditActionEntry { entryAction("delay"), "" }, height); }, true },
        { "run scene", [&] { return shownCell<JVSceneSceneActionTableViewCell>(JVSceneEditActionEntry { entryAction("ruleTrigger"), "" }, height); }, false },
    };
    const CGRect place = CGRect::make(16, (height - 36) / 2, 36, 36);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = c.make();
        auto icon = cell->iconImageview();
        ASSERT_TRUE(icon->image());
        // Converted to the content's coordinates, so the same rectangle is expected whether or not
        // a frame stands between the icon and the content.
        EXPECT_EQ(icon->convertRect_toView(icon->bounds(), cell->contentView().get()), place) << "the icon stays where it was";
        if (!c.circle) {
            EXPECT_EQ(icon->superview(), cell->contentView());
            continue;
        }
        auto circle = cell->circleView();
        ASSERT_EQ(icon->superview(), circle);
        EXPECT_EQ(circle->superview(), cell->contentView());
        EXPECT_EQ(circle->frame(), place);
        EXPECT_EQ(icon->frame(), circle->bounds()) << "centred on its frame";
        EXPECT_EQ(circle->layer()->cornerRadius(), 21);
        EXPECT_EQ(circle->layer()->borderWidth(), 0.5);
        ASSERT_TRUE(circle->layer()->borderColor());
        EXPECT_EQ(circle->layer()->borderColor()->alpha(), 0) << "nothing drawn around the icon";
        // Either no background or a clear one will do; what counts is that nothing is painted
        // behind the icon.
        EXPECT_FALSE(circle->backgroundColor() && circle->backgroundColor()->alpha() > 0);
    }
    // A rule's picture starts as the empty rule picture; one loading from the
    // cloud (a template's) shows no device stand-in meanwhile.
    using Scene = JVSceneSceneActionTableViewCell;
    // An empty std::any holds no action entry, so this shows what the cell looks like before any
    // action has given it a picture.
    auto empty = shownCell<Scene>(std::any(), 72);
    // Both accessors return the same view, so a change made through one is seen through the other.
    EXPECT_EQ(empty->backgroundImageView(), empty->iconImageview());
    EXPECT_EQ(empty->backgroundImageView()->image(), UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_scene_empty_item"));
    auto templated = entryAction("ruleTrigger");
    templated->productId = "p-1";
    // The invalid top-level domain is reserved and resolves to nothing, so no picture can arrive
    // and the row stays in its loading state while it is checked.
    templated->productPic = "https://example.invalid/rule.png";
    auto loading = shownCell<Scene>(JVSceneEditActionEntry { templated, "" }, 72);
    // Reads the address the image view was asked to load, which is known at once and does not
    // depend on a download.
    EXPECT_EQ(jv_imageURL(*loading->backgroundImageView()), templated->productPic);
    EXPECT_NE(loading->backgroundImageView()->image(), UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_condition_device_icon"));
}

// A device the home no longer has: dimmed, its offline tag on a line of its
// own that the height counts (a group never has one); a reused row sheds a
// former action's swatch and tag.
TEST(JVSceneEditRowCells, ADeviceRowsTagAndSwatchGoWithTheirAction)
{
    testsupport::ScopedAppResources resources;
    using Cell = JVSceneActionDeviceTableViewCell;
    // The item names its cell class by a string, so the two have to match for a table to make this
    // cell for it.
    EXPECT_EQ(Cell::kClassName, JVSceneActionDeviceTableViewCellItem().cellClass());
    EXPECT_EQ(JVSceneActionDeviceTableViewCellItem().height(), 72);
    {
        // A long name shrinks to half its size before it wraps; a picture keeps its shape.
        Cell cell;
        // These settings are read straight after construction, before the cell has an item or a
        // frame; the two-line rows below have initView() called first.
        EXPECT_TRUE(cell.titleLabel()->adjustsFontSizeToFitWidth());
        EXPECT_EQ(cell.titleLabel()->minimumScaleFactor(), 0.5);
        EXPECT_EQ(cell.iconImageView()->contentMode(), UIViewContentMode::ScaleAspectFit);
        // Each pointer is converted to the base type by hand because the elements of a braced list
        // in a range-for must all have one type.
        for (std::shared_ptr<JVSceneActionRowCell> row : { std::shared_ptr<JVSceneActionRowCell>(std::make_shared<JVSceneNotifyActionTableViewCell>()),
                 std::shared_ptr<JVSceneActionRowCell>(std::make_shared<JVSceneSceneActionTableViewCell>()) }) {
            row->initView();
            EXPECT_TRUE(row->titleLabel()->adjustsFontSizeToFitWidth()) << row->className();
            EXPECT_EQ(row->titleLabel()->minimumScaleFactor(), 0.5) << row->className();
        }
    }
    // An entry's array holds a name and a value. Under a plain key both go into the text; under a
    // key ending in COLOR_KEY the value is the swatch's colour and is left out of the text, so
    // "Colour" and "FF0000" give "Colour:" and a red square.
    const Value shows = Value::dict({ { "1", Value::array({ "Switch", "On" }) }, { "1COLOR_KEY", Value::array({ "Colour", "FF0000" }) } });
    auto device = entryAction("dpIssue", shows);
    auto group = entryAction("deviceGroupDpIssue", Value::dict({ { "1", Value::array({ "Switch", "On" }) } }));
    group->entityName = "Lights";
    const double w = JVSceneEditSceneBaseTableViewCell::defaultTextWidth();
    // The last argument picks the display entry whose text is measured. It has to be the entry the
    // row will show, or the height belongs to another text.
    EXPECT_EQ(Cell::calculateHeightWithActionModel(group.get(), w, "1"), 72) << "short texts, no tag";
    double tagged = Cell::calculateHeightWithActionModel(device.get(), w, "1");
    EXPECT_GT(tagged, 72);
    // Measures a text independently of the cell: a plain label with no limit on its lines, the
    // row's text width and a height too large to matter.
    auto measured = [w](const std::string& text, double size) {
        UILabel label;
        label.setNumberOfLines(0);
        label.setFont(UIFont::systemFontOfSize(size));
        label.setText(text);
        return label.sizeThatFits({ w, 1e6 }).height;
    };
    // 30 is the 15 above and below, 6 the gap under the title, and 14 + 8 the tag's line with its
    // space, 22 in all. Texts of 19 and 17, for example, would give 36 + 30 + 6 + 22 = 94.
    EXPECT_DOUBLE_EQ(tagged, measured("Lamp", 16) + 30 + 6 + measured("Switch:On", 14) + 14 + 8)
        << "the measured texts and the tag's line, 14 high and 8 above it";
    EXPECT_EQ(Cell::getTitleStringFromActionModel(*group), jv_localized("group_item_flag") + ":Lights");
    EXPECT_EQ(Cell::getActionShowStringFromActionModel(*device, "1"), "Switch:On");
    EXPECT_EQ(Cell::getActionShowStringFromActionModel(*device, "1COLOR_KEY"), "Colour:");
    EXPECT_EQ(Cell::getColorFromActionModel(*device, "1COLOR_KEY"), "FF0000");
    // An empty string means that the entry has no colour, and the row then leaves the swatch out.
    EXPECT_EQ(Cell::getColorFromActionModel(*device, "1"), "");

    // The height was measured for entry "1" and is used here for the colour entry; both texts are
    // short, so the same room serves.
    auto cell = shownCell<Cell>(JVSceneEditActionEntry { device, "1COLOR_KEY" }, tagged);
    EXPECT_NEAR(cell->iconImageView()->alpha(), 0.4, 1e-6) << "its device is gone";
    // The whole row dims: its arrow and its tag too.
    EXPECT_NEAR(cell->arrowImageView()->alpha(), 0.4, 1e-6);
    EXPECT_NEAR(cell->stateLabel()->alpha(), 0.4, 1e-6);
    ASSERT_TRUE(cell->colorView()->superview());
    // The parentheses keep the preprocessor from taking the comma inside the braces as one between
    // macro arguments.
    EXPECT_EQ(cell->colorView()->frame().size, (CGSize { 16, 16 }));
    ASSERT_TRUE(cell->stateLabel()->superview());
    EXPECT_EQ(cell->stateLabel()->text(), jv_localized("jv_smart_scene_device_offline"));
    EXPECT_EQ(shownTexts(*cell->contentView()), (std::vector<std::string> { "Lamp", "Colour:", jv_localized("jv_smart_scene_device_offline") }));

    // Acts out reuse: the same cell and item get another model and appear again. The former action
    // left a swatch and a tag in place, so the row has to take both out of the view tree, as the
    // missing superviews show; otherwise they would go on claiming room in the new row.
    cell->item()->setRawModel(JVSceneEditActionEntry { group, "1" });
    cell->cellWillAppear();
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->colorView()->superview()) << "no colour for this one";
    EXPECT_FALSE(cell->stateLabel()->superview()) << "a group has no tag";
    EXPECT_EQ(shownTexts(*cell->contentView()), (std::vector<std::string> { jv_localized("group_item_flag") + ":Lights", "Switch:On" }));
}

// A device row's column: the title over the action's line (its text, the
// swatch right after it, centred on it however many lines the text takes;
// a swatch without text alone on a line the height counts) and the offline
// tag under that line; a group's column has no tag. The column fills the
// row 15 in from top and bottom, its lines equally apart.
TEST(JVSceneEditRowCells, ADeviceRowsColumnStacksTitleActionLineAndTag)
{
    testsupport::ScopedAppResources resources;
    using Cell = JVSceneActionDeviceTableViewCell;
    const std::string longName = "A colour named with " + longWords();
    auto device = entryAction("dpIssue", Value::dict({ { "1", Value::array({ "Switch", "On" }) },
        { "1COLOR_KEY", Value::array({ "Colour", "00FF00" }) }, { "2COLOR_KEY", Value::array({ longName, "0000FF" }) } }));
    auto group = entryAction("deviceGroupDpIssue", Value::dict({ { "1COLOR_KEY", Value::array({ "Colour", "FF0000" }) } }));
    // Shown with an empty key, which stands for the action as a whole. Its last entry has neither
    // name nor value, so there is no text to show, while the colour of the other entry still gives
    // a swatch.
    auto mute = entryAction("dpIssue", Value::dict({ { "0COLOR_KEY", Value::array({ "Colour", "FF0000" }) }, { "1", Value::array({ "", "" }) } }));
    // `swatch` and `tag` say which parts the row should hold, and from them the loop builds the
    // expected children. `wraps` marks the text that needs more than one line.
    struct Case {
        const char* name;
        std::shared_ptr<JarvoSmartSceneActionModel> action;
        std::string key;
        bool swatch, tag, wraps;
    };
    const Case cases[] = {
        { "offline switch", device, "1", false, true, false },
        { "offline colour", device, "1COLOR_KEY", true, true, false },
        { "offline long colour", device, "2COLOR_KEY", true, true, true },
        { "group colour", group, "1COLOR_KEY", true, false, false },
        // The action as a whole: its last entry says nothing, the colour still shows.
        { "silent last entry", mute, "", true, true, false },
    };
    const double left = 16 + 36 + 12, width = Cell::defaultTextWidth();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Measured with its own entry, as the editor measures it.
        const double height = Cell::calculateHeightWithActionModel(c.action.get(), width, c.key);
        auto cell = shownCell<Cell>(JVSceneEditActionEntry { c.action, c.key }, height);
        auto column = cell->centerContainerView();
        auto line = cell->actionContainerView();
        ASSERT_EQ(column->superview(), cell->contentView());
        EXPECT_EQ(column->axis(), UILayoutConstraintAxis::Vertical);
        EXPECT_EQ(column->alignment(), UIStackViewAlignment::Leading);
        EXPECT_EQ(column->distribution(), UIStackViewDistribution::EqualSpacing);
        EXPECT_EQ(line->axis(), UILayoutConstraintAxis::Horizontal);
        EXPECT_EQ(line->alignment(), UIStackViewAlignment::Center);
        EXPECT_EQ(line->distribution(), UIStackViewDistribution::Fill);
        // Compared as lists of pointers, so the check covers which views are in the column, their
        // order and the absence of a tag for a group.
        std::vector<std::shared_ptr<UIView>> lines { cell->titleLabel(), line };
        if (c.tag)
            lines.push_back(cell->stateLabel());
        EXPECT_EQ(column->arrangedSubviews(), lines);
        // The text label is expected in every case, even for the silent entry: a hidden view
        // remains among a stack's arranged subviews and merely takes no room.
        std::vector<std::shared_ptr<UIView>> parts { cell->actionShowLabel() };
        if (c.swatch)
            parts.push_back(cell->colorView());
        EXPECT_EQ(line->arrangedSubviews(), parts);

        // Brings views from different depths, such as the swatch inside the line inside the
        // column, into the content's coordinates, where their edges can be compared directly.
        auto inRow = [&](const std::shared_ptr<UIView>& view) { return view->convertRect_toView(view->bounds(), cell->contentView().get()); };
        const CGRect title = inRow(cell->titleLabel()), shown = inRow(line), text = inRow(cell->actionShowLabel());
        EXPECT_DOUBLE_EQ(title.origin.x, left);
        EXPECT_DOUBLE_EQ(title.origin.y, 15);
        EXPECT_DOUBLE_EQ(shown.origin.x, left);
        EXPECT_LE(shown.maxX(), left + width + 1e-6) << "the line keeps inside the column";
        // One line of this text is under 20 points high and two are over it, so the height alone
        // tells whether the text has wrapped.
        EXPECT_EQ(text.size.height > 20, c.wraps);
        // Asks the label how high it needs to be at the width it was really given. Beside a swatch
        // that width is smaller than the column's, so measuring the text at the full width could
        // come out a line short.
        EXPECT_GE(text.size.height + 1e-6, cell->actionShowLabel()->sizeThatFits({ text.size.width, 1e6 }).height)
            << "every line of the text shows at the width it is given";
        // The lowest part differs: the tag where there is one, else the action's line. Either way
        // it ends 15 above the row's foot, which holds only if the measured height counted exactly
        // the parts shown.
        const double bottom = c.tag ? inRow(cell->stateLabel()).maxY() : shown.maxY();
        EXPECT_NEAR(bottom, height - 15, 1e-6);
        if (c.swatch) {
            const CGRect dot = inRow(cell->colorView());
            EXPECT_EQ(dot.size, (CGSize { 16, 16 }));
            // With the label hidden the swatch moves to the column's left edge; otherwise it
            // touches the text's right edge with no gap.
            EXPECT_NEAR(dot.origin.x, cell->actionShowLabel()->isHidden() ? left : text.maxX(), 1e-6) << "right after the text";
            EXPECT_LE(dot.maxX(), left + width + 1e-6) << "beside the text, inside the column";
            if (!cell->actionShowLabel()->isHidden()) {
                EXPECT_NEAR(dot.midY(), text.midY(), 1e-6) << "centred on the text";
            }
            // Half of the 16 point side, which makes the swatch a circle; clipping is what applies
            // the rounding to its contents.
            EXPECT_EQ(cell->colorView()->layer()->cornerRadius(), 8);
            EXPECT_TRUE(cell->colorView()->clipsToBounds());
        }
        if (!c.tag)
            continue;
        const CGRect tag = inRow(cell->stateLabel());
        EXPECT_DOUBLE_EQ(tag.origin.x, left);
        EXPECT_GT(tag.origin.y, shown.maxY()) << "under the action's line";
        // The spare height is shared equally by the two spaces, so the space above the tag has to
        // match the one under the title.
        EXPECT_NEAR(tag.origin.y - shown.maxY(), shown.origin.y - title.maxY(), 1e-6) << "equally apart";
        auto badge = cell->stateLabel();
        // The order is top, left, bottom, right, so the tag is padded at its sides only. A plain
        // label in the same font therefore comes out 3 + 3 = 6 points narrower, as measured next.
        EXPECT_EQ(badge->jv_edgeInsets(), (UIEdgeInsets { 0, 3, 0, 3 }));
        UILabel plain;
        plain.setFont(badge->font());
        plain.setText(badge->text());
        EXPECT_NEAR(tag.size.width, plain.intrinsicContentSize().width + 6, 1e-6) << "3 points each side of its text";
        EXPECT_EQ(badge->layer()->cornerRadius(), 3);
        EXPECT_TRUE(badge->clipsToBounds());
        EXPECT_EQ(badge->font()->pointSize(), 12);
    }
}

// A group's picture loads with nothing in its place meanwhile; a row whose
// group is gone shows the device picture, not the former row's.
TEST(JVSceneEditRowCells, AGroupRowsPictureLoadsBareAndAGoneGroupsIsTheDefault)
{
    testsupport::ScopedAppResources resources;
    using Cell = JVSceneActionDeviceTableViewCell;
    constexpr std::int64_t kHome = 4711, kGroup = 98761;
    const std::string url = "https://pictures.invalid/group.png";
    auto cache = JVHomeCacheService::sharedInstance();
    // The cache is one shared object for all tests. The group has to be in it, and drain() called,
    // before the cell is shown, because that is when the row looks for its picture.
    cache->addGroupModel(JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", kGroup }, { "homeId", kHome }, { "name", "Lights" },
                             { "iconUrl", url } })),
        kHome);
    cache->drain();
    auto group = entryAction("deviceGroupDpIssue", Value::dict({ { "1", Value::array({ "Switch", "On" }) } }));
    // The action keeps its entity id as text while the cache uses a number, so the id is written
    // out to make the two match.
    group->entityId = std::to_string(kGroup);
    auto cell = shownCell<Cell>(JVSceneEditActionEntry { group, "1" }, 72);
    // Taken out before the checks: the cell was filled while the group was present, so its picture
    // and alpha are settled, and the shared cache is left without this group whatever the checks
    // find.
    cache->removeGroupWithGroupId(kGroup);
    cache->drain();
    EXPECT_EQ(jv_imageURL(*cell->iconImageView()), url);
    EXPECT_FALSE(cell->iconImageView()->image()) << "no stand-in while it loads";
    // Multiplies the two alphas, so dimming would be noticed whether it was applied to the icon or
    // to the content around it.
    EXPECT_NEAR(cell->contentView()->alpha() * cell->iconImageView()->alpha(), 1.0, 1e-6);

    // The very same action appears again, but now the cache has no such group. The row has to
    // replace both the picture and the dimming left from its first showing.
    cell->item()->setRawModel(JVSceneEditActionEntry { group, "1" });
    cell->cellWillAppear();
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->iconImageView()->image(), UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_condition_device_icon"));
    EXPECT_NEAR(cell->iconImageView()->alpha(), 0.4, 1e-6) << "the group is gone";
}

// No action row greys on a press. Under a theme with its own row colour,
// the notice and call rows take it; the delay row is white through (its
// content too) and the run-scene and device rows are white cells.
TEST(JVSceneEditRowCells, EachActionRowKeepsItsOwnBackgroundAndNoPressHighlight)
{
    testsupport::ScopedAppResources resources;
    auto theme = JVSmartTheme::sharedInstance();
    // The theme is shared, so its colour is kept here and put back as soon as the cells are made.
    // The replacement is a colour unlike white, so a row that follows the theme can be told from
    // one that is simply white.
    const auto themed = theme->cellBgColor();
    theme->setCellBgColor(JV_HexColor(0x123456));
    struct Case {
        const char* name;
        std::shared_ptr<JVTableViewCell> cell;
        unsigned cellColour;
        bool whiteContent;
    };
    // The cells must be constructed while the changed theme is in force. The colour is put back
    // before jv_initViewIfNeeded() runs in the loop, yet the notice and call rows are still
    // expected in 0x123456, so they have to take it in their constructors.
    const Case cases[] = {
        { "notice", std::make_shared<JVSceneNotifyActionTableViewCell>(), 0x123456, false },
        { "call", std::make_shared<JVSceneCallActionTableViewCell>(), 0x123456, false },
        { "delay", std::make_shared<JVSceneDelayActionTableViewCell>(), 0xFFFFFF, true },
        { "run scene", std::make_shared<JVSceneSceneActionTableViewCell>(), 0xFFFFFF, false },
        { "device", std::make_shared<JVSceneActionDeviceTableViewCell>(), 0xFFFFFF, false },
    };
    theme->setCellBgColor(themed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.cell->jv_initViewIfNeeded();
        EXPECT_EQ(c.cell->selectionStyle(), UITableViewCellSelectionStyle::None);
        ASSERT_TRUE(c.cell->backgroundColor());
        EXPECT_TRUE(c.cell->backgroundColor()->isEqual(*JV_HexColor(c.cellColour)));
        // Fetched without an assertion, since having no content colour at all is a valid answer
        // for the four rows that leave the content clear.
        auto content = c.cell->contentView()->backgroundColor();
        if (c.whiteContent) {
            ASSERT_TRUE(content);
            EXPECT_TRUE(content->isEqual(*JV_HexColor(0xFFFFFF)));
        } else {
            EXPECT_FALSE(content && content->alpha() > 0) << "clear over the cell";
        }
    }
}

// While the actions are reordered the handle narrows the texts, so they
// need more lines than the row was measured for: the title gives way, the
// second line keeps every line it needs.
TEST(JVSceneEditRowCells, ANarrowedActionRowsTitleGivesWayToItsSecondLine)
{
    testsupport::ScopedAppResources resources;
    // Both the title and the second line are long in these two actions, so they compete for the
    // height once the width shrinks; with one of them short there would be nothing to squeeze.
    auto call = entryAction("smsSend", Value::dict({ { "package_has_expired", Value::array({ longWords() }) } }));
    call->entityName = "A notice named " + longWords();
    auto device = entryAction("dpIssue", Value::dict({ { "1", Value::array({ "Mode", longWords() }) } }));
    device->entityName = "A lamp named " + longWords();
    const double width = JVSceneEditSceneBaseTableViewCell::defaultTextWidth();
    // The two rows keep their second line in labels of different names, so the table holds
    // functions that fetch the right one. They capture the cells by reference, and these live
    // until the test ends.
    struct Case {
        const char* name;
        std::shared_ptr<JVSceneEditSceneBaseTableViewCell> cell;
        std::function<std::shared_ptr<UILabel>()> second;
        std::function<std::shared_ptr<UILabel>()> title;
    };
    // Measured without any editing room. The rows keep these heights while their texts are
    // narrowed afterwards, which is what creates the shortage.
    const double callHeight = JVSceneCallActionTableViewCell::calculateHeightWithActionModel(call.get(), width);
    const double deviceHeight = JVSceneActionDeviceTableViewCell::calculateHeightWithActionModel(device.get(), width, "1");
    auto callCell = shownCell<JVSceneCallActionTableViewCell>(JVSceneEditActionEntry { call, "" }, callHeight);
    auto deviceCell = shownCell<JVSceneActionDeviceTableViewCell>(JVSceneEditActionEntry { device, "1" }, deviceHeight);
    const Case cases[] = {
        { "call", callCell, [&] { return callCell->subTitleLabel(); }, [&] { return callCell->titleLabel(); } },
        { "device", deviceCell, [&] { return deviceCell->actionShowLabel(); }, [&] { return deviceCell->titleLabel(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes 80 off the texts: their right limit falls from 305 to 225, so the width goes from
        // 241 to 161 and both texts need more lines than the row has height for.
        c.cell->setEditingRoom(80);
        c.cell->layoutIfNeeded();
        auto second = c.second(), title = c.title();
        const CGRect shown = second->convertRect_toView(second->bounds(), c.cell->contentView().get());
        EXPECT_GE(shown.size.height + 1e-6, second->sizeThatFits({ shown.size.width, 1e6 }).height) << "no line of it lost";
        // The title must be clearly shorter than it would like to be at its width. This also
        // proves that the row really was too low, without which the check on the second line would
        // say little.
        EXPECT_LT(title->frame().size.height + 1e-6, title->sizeThatFits({ title->frame().size.width, 1e6 }).height)
            << "the title is the one squeezed";
    }
}

// A device the home has: its name (or, without one, the stored name) with
// its room; reachable, so no tag and no room for one; not dimmed.
TEST(JVSceneEditRowCells, AHomesDeviceRowShowsItsRoomAndATagOnlyWhileUnreachable)
{
    testsupport::ScopedAppResources resources;
    using Cell = JVSceneActionDeviceTableViewCell;
    constexpr std::int64_t kHome = 4712, kRoom = 5301;
    auto cache = JVHomeCacheService::sharedInstance();
    cache->updateRoomModel(JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", kRoom }, { "name", "Study" } })),
        kHome);
    // `title` is what the row should read, and an empty `tag` means that no tag is expected. The
    // same list fills the cache, drives the measuring and gives the expected results.
    struct Case {
        const char* devId;
        const char* name;
        bool online;
        std::int64_t capability;
        std::string title, tag;
    };
    // The nameless device takes the name stored in the action, "Lamp", and the room is still
    // added. The last two are both offline; the capability bit 1 << 11, which is 2048, is what
    // changes the tag's words for the node.
    const Case cases[] = {
        { "row-lamp", "Desk lamp", true, 1, "Desk lamp[Study]", "" },
        { "row-nameless", "", true, 1, "Lamp[Study]", "" },
        { "row-plug", "Plug", false, 1, "Plug[Study]", jv_localized("jv_smart_scene_device_offline") },
        // A node of the proprietary mesh is reached through its gateway.
        { "row-mesh", "Node", false, 1 << 11, "Node[Study]", jv_localized("jv_mesh_ble_not_cnnct_gw") },
    };
    for (const auto& c : cases)
        cache->addDeviceModel(JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", c.devId }, { "name", c.name },
                                  { "homeId", kHome }, { "roomId", kRoom }, { "isOnline", c.online },
                                  { "capability", c.capability } })),
            kHome);
    cache->drain();
    // Titles and cells are gathered while the devices are in the cache and checked after they have
    // been removed, so the title is stored as a string here instead of being asked for again
    // later.
    std::vector<std::pair<std::string, std::shared_ptr<Cell>>> shown;
    for (const auto& c : cases) {
        auto action = entryAction("dpIssue", Value::dict({ { "1", Value::array({ "Switch", "On" }) } }));
        action->entityId = c.devId;
        const double height = Cell::calculateHeightWithActionModel(action.get(), Cell::defaultTextWidth(), "1");
        // All texts are short, so a reachable device stays at 72 and only the tag's line can push
        // a row above it.
        EXPECT_EQ(height > 72, !c.tag.empty()) << c.devId << ": short texts, a line only for a tag";
        EXPECT_EQ(Cell::offlineTextWithActionModel(*action), c.tag) << c.devId;
        shown.emplace_back(Cell::getTitleStringFromActionModel(*action), shownCell<Cell>(JVSceneEditActionEntry { action, "1" }, height));
    }
    // Clears the shared cache before any of the final checks, so a failed one leaves neither
    // devices nor the room behind for other tests.
    for (const auto& c : cases)
        cache->removeDeviceWithDevId(c.devId);
    cache->removeRoom(kHome, kRoom);
    cache->drain();
    // `shown` was filled in the order of `cases`, so one index serves both.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(cases[i].devId);
        auto& [title, cell] = shown[i];
        EXPECT_EQ(title, cases[i].title);
        EXPECT_EQ(cell->titleLabel()->text(), cases[i].title);
        const bool tagged = !cases[i].tag.empty();
        EXPECT_EQ(cell->stateLabel()->superview() != nullptr, tagged);
        // Title and action line make two; the tag is the third. A reachable device has the tag
        // taken out of the column and not just hidden, as the superview check above also requires.
        EXPECT_EQ(cell->centerContainerView()->arrangedSubviews().size(), tagged ? 3u : 2u);
        if (tagged) {
            EXPECT_EQ(cell->stateLabel()->text(), cases[i].tag);
        }
        // An unreachable device is tagged but keeps its full strength; the dimming to 0.4 is for a
        // device or group that the home does not have.
        EXPECT_NEAR(cell->iconImageView()->alpha(), 1.0, 1e-6);
    }
}

// The swatch reads the action's colour text as red, green and blue (an
// eight-digit text's last pair unread); anything else is clear.
TEST(JVSceneEditRowCells, ADeviceRowsSwatchReadsItsColourAsRedGreenBlue)
{
    testsupport::ScopedAppResources resources;
    using Cell = JVSceneActionDeviceTableViewCell;
    struct Case {
        const char* text;
        double red, green, blue, alpha;
    };
    // A leading "#" or "0X" is skipped. In "FF000080" the first pair is red and the last is
    // dropped, giving opaque red; read with alpha first, the same digits would be a half-strength
    // blue. Text that is no colour gives all zeros.
    const Case cases[] = {
        { "FF0000", 1, 0, 0, 1 },
        { "#00FF00", 0, 1, 0, 1 },
        { "0X0000FF", 0, 0, 1, 1 },
        { "FF000080", 1, 0, 0, 1 },
        { "red", 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto action = entryAction("dpIssue", Value::dict({ { "1COLOR_KEY", Value::array({ "Colour", c.text }) } }));
        // A height given outright instead of measured: the smallest row of 72 plus the tag's 14 +
        // 8, as the device is not in the home.
        auto cell = shownCell<Cell>(JVSceneEditActionEntry { action, "1COLOR_KEY" }, 94);
        ASSERT_TRUE(cell->colorView()->superview()) << "the swatch takes its place, shown or not";
        auto colour = cell->colorView()->backgroundColor();
        ASSERT_TRUE(colour);
        EXPECT_NEAR(colour->red(), c.red, 1e-6);
        EXPECT_NEAR(colour->green(), c.green, 1e-6);
        EXPECT_NEAR(colour->blue(), c.blue, 1e-6);
        EXPECT_NEAR(colour->alpha(), c.alpha, 1e-6);
    }
}

// The cards' frame rows and the bands under them as cells of their own:
// the placeholder's picture by the screen's width, the items' classes and
// heights, the name row's height with its prompt, the warning's words.
TEST(JVSceneEditRowCells, TheFrameRowsAndBandsAreCellsOfTheirOwn)
{
    testsupport::ScopedAppResources resources;
    // One width for each of the three pictures. The width is handed in as an argument, so the
    // choice can be checked without changing the screen.
    struct Width {
        double screen;
        const char* picture;
    } widths[] = {
        { 320, "JVSmartSceneModule.bundle/scene/jv_scene_action_empty_small" },
        { 375, "JVSmartSceneModule.bundle/images/jv_scene_action_empty" },
        { 414, "JVSmartSceneModule.bundle/scene/jv_scene_action_empty_plus" },
    };
    for (const auto& w : widths) {
        SCOPED_TRACE(w.screen);
        EXPECT_EQ(JVSceneEmptyActionTableViewCell::backgroundImageName(w.screen), w.picture);
        EXPECT_TRUE(UIImage::imageNamed(w.picture)) << "a file of the app bundle";
    }
    auto empty = shownCell<JVSceneEmptyActionTableViewCell>(std::any(), 64);
    // shownCell() has already shown the row once without data. The text is read when the cell
    // appears, so after setting it cellWillAppear() has to run again.
    empty->item()->setCustomData(Value::dict({ { "empty_text", "Add an action" }, { "type", "auto_action" } }));
    empty->cellWillAppear();
    empty->layoutIfNeeded();
    EXPECT_EQ(empty->centerLabel()->text(), "Add an action");
    EXPECT_TRUE(empty->centerLabel()->adjustsFontSizeToFitWidth());
    EXPECT_EQ(empty->centerLabel()->minimumScaleFactor(), 0.5);
    // The background is inset by 16 at each side, so it is 343 - 32 = 311 wide, and it takes the
    // row's whole height.
    EXPECT_EQ(empty->background()->frame(), CGRect::make(16, 0, kCellWidth - 32, 64));

    EXPECT_EQ(JVSceneSwitchTableViewCellItem().cellClass(), JVSceneSwitchTableViewCell::kClassName);
    EXPECT_EQ(JVSceneSwitchTableViewCellItem().height(), 74);
    EXPECT_EQ(JVSceneValidTimeTableViewCellItem().cellClass(), JVSceneValidTimeTableViewCell::kClassName);
    EXPECT_EQ(JVSceneValidTimeTableViewCellItem().height(), 74);

    // No name: the prompt, measured as one line like a short name; a long
    // name wraps and grows the row.
    EXPECT_EQ(JVSceneNameTableViewCell::shownName(""), jv_localized("scene_please_enter_name"));
    // The upper limit of 87 leaves no room for a second line in the name, so the prompt must have
    // been measured as a single one.
    const double oneLine = JVSceneNameTableViewCell::heightForName("");
    EXPECT_GE(oneLine, 72);
    EXPECT_LT(oneLine, 72 + 15);
    EXPECT_EQ(JVSceneNameTableViewCell::heightForName("Evening"), oneLine);
    EXPECT_GT(JVSceneNameTableViewCell::heightForName(longWords()), oneLine + 30);

    auto period = shownCell<JVSceneValidTimeTableViewCell>(std::any(), 74);
    period->item()->setCustomData(Value::dict({ { "title", "Effective period" }, { "detail", longWords() } }));
    period->cellWillAppear();
    period->layoutIfNeeded();
    EXPECT_EQ(period->accessibilityIdentifier(), "auto_set_time_period");
    // Finds the width the title needs by itself, rounded up to a whole point, to show that the
    // long period beside it takes nothing from the title.
    UILabel whole;
    whole.setFont(period->titleLabel()->font());
    whole.setText("Effective period");
    EXPECT_GE(period->titleLabel()->frame().size.width, std::ceil(whole.sizeThatFits({ 1e6, 74 }).width)) << "the title keeps its text";
    // The period ends 4 before the indicator, whose left edge is at 313, so at 309. Being far too
    // long for the room, it must be cut on its own side and not push the title or the indicator.
    EXPECT_DOUBLE_EQ(period->detailLabel()->frame().maxX(), period->indicator()->frame().origin.x - 4) << "the period gives way";
    EXPECT_EQ(period->indicator()->frame(), CGRect::make(kCellWidth - 22 - 8, (74 - 13) / 2.0, 8, 13));

    auto warning = shownCell<JVSceneUnknownActionTableViewCell>(std::any(), 72);
    EXPECT_EQ(warning->text()->text(), jv_localized("scene_find_new_actionexecutor"));
    // The words lie inside the band, so they move with it. The band itself keeps 4 free above and
    // below: 72 - 8 = 64 high.
    EXPECT_EQ(warning->text()->superview(), warning->background());
    EXPECT_EQ(warning->background()->frame(), CGRect::make(16, 4, kCellWidth - 32, 64));
}
