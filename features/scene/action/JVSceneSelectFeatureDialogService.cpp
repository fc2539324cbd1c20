/*
 * Opens the dialog that suits a scene feature and turns the user's choice into values on the
 * feature's data points. A feature is first remembered, then routed by its type, code and value
 * shape to a list, countdown, slider, colour or white-light sheet, prefilled from the action being
 * edited. Dialog callbacks outlive the method that made them, so they share their working values
 * through shared pointers. Most sheets write the choice at Save, while the white-light ones write
 * as a slider moves. The caller hears true after a save and false when the sheet closes.
 */
#include "features/scene/action/JVSceneSelectFeatureDialogService.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "features/panel/actiondialog/JVSmartActionDialogTimerContentView.h"
#include "features/scene/action/JVSceneColorHelper.h"
#include "platform/uikit/graphics/UIImage.h"

namespace {

using Dialog = JVSceneSelectFeatureDialogService;

UIImagePtr sceneImage(const char* name)
{
    return UIImage::imageNamed(std::string("JVSmartSceneModule.bundle/images/") + name);
}

// The sheet's Save and Cancel, and its closing, reported to the caller:
// Save reports what `save` says, then the closing reports false.
void wire(const JVSmartActionDialogManager& manager, std::function<bool()> save, Dialog::Report report)
{
    // No dialog was shown, so nothing will be reported.
    if (!manager)
        return;
    // Set before the buttons are looked for, so closing is reported even when the bottom view is
    // of another kind.
    manager->setDismissCallback([report] {
        if (report)
            report(false);
    });
    auto buttons = std::dynamic_pointer_cast<JVSmartActionDialogButtonsButtonView>(manager->bottomView());
    if (!buttons)
        return;
    buttons->setBottomEventBlock([save, report](const Value& event) {
        // Other buttons, Cancel among them, report nothing here; the caller learns of them through
        // the closing.
        if (event["ClickButton"].stringValue() != "Save" || !save)
            return;
        // A save that returns false means there was nothing to store, and no true report goes out.
        if (save() && report)
            report(true);
    });
}

std::optional<Value> onlyStoredValue(const Dialog::ActionPtr& action)
{
    // An action with several stored values is refused as well as an empty one, since it would be
    // unclear which value belongs to the single data point.
    if (!action || !action->executorProperty.isDictionary() || action->executorProperty.count() != 1)
        return std::nullopt;
    return action->executorProperty.dictionaryValue().begin()->second;
}

// Looks a number up by its key, so it also works for actions that hold several values. A missing
// or non-numeric entry gives nullopt, which callers can tell apart from a stored 0.
std::optional<std::int64_t> storedNumber(const Dialog::ActionPtr& action, const std::string& key)
{
    if (!action)
        return std::nullopt;
    const Value& v = action->executorProperty[key];
    if (!v.isNumber())
        return std::nullopt;
    return v.intValue();
}

double percentOf(double value, double min, double max)
{
    // In a range of 10 to 1000 the value 505 gives 50. A range of no width gives 0 instead of
    // dividing by zero.
    return max == min ? 0 : (value - min) / (max - min) * 100;
}

std::int64_t fromPercent(double p, double min, double max)
{
    // The fraction is cut off, not rounded: 33 percent of 10 to 1000 is 336.7 and becomes 336.
    return std::int64_t(min + (max - min) * p / 100);
}

// The white light's preview colour for a brightness (200 to 1000) and a
// temperature (0 to 1000).
UIColorPtr whitePreview(double bright, double temp)
{
    return JVSceneColorHelper::hsvColorWithBright(std::int64_t(bright), std::int64_t(temp));
}

} // namespace

std::shared_ptr<JVSceneSelectFeatureDialogService> JVSceneSelectFeatureDialogService::sharedInstance()
{
    // The pointer is allocated once and never freed, so the service stays usable while other
    // statics are destroyed at exit.
    static auto& service = *new auto(std::make_shared<JVSceneSelectFeatureDialogService>());
    return service;
}

// Returns null when no dialog fits, and in that case the report is not called.
JVSmartActionDialogManager JVSceneSelectFeatureDialogService::selectFeature(const std::shared_ptr<JarvoSmartSceneFeatureModel>& function,
    const ActionPtr& startAction, Report report)
{
    if (!function)
        return nullptr;
    // Stored before any check on the feature's type, so it is replaced even when no dialog opens.
    // There is one shared service, so a later call replaces an earlier feature.
    m_feature = function;
    // Type 1 features combine several data points and open only for colour selection. The rest
    // must have exactly one non-null data point.
    if (function->functionType == 1)
        return function->isColorSelectType() ? selectGroupDpWithFeatureModel(function, startAction, report) : nullptr;
    if (function->dataPoints.size() != 1 || !function->dataPoints[0])
        return nullptr;
    auto dp = function->dataPoints[0];
    // The data point is given its feature's device id before it is handed on.
    dp->devId = function->devId;
    return selectSingleDpWithDpModel(dp, startAction, report);
}

JVSmartActionDialogManager JVSceneSelectFeatureDialogService::selectSingleDpWithDpModel(const DpPtr& dp, const ActionPtr& action,
    Report report)
{
    auto type = dp->displayType();
    // Countdown is tested first, so such a data point gets the timer even if it also lists values.
    // Next a non-empty value list gives the selector, and what remains gets a slider.
    if (type == JarvoSmartSceneDPModel::Countdown || type == JarvoSmartSceneDPModel::Countdown1)
        return selectCountDownTimeStyleWithDpModel(dp, action, report);
    if (!dp->valueRangeJson.arrayValue().empty())
        return selectTableStyleWithDpModel(dp, action, report);
    return selectSliderStyleWithDpModel(dp, action, report);
}

JVSmartActionDialogManager JVSceneSelectFeatureDialogService::selectGroupDpWithFeatureModel(
    const std::shared_ptr<JarvoSmartSceneFeatureModel>& f, const ActionPtr& action, Report report)
{
    if (f->functionCode == "color_light")
        return selectColorStyleWithFeatureModel(f, action, report);
    if (f->functionCode == "white_light")
        return selectWhiteStyleWithFeatureModel(f, action, report);
    return nullptr;
}

// Gives hue, saturation and value as fractions of 1, read from the colour text stored under the
// first editable data point. Missing, non-text or differently shaped values give three zeros.
std::array<double, 3> JVSceneSelectFeatureDialogService::getHSVArrayFromActionModel(const ActionPtr& action,
    const JarvoSmartSceneFeatureModel& function)
{
    auto colour = function.firstEditable();
    if (!action || !colour)
        return { 0, 0, 0 };
    const Value& stored = action->executorProperty[colour->dpKey()];
    std::string text = stored.asString() ? *stored.asString() : "";
    // Three groups of four hex digits: hue out of 360, then saturation and value out of 1000. The
    // text 00B403E801F4 reads as 180, 1000 and 500, giving 0.5, 1 and 0.5.
    if (colour->valueType == "color2" && text.size() == 12)
        return { double(JVSceneActionBuilder::numberWithHexString(text.substr(0, 4))) / 360, double(JVSceneActionBuilder::numberWithHexString(text.substr(4, 4))) / 1000,
            double(JVSceneActionBuilder::numberWithHexString(text.substr(8, 4))) / 1000 };
    // Here hue is the four digits from position 6, followed by two each for saturation and value.
    // The first six digits are not used.
    if (colour->valueType == "color1" && text.size() == 14) {
        // The value byte is measured between lo and hi. With these defaults 8D is 141, and (141 -
        // 27) / 228 gives 0.5.
        double lo = 27, hi = 255;
        if (function.brightModel) {
            double min = function.brightModel->dpModel.property.min, max = function.brightModel->dpModel.property.max;
            // The low end sits one percent into the light's own brightness range: 25 to 255 gives
            // 27.3.
            lo = min + (max - min) / 100;
            hi = max;
        }
        double v = hi == lo ? 0 : (double(JVSceneActionBuilder::numberWithHexString(text.substr(12, 2))) - lo) / (hi - lo);
        return { double(JVSceneActionBuilder::numberWithHexString(text.substr(6, 4))) / 360, double(JVSceneActionBuilder::numberWithHexString(text.substr(10, 2))) / 255, v };
    }
    return { 0, 0, 0 };
}

// Finds the row whose value the action already stores, or -1 if there is none. It relies on the
// action holding exactly one value.
std::int64_t JVSceneSelectFeatureDialogService::indexOfDpValueInActionModel(const ActionPtr& action, const JarvoSmartSceneActionDpModel& dp)
{
    auto stored = onlyStoredValue(action);
    if (!stored)
        return -1;
    const auto& rows = dp.valueRangeJson.arrayValue();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Value& v = rows[i][0];
        // Numbers are also compared as doubles, so a stored 1 matches a listed 1.0.
        bool same = v == *stored || (v.isNumber() && stored->isNumber() && v.doubleValue() == stored->doubleValue());
        if (same)
            return std::int64_t(i);
    }
    return -1;
}

std::int64_t JVSceneSelectFeatureDialogService::getCountDownTimerValueFromActionModel(const ActionPtr& action,
    const JarvoSmartSceneActionDpModel& dp)
{
    // An action without a stored number starts the timer at 0.
    return storedNumber(action, dp.dpKey()).value_or(0);
}

// The range the slider shows, which for percent types is not the data point's raw range. Percent
// runs from 0 to 100 and Percent1 from 1 to 100; other types use their own property unchanged.
JarvoSmartSchemaPropertyModel JVSceneSelectFeatureDialogService::getSchemaProperModelWithDpModel(const JarvoSmartSceneActionDpModel& dp)
{
    auto type = dp.displayType();
    if (type != JarvoSmartSceneDPModel::Percent && type != JarvoSmartSceneDPModel::Percent1)
        return dp.dpModel.property;
    JarvoSmartSchemaPropertyModel range;
    range.type = "value";
    range.min = type == JarvoSmartSceneDPModel::Percent ? 0 : 1;
    range.max = 100;
    range.step = 1;
    range.unit = "%";
    range.scale = 0;
    return range;
}

double JVSceneSelectFeatureDialogService::selectedValueInActionModel(const ActionPtr& action, JarvoSmartSceneActionDpModel& dp)
{
    auto type = dp.displayType();
    bool none = !action || !action->executorProperty.isDictionary() || action->executorProperty.count() == 0;
    // With nothing stored the slider starts at the low end of the range it shows.
    if (none)
        return type == JarvoSmartSceneDPModel::Percent ? 0 : type == JarvoSmartSceneDPModel::Percent1 ? 1 : dp.dpModel.property.min;
    auto stored = onlyStoredValue(action);
    if (!stored || !stored->isNumber())
        return dp.dpModel.property.min;
    if (dp.isPercentDisplayDP()) {
        // valueToPercent takes no argument and works from the data point, so the stored value has
        // to be put there first. This changes dp when the dialog opens.
        dp.schemaSelectedValue = stored->intValue();
        return double(dp.valueToPercent());
    }
    // This is the raw number, before the scale is applied; the slider method divides it for its
    // held value.
    return stored->doubleValue();
}

void JVSceneSelectFeatureDialogService::saveSliderValue(JarvoSmartSceneActionDpModel& dp, double shown)
{
    // A nudge so that the truncations below land on the number the slider showed.
    double x = shown > 0 ? shown + 0.0001 : shown - 0.0001;
    // The shown number becomes a row first, and the floor of 0 catches values below the minimum.
    // With minimum 0, step 5 and scale 1, a shown 2.5 becomes 25 raw and row 5.
    dp.selectedRow = std::max<std::int64_t>(0, getRowWithDpModel(dp, x));
    if (dp.isPercentDisplayDP()) {
        // percentToValue reads the data point, so selectedRow must be set before this call.
        dp.schemaSelectedValue = dp.percentToValue();
        return;
    }
    const auto& p = dp.dpModel.property;
    double step = p.step > 0 ? p.step : 1;
    // Rebuilding the value from the row keeps it on a step: minimum 10, step 5 and row 3 give 25.
    dp.schemaSelectedValue = std::int64_t(p.min + step * double(dp.selectedRow));
}

std::int64_t JVSceneSelectFeatureDialogService::getRowWithDpModel(const JarvoSmartSceneActionDpModel& dp, double userSelectValue)
{
    // Percent1 begins at 1, so 1 percent is row 0 there, while for the other percent type the row
    // equals the percent.
    if (dp.isPercentDisplayDP())
        return std::int64_t(userSelectValue) - (dp.displayType() == JarvoSmartSceneDPModel::Percent1 ? 1 : 0);
    const auto& p = dp.dpModel.property;
    // Turns the shown number back into a raw one: 21.5 with scale 1 is 215. The clamp limits the
    // power of ten to between 1 and a billion.
    std::int64_t n = std::int64_t(userSelectValue * std::pow(10.0, double(std::clamp<std::int64_t>(p.scale, 0, 9))));
    // A range without a step has every raw value as its row.
    double step = p.step > 0 ? p.step : 1;
    // With minimum 160 and step 5 the raw 215 is row 11. A value between two steps falls to the
    // lower row.
    return std::int64_t((double(n) - p.min) / step);
}

JVSmartActionDialogManager JVSceneSelectFeatureDialogService::selectTableStyleWithDpModel(const DpPtr& dp, const ActionPtr& action, Report report)
{
    auto model = std::make_shared<JVSmartActionDialogSingleSectionDefaultModel>();
    model->setDialogTitle(dp->dpName);
    model->setNeedSureButton(true);
    std::vector<std::string> options;
    // Each entry holds the value first and its label second. Labels are added in list order, so a
    // dialog index is also a row in valueRangeJson.
    for (const auto& row : dp->valueRangeJson.arrayValue())
        options.push_back(row[1].stringValue());
    model->setDialogOptions(options);
    std::int64_t preselected = indexOfDpValueInActionModel(action, *dp);
    model->setOriginalSelectIndex(preselected);
    // Save without a tap keeps what the dialog showed as chosen.
    auto chosen = std::make_shared<std::int64_t>(preselected);
    auto manager = JVSmartActionDialog::showSelectorDialogWithModel(model, [chosen](std::int64_t index) { *chosen = index; });
    wire(manager, [dp, chosen] {
        // Still -1 when nothing was stored and nothing tapped, so Save reports nothing.
        if (*chosen < 0)
            return false;
        dp->selectedRow = *chosen;
        return true;
    }, report);
    return manager;
}

JVSmartActionDialogManager JVSceneSelectFeatureDialogService::selectCountDownTimeStyleWithDpModel(const DpPtr& dp, const ActionPtr& action, Report report)
{
    auto model = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    model->setNeedSureButton(true);
    model->setNeedBottomButton(false);
    model->setTimerSetType(dp->displayType() == JarvoSmartSceneDPModel::Countdown ? 1 : 0);
    model->setDialogTitle(dp->dpName);
    model->setDialogTimer(dp->dpModel.property.max);
    model->setDialogDefaultTimer(double(getCountDownTimerValueFromActionModel(action, *dp)));
    // Changes are ignored here because Save reads the time from the model, which the save function
    // keeps alive.
    auto manager = JVSmartActionDialog::showTimerFunctionDialogWithModel(model, [](double) { });
    wire(manager, [dp, model] {
        double seconds = model->dialogDefaultTimer();
        if (seconds < 0)
            return false;
        // The seconds are stored in two places, on the data point and on its property, and must
        // stay equal.
        dp->schemaSelectedValue = std::int64_t(seconds);
        dp->dpModel.property.selectedValue = dp->schemaSelectedValue;
        // A negative row is raised to 0, while one that is already set is kept.
        if (dp->selectedRow < 0)
            dp->selectedRow = 0;
        return true;
    }, report);
    return manager;
}

JVSmartActionDialogManager JVSceneSelectFeatureDialogService::selectSliderStyleWithDpModel(const DpPtr& dp, const ActionPtr& action, Report report)
{
    auto range = getSchemaProperModelWithDpModel(*dp);
    auto model = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    model->setDialogTitle(dp->dpName);
    model->setNeedSureButton(true);
    model->setDialogMin(range.min);
    model->setDialogMax(range.max);
    // A missing step becomes 1, matching the fallback in saveSliderValue and getRowWithDpModel.
    model->setDialogStep(range.step > 0 ? range.step : 1);
    model->setScale(range.scale);
    model->setUnit(range.unit);
    double start = selectedValueInActionModel(action, *dp);
    model->setDialogStartValue(start);
    // Held in shown units, as saveSliderValue expects: a raw 215 with scale 1 is held as 21.5.
    // Starting it here lets Save work without the slider being moved.
    auto held = std::make_shared<double>(start / std::pow(10.0, double(std::clamp<std::int64_t>(range.scale, 0, 9))));
    auto manager = JVSmartActionDialog::showSliderNumberDialogWithModel(model, [held](const Value& event) {
        // The event's value may be text or a number, so both forms are read.
        const Value& v = event["value"];
        *held = v.asString() ? std::atof(v.asString()->c_str()) : v.doubleValue();
    });
    wire(manager, [dp, held] {
        saveSliderValue(*dp, *held);
        return true;
    }, report);
    return manager;
}

JVSmartActionDialogManager JVSceneSelectFeatureDialogService::selectColorStyleWithFeatureModel(const std::shared_ptr<JarvoSmartSceneFeatureModel>& f,
    const ActionPtr& action, Report report)
{
    // A new action starts at hue 0 with full saturation and value, which is pure red.
    auto hsv = std::make_shared<std::array<double, 3>>(std::array<double, 3> { 0, 1, 1 });
    // The stored colour is decoded only if the action carries an rgba entry; otherwise the
    // starting red stays.
    if (action && action->extraProperty.contains("rgba"))
        *hsv = getHSVArrayFromActionModel(action, *f);
    auto colours = std::make_shared<JVSmartActionDialogSliderColoursModel>();
    colours->setLeftImage(sceneImage("jv_scene_component_color_left"));
    colours->setRightImage(sceneImage("jv_scene_component_color_left"));
    // The array holds fractions of 1 and the sliders work in percent, so a hue of 0.5 starts at
    // 50.
    colours->setOriginalColorProgress((*hsv)[0] * 100);
    auto saturation = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    saturation->setDialogMin(0), saturation->setDialogMax(100), saturation->setDialogStep(1), saturation->setModelType(2);
    saturation->setLeftImage(sceneImage("jv_scene_component_saturability_left"));
    saturation->setRightImage(sceneImage("jv_scene_component_saturability_right"));
    saturation->setDialogStartValue((*hsv)[1] * 100);
    auto intensity = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    intensity->setDialogMin(0), intensity->setDialogMax(100), intensity->setDialogStep(1), intensity->setModelType(1);
    intensity->setLeftImage(sceneImage("jv_scene_component_bright_left"));
    intensity->setRightImage(sceneImage("jv_scene_component_bright_right"));
    intensity->setDialogStartValue((*hsv)[2] * 100);
    auto model = std::make_shared<JVSmartActionDialogThreeSliderDefaultModel>();
    model->setDialogTitle(f->functionName);
    model->setNeedSureButton(true);
    model->setColoursModel(colours);
    model->setSaturabilityModel(saturation);
    model->setIntensityModel(intensity);
    model->setColorBlock([hsv] {
        // The preview's brightness is lifted into 0.2 to 1, so it is not black at the low end: a
        // value of 0.5 is drawn at 0.6. The saved colour keeps the unlifted value.
        auto rgb = JVSceneActionBuilder::rgbOfHSV((*hsv)[0], (*hsv)[1], 0.2 + 0.8 * (*hsv)[2]);
        return UIColor::colorWithRed(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, 1);
    });
    // Makes the change handler for one slot of the shared array: 0 hue, 1 saturation, 2 value. A
    // slider at 50 stores 0.5.
    auto at = [hsv](std::size_t i) { return [hsv, i](const Value& e) { (*hsv)[i] = e["value"].doubleValue() / 100; }; };
    auto manager = JVSmartActionDialog::showColoursSaturabilityIntensitySliderDialogWithModel(model, at(0), at(1), at(2));
    wire(manager, [f, hsv] {
        // The feature is given the colour here and not while sliding, so cancelling leaves its
        // colour as it was.
        f->setH_s_v((*hsv)[0], (*hsv)[1], (*hsv)[2]);
        return true;
    }, report);
    return manager;
}

JVSmartActionDialogManager JVSceneSelectFeatureDialogService::selectWhiteStyleWithFeatureModel(
    const std::shared_ptr<JarvoSmartSceneFeatureModel>& f, const ActionPtr& action, Report report)
{
    // Brightness is required for either white dialog. A temperature point decides whether a second
    // slider is added.
    if (!getBrightnessDpModel())
        return nullptr;
    return getTempDpModel() ? selectTwoRouteWhiteStyleWithFeatureModel(f, action, report)
                            : selectOneRouteWhiteStyleWithFeatureModel(f, action, report);
}

namespace {

// On the preview's 0 to 1000 temperature scale. It affects the preview colour and is not written
// to a data point.
constexpr double kOneRouteTemperature = 308;

// The white light's brightness slider, started from the edited action, and
// the preview's brightness and temperature (0 to 1000) it shares with the
// temperature slider.
struct WhiteBrightness {
    std::shared_ptr<JVSmartActionDialogSliderNumberDefaultModel> model;
    // Writes the new brightness to the data point at once and updates the preview.
    std::function<void(const Value&)> onChange;
    // Brightness is at index 0 and temperature at index 1. It is shared so that a move of either
    // slider is seen by the colour function.
    std::shared_ptr<std::array<double, 2>> preview;
    std::function<UIColorPtr()> colour;
};

WhiteBrightness whiteBrightness(const JarvoSmartSceneFeatureModel::DpPtr& bright, const JVSceneSelectFeatureDialogService::ActionPtr& action)
{
    const auto& bp = bright->dpModel.property;
    // Given a value before any slider moves, so Save has one to use. Without a stored number this
    // is the maximum, matching the start of 100 percent below.
    bright->schemaSelectedValue = storedNumber(action, bright->dpKey()).value_or(std::int64_t(bp.max));
    double brightStart = action && storedNumber(action, bright->dpKey()) ? percentOf(double(bright->schemaSelectedValue), bp.min, bp.max) : 100;
    WhiteBrightness w;
    // A start of 50 percent is 500 here. The temperature is a placeholder that both callers
    // overwrite before showing the dialog.
    w.preview = std::make_shared<std::array<double, 2>>(std::array<double, 2> { brightStart * 10, 0 });
    w.model = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    w.model->setDialogMin(0), w.model->setDialogMax(100), w.model->setDialogStep(1), w.model->setModelType(1);
    w.model->setLeftImage(sceneImage("jv_scene_component_bright_left"));
    w.model->setRightImage(sceneImage("jv_scene_component_bright_right"));
    w.model->setDialogStartValue(brightStart);
    w.onChange = [bright, preview = w.preview](const Value& e) {
        double p = e["value"].doubleValue();
        const auto& range = bright->dpModel.property;
        bright->schemaSelectedValue = fromPercent(p, range.min, range.max);
        (*preview)[0] = p * 10;
    };
    // Maps brightness from 0 to 1000 onto the 200 to 1000 that whitePreview takes: 500 becomes
    // 600.
    w.colour = [preview = w.preview] { return whitePreview((*preview)[0] / 1000 * 800 + 200, (*preview)[1]); };
    return w;
}

} // namespace

JVSmartActionDialogManager JVSceneSelectFeatureDialogService::selectOneRouteWhiteStyleWithFeatureModel(
    const std::shared_ptr<JarvoSmartSceneFeatureModel>& f, const ActionPtr& action, Report report)
{
    auto bright = getBrightnessDpModel();
    if (!bright)
        return nullptr;
    auto w = whiteBrightness(bright, action);
    // A light without a temperature point previews one fixed white.
    (*w.preview)[1] = kOneRouteTemperature;
    w.model->setDialogTitle(f->functionName);
    w.model->setNeedSureButton(true);
    w.model->setColorBlock(w.colour);
    auto manager = JVSmartActionDialog::showSliderNumberDialogWithModel(w.model, w.onChange);
    // The slider's handler has already written the brightness, so Save has nothing left to store
    // and simply succeeds.
    wire(manager, [] { return true; }, report);
    return manager;
}

JVSmartActionDialogManager JVSceneSelectFeatureDialogService::selectTwoRouteWhiteStyleWithFeatureModel(
    const std::shared_ptr<JarvoSmartSceneFeatureModel>& f, const ActionPtr& action, Report report)
{
    auto bright = getBrightnessDpModel();
    auto temp = getTempDpModel();
    if (!bright || !temp)
        return nullptr;
    auto w = whiteBrightness(bright, action);
    const auto& tp = temp->dpModel.property;
    double tempStart = 0;
    if (auto stored = storedNumber(action, temp->dpKey())) {
        temp->schemaSelectedValue = *stored;
        // The temperature slider runs backwards, with the maximum at 0 percent. In a range of 0 to
        // 1000 a stored 250 starts at 75, and the preview's temperature is then 1000 - 750 = 250.
        tempStart = tp.max == tp.min ? 0 : (tp.max - double(*stored)) / (tp.max - tp.min) * 100;
    }
    (*w.preview)[1] = 1000 - tempStart * 10;
    auto tempModel = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    tempModel->setDialogMin(0), tempModel->setDialogMax(100), tempModel->setDialogStep(1), tempModel->setModelType(3);
    tempModel->setLeftImage(sceneImage("jv_scene_component_temp_left"));
    tempModel->setRightImage(sceneImage("jv_scene_component_temp_right"));
    tempModel->setDialogStartValue(tempStart);
    tempModel->setColorBlock(w.colour);
    // Both sliders get the same colour function, so each preview reflects brightness and
    // temperature together.
    w.model->setColorBlock(w.colour);
    auto model = std::make_shared<JVSmartActionDialogTwoSliderDefaultModel>();
    model->setDialogTitle(f->functionName);
    model->setNeedSureButton(true);
    // The temperature slider takes the two-slider model's saturability place, which is why its
    // handler comes first in the call that shows the dialog.
    model->setSaturabilityModel(tempModel);
    model->setIntensityModel(w.model);
    auto onTemp = [temp, preview = w.preview](const Value& e) {
        double p = e["value"].doubleValue();
        const auto& range = temp->dpModel.property;
        // The inverse of the starting position: 75 percent of 0 to 1000 gives 250 again.
        temp->schemaSelectedValue = std::int64_t(range.max - (range.max - range.min) * p / 100);
        (*preview)[1] = 1000 - p * 10;
    };
    auto manager = JVSmartActionDialog::showSaturabilityIntensitySliderDialogWithModel(model, onTemp, w.onChange);
    // Both handlers write to their data points as the sliders move, so Save only confirms.
    wire(manager, [] { return true; }, report);
    return manager;
}
