#pragma once
// JVSceneSelectFeatureDialogService: opens the value dialog that fits a
// device function (features/panel/actiondialog), pre-filled from the
// action being edited, and writes the value the user saves into the
// function's own data points (or its colour), from which the function list
// builds the action: an option list for "bool" and "enum" points, a
// countdown for countdown points, a slider (plain or percent) for "value"
// points, and the colour and white-light sliders of light functions.
//
//   auto service = JVSceneSelectFeatureDialogService::sharedInstance();
//   service->selectFeature(function, editedAction, [](bool chosen) { ... });
//
// The report runs with true once a value was saved into the function and
// with false whenever the sheet closes (also after a save), so a caller
// may hear false more than once. Save on an option list keeps the option
// that was pre-selected when the user tapped none.
//
// Thread-safety: main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "features/panel/actiondialog/JVSmartActionDialog.h"
#include "features/scene/action/JVSceneFunctionModels.h"

class JVSceneSelectFeatureDialogService {
public:
    using Report = std::function<void(bool chosen)>;
    using DpPtr = JarvoSmartSceneFeatureModel::DpPtr;
    using ActionPtr = std::shared_ptr<JarvoSmartSceneActionModel>;

    static std::shared_ptr<JVSceneSelectFeatureDialogService> sharedInstance();

    // The sheet shown, or nullptr when no dialog fits the function.
    JVSmartActionDialogManager selectFeature(const std::shared_ptr<JarvoSmartSceneFeatureModel>& function,
        const ActionPtr& startAction, Report report);
    const std::shared_ptr<JarvoSmartSceneFeatureModel>& featureModel() const { return m_feature; }

    // The pre-selected option of an action's one stored value; -1 for none.
    static std::int64_t indexOfDpValueInActionModel(const ActionPtr& action, const JarvoSmartSceneActionDpModel& dp);
    static std::int64_t getCountDownTimerValueFromActionModel(const ActionPtr& action, const JarvoSmartSceneActionDpModel& dp);
    // The slider's start in raw units of getSchemaProperModelWithDpModel.
    static double selectedValueInActionModel(const ActionPtr& action, JarvoSmartSceneActionDpModel& dp);
    static JarvoSmartSchemaPropertyModel getSchemaProperModelWithDpModel(const JarvoSmartSceneActionDpModel& dp);
    // What Save writes for a slider that shows `shown` (display units).
    static void saveSliderValue(JarvoSmartSceneActionDpModel& dp, double shown);
    // The row of a slider's value (display units): the percent itself, less
    // one from 1..100, else its raw steps from the minimum; may be negative.
    static std::int64_t getRowWithDpModel(const JarvoSmartSceneActionDpModel& dp, double userSelectValue);

    // The hue, saturation and intensity (0 to 1) an action stores for the
    // function's colour point; (0, 0, 0) for a value of another format or length.
    static std::array<double, 3> getHSVArrayFromActionModel(const ActionPtr& action, const JarvoSmartSceneFeatureModel& function);
    // The white light's points of the function in progress, or nullptr.
    DpPtr getBrightnessDpModel() const { return m_feature ? m_feature->firstEditable(0) : nullptr; }
    DpPtr getTempDpModel() const { return m_feature ? m_feature->firstEditable(1) : nullptr; }

private:
    // A function of one point: the countdown, the option list or the slider.
    JVSmartActionDialogManager selectSingleDpWithDpModel(const DpPtr& dp, const ActionPtr& action, Report report);
    JVSmartActionDialogManager selectTableStyleWithDpModel(const DpPtr& dp, const ActionPtr& action, Report report);
    JVSmartActionDialogManager selectCountDownTimeStyleWithDpModel(const DpPtr& dp, const ActionPtr& action, Report report);
    JVSmartActionDialogManager selectSliderStyleWithDpModel(const DpPtr& dp, const ActionPtr& action, Report report);
    // A light function: the colour, or the white light with one slider or two.
    JVSmartActionDialogManager selectGroupDpWithFeatureModel(const std::shared_ptr<JarvoSmartSceneFeatureModel>& f,
        const ActionPtr& action, Report report);
    JVSmartActionDialogManager selectColorStyleWithFeatureModel(const std::shared_ptr<JarvoSmartSceneFeatureModel>& f,
        const ActionPtr& action, Report report);
    JVSmartActionDialogManager selectWhiteStyleWithFeatureModel(const std::shared_ptr<JarvoSmartSceneFeatureModel>& f,
        const ActionPtr& action, Report report);
    JVSmartActionDialogManager selectOneRouteWhiteStyleWithFeatureModel(const std::shared_ptr<JarvoSmartSceneFeatureModel>& f,
        const ActionPtr& action, Report report);
    JVSmartActionDialogManager selectTwoRouteWhiteStyleWithFeatureModel(const std::shared_ptr<JarvoSmartSceneFeatureModel>& f,
        const ActionPtr& action, Report report);

    std::shared_ptr<JarvoSmartSceneFeatureModel> m_feature;
};
