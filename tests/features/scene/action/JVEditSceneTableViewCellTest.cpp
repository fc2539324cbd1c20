// The function list's row: a name and value that fit side by side stay
// on one 60-point line, a wider pair puts the value (or the swatch) under
// the name and grows the row; a colour function's swatch is the chosen
// colour; a point the rule already sets fades and takes no tap.

#include <gtest/gtest.h>

#include <string>

#include "features/scene/action/JVEditSceneTableViewCell.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

namespace {

// Joins the copies with single spaces, so repeated("Hall", 3) is "Hall Hall Hall" with no space at
// either end, and a count of zero gives an empty string. The spaces give the label places to wrap,
// which the name of several lines needs.
std::string repeated(const std::string& word, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += (i ? " " : "") + word;
    return out;
}

} // namespace

TEST(EditSceneRow, ANameAndValueTooWideForOneLinePutTheValueUnderTheName)
{
    struct Case {
        const char* name;
        Value data;
        int layout;
        bool taller;
    } cases[] = {
        { "short name and value", Value::dict({ { "name", "Brightness" }, { "mutilCtlName", "Lights" } }), 0, false },
        { "name and value wider than the row", Value::dict({ { "name", repeated("Brightness", 3) }, { "mutilCtlName", repeated("Hall", 6) } }), 1,
            false },
        { "a swatch beside a short name", Value::dict({ { "name", "Colour" }, { "showColorFlag", true } }), 0, false },
        // Nothing beside it: one line of layout, the row as tall as the name.
        { "a name of several lines alone", Value::dict({ { "name", repeated("Brightness", 12) } }), 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JVEditSceneTableViewCell::getLayout(c.data, nullptr), c.layout);
        // The height is worked out from the data alone, before a cell exists. The cell below is
        // then given exactly this height and the screen's width, so the frames checked further
        // down show whether the static measure and the real layout agree.
        const double height = JVEditSceneTableViewCell::getHeightWithCustomData(c.data, nullptr);
        if (c.taller)
            EXPECT_GT(height, 60);
        else
            EXPECT_DOUBLE_EQ(height, 60);

        auto cell = std::make_shared<JVEditSceneTableViewCell>();
        cell->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), height));
        cell->jv_initViewIfNeeded();
        auto item = std::make_shared<JVTableViewCellItem>();
        item->setCustomData(c.data);
        cell->setItem(item);
        // Order matters here: the views must exist before the item fills them, and the frames read
        // below mean nothing until the layout pass has run with the texts in place.
        cell->cellWillAppear();
        cell->layoutIfNeeded();
        EXPECT_EQ(jv_enclosingAccessibilityElement(*cell->titleLable()), cell.get()) << "the row reads as one item";
        // rfind with start 0 can match at the very beginning and nowhere else, so this is a prefix
        // test: the read label may go on with the value, but has to open with the name.
        EXPECT_EQ(jv_accessibilityReadLabel(*cell).rfind(cell->titleLable()->text(), 0), 0u) << "its name first";
        const CGRect title = cell->titleLable()->frame();
        const CGRect arrow = cell->arrowImageView()->frame();
        EXPECT_NEAR(title.origin.x, 16, 0.5);
        EXPECT_LE(title.maxX(), arrow.origin.x - 8 + 0.5) << "the name stops short of the arrow";
        const bool swatch = c.data["showColorFlag"].boolValue();
        const CGRect value = swatch ? cell->colorView()->frame() : cell->rightLabel()->frame();
        EXPECT_EQ(cell->colorView()->isHidden(), !swatch);
        // Layout 1 stacks the pair: the name starts 8 points down, the value 3 points under its
        // lower edge, both from x 16. In layout 0 the value is checked against the name and the
        // arrow, and a name alone skips both branches because its empty right label has no
        // position worth testing.
        if (c.layout == 1) {
            EXPECT_NEAR(title.origin.y, 8, 0.5);
            EXPECT_NEAR(value.origin.y, title.maxY() + 3, 0.5) << "the value under the name";
            EXPECT_NEAR(value.origin.x, 16, 0.5);
        } else if (swatch || !cell->rightLabel()->text().empty()) {
            EXPECT_GE(value.origin.x, title.maxX()) << "the value beside the name";
            EXPECT_NEAR(value.maxX(), arrow.origin.x - 8, 0.5);
        }
    }
}

TEST(EditSceneRow, ASelectedRowFadesHidesItsArrowAndTakesNoTap)
{
    // Both states run through the same expectations, so a row that was faded or dead whatever its
    // data said would fail on the first pass.
    for (bool selected : { false, true }) {
        SCOPED_TRACE(selected);
        auto cell = std::make_shared<JVEditSceneTableViewCell>();
        cell->setFrame(CGRect::make(0, 0, 375, 60));
        cell->jv_initViewIfNeeded();
        auto item = std::make_shared<JVTableViewCellItem>();
        item->setCustomData(Value::dict({ { "name", "Switch" }, { "isSelected", selected } }));
        cell->setItem(item);
        cell->cellWillAppear();
        EXPECT_EQ(cell->arrowImageView()->isHidden(), selected);
        EXPECT_NEAR(cell->titleLable()->alpha(), selected ? 0.2 : 1.0, 1e-6);
        EXPECT_EQ(cell->isUserInteractionEnabled(), !selected);
    }
}

TEST(EditSceneRow, AColourFunctionsSwatchIsItsChosenColour)
{
    auto colour = std::make_shared<JarvoSmartSceneFeatureModel>();
    colour->functionType = 1;
    colour->functionCode = "color_light";
    auto dp = std::make_shared<JarvoSmartSceneActionDpModel>();
    dp->dpId = 5;
    dp->valueType = "color2";
    colour->dataPoints = { dp };
    // Hue 0 with full saturation and full value is pure red, hence 1, 0, 0 below. The assertion on
    // the pointer stops the test before a missing colour is dereferenced.
    colour->setH_s_v(0, 1, 1);
    auto red = JVEditSceneTableViewCell::getColor(colour);
    ASSERT_TRUE(red);
    EXPECT_NEAR(red->red(), 1, 0.01);
    EXPECT_NEAR(red->green(), 0, 0.01);
    EXPECT_NEAR(red->blue(), 0, 0.01);

    auto plain = std::make_shared<JarvoSmartSceneFeatureModel>();
    plain->functionType = 0;
    plain->dataPoints = { std::make_shared<JarvoSmartSceneActionDpModel>() };
    EXPECT_FALSE(JVEditSceneTableViewCell::getColor(plain)) << "no colour point, no swatch";
    EXPECT_FALSE(JVEditSceneTableViewCell::getColor(nullptr));
}
