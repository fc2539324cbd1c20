// The value view of a device condition takes its slider's style from the
// device's schema extension: plain (the value shown over the slider with
// minus and plus beside it, the range's ends named at the track's), brightness (a small and a large sun) or colour
// temperature (a snowflake and a warm sun over the cold-to-warm band).

#include <gtest/gtest.h>

#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/scene/condition/JVConditionSelectDpValueView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"

namespace {

bool samePicture(const UIImagePtr& a, const UIImagePtr& b)
{
    if (!a || !b || a->size().width != b->size().width || a->size().height != b->size().height)
        return false;
    for (int y = 0; y < int(a->size().height); ++y)
        for (int x = 0; x < int(a->size().width); ++x)
            if (a->pixelAt(x, y) != b->pixelAt(x, y))
                return false;
    return true;
}

} // namespace

TEST(JVConditionSelectDpValueView, TheSchemaExtensionChoosesTheSlidersStyleAndItsEndPictures)
{
    testsupport::ScopedAppResources resources;
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(1);
    constexpr std::int64_t kHome = 4471;
    auto cache = JVHomeCacheService::sharedInstance();
    const std::string schema = Value::array({
        Value::dict({ { "id", 2 }, { "code", "bright_value" }, { "mode", "rw" },
            { "property", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 }, { "scale", 0 }, { "step", 1 } }) } }),
        Value::dict({ { "id", 3 }, { "code", "temp_value" }, { "mode", "rw" },
            { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 }, { "scale", 0 }, { "step", 1 } }) } }),
    }).toJSON();
    const std::string ext = Value::array({ Value::dict({ { "id", 2 }, { "inputStyle", "bright" } }),
                                               Value::dict({ { "id", 3 }, { "inputStyle", "temp" } }) })
                                .toJSON();
    cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "styled" }, { "schema", schema }, { "schemaExt", ext } })),
                                JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "plain" }, { "schema", schema } })) },
        kHome);
    const std::string images = "JVSmartSceneModule.bundle/images/";
    struct Case {
        const char* devId;
        std::int64_t dpId;
        JVConditionSelectDpValueView::Style style;
        const char* left;
        const char* right;
    } cases[] = {
        { "plain", 2, JVConditionSelectDpValueView::Style::Plain, "", "" },
        { "styled", 2, JVConditionSelectDpValueView::Style::Brightness, "jv_scene_component_bright_left", "jv_scene_component_bright_right" },
        { "styled", 3, JVConditionSelectDpValueView::Style::Temperature, "jv_scene_component_temp_left", "jv_scene_component_temp_right" },
    };
    auto points = JarvoSmartSchemaModel::arrayFromJSONText(schema);
    auto host = std::make_shared<UIView>();
    host->setFrame(CGRect::make(0, 0, 375, 600));
    host->setBackgroundColor(UIColor::whiteColor());
    std::vector<std::unique_ptr<JarvoSmartSceneDPModel>> models;
    double y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.devId) + " " + std::to_string(c.dpId));
        auto dp = std::make_unique<JarvoSmartSceneDPModel>(JarvoSmartSceneDPModel::fromJSON(Value::dict({ { "devId", c.devId } })));
        dp->dpId = c.dpId;
        for (const auto& p : points)
            if (p.dpId == std::to_string(c.dpId))
                dp->dpModel = p;
        auto view = std::make_shared<JVConditionSelectDpValueView>(*dp, nullptr);
        view->setup();
        EXPECT_EQ(view->viewType(), c.style);
        ASSERT_TRUE(view->slider());
        auto sub = view->slider()->subButton();
        auto add = view->slider()->addButton();
        if (*c.left) {
            ASSERT_TRUE(sub && add);
            EXPECT_TRUE(samePicture(sub->imageForState(UIControlStateNormal), UIImage::imageNamed(images + c.left)));
            EXPECT_TRUE(samePicture(add->imageForState(UIControlStateNormal), UIImage::imageNamed(images + c.right)));
            EXPECT_FALSE(view->leftButton() || view->rightButton()) << "no step buttons beside a styled slider";
            EXPECT_FALSE(view->slider()->minValueLabel()) << "a styled slider's ends are its pictures";
        } else {
            // The plain slider names the range's ends; its step buttons
            // stand beside the value, with touch areas 10 points wider.
            EXPECT_FALSE(sub || add);
            ASSERT_TRUE(view->slider()->minValueLabel() && view->slider()->maxValueLabel());
            EXPECT_EQ(view->slider()->minValueLabel()->text(), "10");
            EXPECT_EQ(view->slider()->maxValueLabel()->text(), "1000");
            ASSERT_TRUE(view->leftButton() && view->rightButton());
            EXPECT_EQ(view->leftButton()->accessibilityLabel(), "Decrease");
            EXPECT_LE(view->leftButton()->frame().maxX(), view->rightButton()->frame().origin.x);
            EXPECT_GE(view->leftButton()->frame().origin.x, 16);
            EXPECT_LE(view->rightButton()->frame().maxX(), 375 - 16);
            CGRect b = view->rightButton()->bounds();
            EXPECT_TRUE(view->rightButton()->pointInside({ b.maxX() + 9, b.origin.y - 9 }, nullptr));
            EXPECT_FALSE(view->rightButton()->pointInside({ b.maxX() + 11, b.origin.y }, nullptr));
        }
        // The value area above the slider's, in the plain style only.
        const bool plain = !*c.left;
        ASSERT_TRUE(view->sliderContainerView());
        EXPECT_EQ(view->slider()->superview().get(), view->sliderContainerView().get());
        EXPECT_EQ(view->slider()->frame(), CGRect::make(0, plain ? 0 : 50, 375, 100)) << "100 high, centred";
        EXPECT_EQ(view->sliderContainerView()->frame(), CGRect::make(0, plain ? 100 : 0, 375, plain ? 100 : 200));
        EXPECT_EQ(bool(view->valueDisplayView()), plain);
        if (plain) {
            EXPECT_EQ(view->valueDisplayView()->frame(), CGRect::make(0, 0, 375, 100));
            for (const std::shared_ptr<UIView>& part : { std::static_pointer_cast<UIView>(view->displayLabel()),
                     std::static_pointer_cast<UIView>(view->leftButton()), std::static_pointer_cast<UIView>(view->rightButton()) })
                EXPECT_EQ(part->superview().get(), view->valueDisplayView().get());
        }
        view->setFrame(CGRect::make(0, y, 375, 200));
        host->addSubview(view);
        y += 200;
        models.push_back(std::move(dp));
    }
    host->layoutIfNeeded();
    auto image = ViewRenderer::snapshot(*host, 1);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/features/scene/condition/reference", "value_view_styles"));
    host.reset();
    cache->reset();
    UIScreen::mainScreen()->reset();
}

namespace {

struct HeardValues : JVConditionSelectDpValueViewDelegate, JVConditionSelectDpValueHeaderViewDelegate {
    std::vector<double> values;
    std::vector<std::size_t> operators;
    void JVConditionSelectDpValueView_selectValue(JVConditionSelectDpValueView&, double raw) override { values.push_back(raw); }
    void JVConditionSelectDpValueHeaderView_didSelectIndex(JVConditionSelectDpValueHeaderView&, std::size_t index) override
    {
        operators.push_back(index);
    }
};

} // namespace

// The owner hears each value the user sets, in raw units, and the operator
// tapped; the start an input opens on is not a choice it is told of.
TEST(JVConditionSelectDpValueView, TheDelegatesHearRawValuesAndOperatorsButNotTheStart)
{
    testsupport::ScopedAppResources resources;
    auto clock = ManualClock::install();
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    auto points = JarvoSmartSchemaModel::arrayFromJSONText(Value::array({ Value::dict({ { "id", 4 }, { "code", "temp_set" }, { "mode", "rw" },
        { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 }, { "scale", 1 }, { "step", 1 }, { "unit", "°C" } }) } }) })
                                                               .toJSON());
    ASSERT_EQ(points.size(), 1u);
    auto dp = JarvoSmartSceneDPModel::fromJSON(Value::dict({}));
    dp.dpId = 4;
    dp.dpModel = points[0];
    auto heard = std::make_shared<HeardValues>();
    auto view = std::make_shared<JVConditionSelectDpValueView>(dp, nullptr);
    view->setDelegate(heard);
    view->setup();
    EXPECT_TRUE(heard->values.empty()) << "the start is no choice";
    EXPECT_EQ(dp.selectedRow, -1);
    EXPECT_EQ(view->valueDisplay(), "0.0°C");
    // The slider's value bubble comes up once the screen has settled.
    auto bubble = view->slider()->contentView();
    EXPECT_TRUE(bubble->isHidden());
    clock->advance(0.15);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(bubble->isHidden()) << "not before 0.2 s";
    clock->advance(0.2);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(bubble->isHidden());

    // 25.3 as a float lies just under 25.3; it still stands for 253.
    view->handleUserSelectValue(Value(25.3));
    view->rightButtonClick();
    view->leftButtonClick();
    view->leftButtonClick();
    EXPECT_EQ(heard->values, (std::vector<double> { 253, 254, 253, 252 }));
    EXPECT_EQ(view->valueDisplay(), "25.2°C");
    EXPECT_EQ(dp.selectedRow, 252);

    struct RowCase {
        double min, step;
        std::int64_t raw, row;
    } rows[] = { { 0, 5, 255, 51 }, { 10, 1, 10, 0 }, { 10, 1, 9, 0 }, { 0, 0, 37, 37 } };
    for (const auto& c : rows) {
        auto point = dp;
        point.dpModel.property.min = c.min;
        point.dpModel.property.step = c.step;
        EXPECT_EQ(JVConditionSelectDpValueView::getRowWithDpModel_userSelectValue(point, c.raw), c.row) << c.min << "/" << c.step << " " << c.raw;
    }

    auto strip = std::make_shared<JVConditionSelectDpValueHeaderView>(CGRect::make(16, 25, 343, 50),
        std::vector<std::string> { "<", "==", ">", "!=" }, 1);
    strip->setDelegate(heard);
    EXPECT_EQ(strip->getTitleArray(), (std::vector<std::string> { "below ",
                                          "equal to ", "above ", "!=" }));
    EXPECT_EQ(strip->selectedIndex(), 1u);
    auto segments = strip->segmentControl();
    EXPECT_EQ(segments->titles(), strip->getTitleArray()) << "the operators in the user's words, one segment each";
    EXPECT_EQ(segments->selectedIndex(), 1);
    segments->clickSelectItemAtIndex(2);
    strip->segmentedControl_didSelectAtIndex(*segments, 9);
    EXPECT_EQ(heard->operators, (std::vector<std::size_t> { 2 }));
    EXPECT_EQ(strip->selectedIndex(), 2u);
}
