/*
 * Implements the page protocols as plain stored values, so a caller can fill a model through its
 * concrete setters and the pages can read it through the protocol getters. Each model joins a
 * protocol with shared field classes, and virtual inheritance makes them meet in one common base,
 * where the stored getters satisfy the protocol's pure virtual ones. The setters don't check
 * ranges or notify anyone, so consistent values are up to the caller.
 */
#pragma once
// The plain page models callers fill before they open the value dialog.
// Every field starts empty, false or 0; only the three-slider model adds
// behaviour: its colour block reaches its sub-models.
//
//   auto m = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
//   m->setDialogMin(160); m->setDialogMax(300); m->setDialogStep(5); m->setScale(1);
//
// Thread-safety: main thread only.

#include "features/panel/actiondialog/JVSmartActionDialogModelProtocols.h"

// Declares a field with its getter and setter. The setter has no override keyword because only
// some protocols declare one; where they do, the matching signature overrides it anyway. Pass an
// initialiser for numbers and bools, which would otherwise start indeterminate; strings, vectors
// and shared pointers can leave it empty. The expansion ends in private access, so members written
// after it need their own public label.
#define JV_DIALOG_FIELD(Type, name, Name, init)                         \
public:                                                                 \
    Type name() const override { return m_##name; }                    \
    void set##Name(Type v) { m_##name = std::move(v); }                 \
private:                                                                \
    Type m_##name init;

// The base members every default model stores.
class JVSmartActionDialogDefaultFields : public virtual JVSmartActionDialogModelProtocol {
    // The sure-button flag and the three colours can also be set through the protocol; tag, title
    // and icon name can be set only on the concrete model.
    JV_DIALOG_FIELD(std::string, tag, Tag, )
    JV_DIALOG_FIELD(std::string, dialogTitle, DialogTitle, )
    JV_DIALOG_FIELD(std::string, dialogIconName, DialogIconName, )
    JV_DIALOG_FIELD(bool, needSureButton, NeedSureButton, { false })
    JV_DIALOG_FIELD(UIColorPtr, normalTitleColor, NormalTitleColor, )
    JV_DIALOG_FIELD(UIColorPtr, selectTitleColor, SelectTitleColor, )
    JV_DIALOG_FIELD(UIColorPtr, selectColor, SelectColor, )
};

class JVSmartActionDialogSwitchDefaultModel : public JVSmartActionDialogDefaultFields,
                                              public JVSmartActionDialogSwitchModelProtocol {
    JV_DIALOG_FIELD(bool, defaultOn, DefaultOn, { false })
    JV_DIALOG_FIELD(UIImagePtr, selectImage, SelectImage, )
    JV_DIALOG_FIELD(UIImagePtr, normalImage, NormalImage, )
    JV_DIALOG_FIELD(std::string, selectTitle, SelectTitle, )
    JV_DIALOG_FIELD(std::string, normalTitle, NormalTitle, )
};

class JVSmartActionDialogSingleSectionDefaultModel : public JVSmartActionDialogDefaultFields,
                                                     public JVSmartActionDialogSelectorModelProtocol {
    // The default of 0 marks the first option once there are options, so set -1 to open with none
    // selected.
    JV_DIALOG_FIELD(std::int64_t, originalSelectIndex, OriginalSelectIndex, { 0 })
    JV_DIALOG_FIELD(std::vector<std::string>, dialogOptions, DialogOptions, )
};

// The four optional slider members, provided.
class JVSmartActionDialogSliderFields : public virtual JVDeviceSliderFuctionModelProtocol {
public:
    // The optional is filled even when the image is null, so a page sees a provided null image and
    // not the std::nullopt that stands for a missing member. The same goes for the other getters
    // here.
    std::optional<UIImagePtr> leftImage() const override { return m_leftImage; }
    void setLeftImage(UIImagePtr v) { m_leftImage = std::move(v); }
    std::optional<UIImagePtr> rightImage() const override { return m_rightImage; }
    void setRightImage(UIImagePtr v) { m_rightImage = std::move(v); }
    std::optional<bool> hiddenTip() const override { return m_hiddenTip; }
    void setHiddenTip(bool v) { m_hiddenTip = v; }
    // May hold an empty function, so a caller has to test both the optional and the function
    // before calling it.
    std::optional<JVSmartActionDialogColorBlock> colorBlock() const override { return m_colorBlock; }
    bool setColorBlock(JVSmartActionDialogColorBlock b) override { m_colorBlock = std::move(b); return true; }

private:
    UIImagePtr m_leftImage, m_rightImage;
    bool m_hiddenTip { false };
    JVSmartActionDialogColorBlock m_colorBlock;
};

// The slider fields replace the protocol's std::nullopt answers because both share one virtual
// slider base.
class JVSmartActionDialogSliderNumberDefaultModel : public JVSmartActionDialogDefaultFields,
                                                    public JVSmartActionDialogSliderFields,
                                                    public JVSmartActionDialogNumberModelProtocol {
    // Limits, step and start value are raw units. With scale 1, a range of 160 to 300 and a step
    // of 5 reads as 16.0 to 30.0 in steps of 0.5. Left unset, minimum, maximum and step are all 0,
    // which gives no usable range.
    JV_DIALOG_FIELD(double, dialogMax, DialogMax, { 0 })
    JV_DIALOG_FIELD(double, dialogMin, DialogMin, { 0 })
    JV_DIALOG_FIELD(double, dialogStep, DialogStep, { 0 })
    JV_DIALOG_FIELD(double, dialogStartValue, DialogStartValue, { 0 })
    JV_DIALOG_FIELD(std::string, unit, Unit, )
    JV_DIALOG_FIELD(std::int64_t, scale, Scale, { 0 })
    JV_DIALOG_FIELD(std::uint64_t, modelType, ModelType, { 0 })
    JV_DIALOG_FIELD(bool, showMinAndMaxValue, ShowMinAndMaxValue, { false })
};

class JVSmartActionDialogSliderColoursModel : public JVSmartActionDialogDefaultFields,
                                              public JVSmartActionDialogSliderFields,
                                              public JVSmartActionDialogColoursModelProtocol {
    JV_DIALOG_FIELD(double, originalColorProgress, OriginalColorProgress, { 0 })
};

// Provides none of the optional slider members.
class JVSmartActionDialogTwoSliderDefaultModel : public JVSmartActionDialogDefaultFields,
                                                 public JVDDFSliderColoursSaturabilityModelProtocol {
    // Both stay null until set, and the model shares ownership of what it is given.
    JV_DIALOG_FIELD(std::shared_ptr<JVSmartActionDialogNumberModelProtocol>, saturabilityModel, SaturabilityModel, )
    JV_DIALOG_FIELD(std::shared_ptr<JVSmartActionDialogNumberModelProtocol>, intensityModel, IntensityModel, )
};

// Of the optional slider members, provides the colour block only.
class JVSmartActionDialogThreeSliderDefaultModel : public JVSmartActionDialogDefaultFields,
                                                   public JVSmartActionDialogSliderColoursSaturabilityIntensityModelProtocol {
    // A null sub-model is tolerated by the three-slider page: its slider gets a null model and the
    // cell's remembered value starts at 0.
    JV_DIALOG_FIELD(std::shared_ptr<JVSmartActionDialogColoursModelProtocol>, coloursModel, ColoursModel, )
    JV_DIALOG_FIELD(std::shared_ptr<JVSmartActionDialogNumberModelProtocol>, saturabilityModel, SaturabilityModel, )
    JV_DIALOG_FIELD(std::shared_ptr<JVSmartActionDialogNumberModelProtocol>, intensityModel, IntensityModel, )
public:
    // An extra name nothing in the dialog reads.
    std::string iconName() const { return m_iconName; }
    void setIconName(std::string v) { m_iconName = std::move(v); }
    std::optional<JVSmartActionDialogColorBlock> colorBlock() const override { return m_colorBlock; }
    // Also hands a non-empty block to the colour, intensity and saturation
    // sub-models, in that order; an empty one leaves theirs alone.
    bool setColorBlock(JVSmartActionDialogColorBlock b) override;

private:
    std::string m_iconName;
    // Kept here and not inherited from the slider fields class, which would also answer for the
    // images and the tip and so stop the pages from using their own defaults for them.
    JVSmartActionDialogColorBlock m_colorBlock;
};

class JVSmartActionDialogTimerDefaultModel : public JVSmartActionDialogDefaultFields,
                                             public JVSmartActionDialogTimerModelProtocol {
    JV_DIALOG_FIELD(double, dialogTimer, DialogTimer, { 0 })
    JV_DIALOG_FIELD(double, dialogDefaultTimer, DialogDefaultTimer, { 0 })
    JV_DIALOG_FIELD(bool, hasSetTimer, HasSetTimer, { false })
    JV_DIALOG_FIELD(std::uint64_t, timerSetType, TimerSetType, { 0 })
public:
    // Answers false, not std::nullopt, until set, so a page reads this as an explicit choice;
    // needTimerCycle does the same.
    std::optional<bool> needBottomButton() const override { return m_needBottomButton; }
    void setNeedBottomButton(bool v) { m_needBottomButton = v; }
    std::optional<bool> needTimerCycle() const override { return m_needTimerCycle; }
    void setNeedTimerCycle(bool v) { m_needTimerCycle = v; }

private:
    bool m_needBottomButton { false };
    bool m_needTimerCycle { false };
};

#undef JV_DIALOG_FIELD
