#pragma once
// What each page of the data-point value dialog reads of its model. A
// model may adopt several kinds; the dialog picks the page by the first
// kind it adopts, in the order of JVSmartActionDialogPageKind.h, never by
// which members happen to be filled.
//
// The optional slider members answer std::nullopt when the model does not
// provide them, so the pages fall back to their own defaults.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

using JVSmartActionDialogColorBlock = std::function<UIColorPtr()>;

class JVSmartActionDialogModelProtocol {
public:
    virtual ~JVSmartActionDialogModelProtocol() = default;
    virtual std::string tag() const = 0;
    virtual std::string dialogTitle() const = 0;
    virtual std::string dialogIconName() const = 0;
    virtual bool needSureButton() const = 0;
    virtual void setNeedSureButton(bool v) = 0;
    virtual UIColorPtr normalTitleColor() const = 0;
    virtual void setNormalTitleColor(UIColorPtr c) = 0;
    virtual UIColorPtr selectTitleColor() const = 0;
    virtual void setSelectTitleColor(UIColorPtr c) = 0;
    virtual UIColorPtr selectColor() const = 0;
    virtual void setSelectColor(UIColorPtr c) = 0;
};

class JVSmartActionDialogSwitchModelProtocol : public virtual JVSmartActionDialogModelProtocol {
public:
    virtual bool defaultOn() const = 0;
    virtual UIImagePtr selectImage() const = 0;
    virtual UIImagePtr normalImage() const = 0;
    virtual std::string selectTitle() const = 0;
    virtual std::string normalTitle() const = 0;
};

class JVSmartActionDialogSelectorModelProtocol : public virtual JVSmartActionDialogModelProtocol {
public:
    // -1 or an index past the options marks none.
    virtual std::int64_t originalSelectIndex() const = 0;
    virtual std::vector<std::string> dialogOptions() const = 0;
};

class JVSmartActionDialogTimerModelProtocol : public virtual JVSmartActionDialogModelProtocol {
public:
    virtual bool hasSetTimer() const = 0;
    virtual void setHasSetTimer(bool v) = 0;
    virtual std::uint64_t timerSetType() const = 0;
    virtual void setTimerSetType(std::uint64_t v) = 0;
    virtual double dialogTimer() const = 0;
    virtual void setDialogTimer(double v) = 0;
    virtual double dialogDefaultTimer() const = 0;
    virtual void setDialogDefaultTimer(double v) = 0;
    virtual std::optional<bool> needBottomButton() const { return std::nullopt; }
    virtual std::optional<bool> needTimerCycle() const { return std::nullopt; }
};

class JVDeviceSliderFuctionModelProtocol : public virtual JVSmartActionDialogModelProtocol {
public:
    virtual std::optional<UIImagePtr> leftImage() const { return std::nullopt; }
    virtual std::optional<UIImagePtr> rightImage() const { return std::nullopt; }
    virtual std::optional<bool> hiddenTip() const { return std::nullopt; }
    virtual std::optional<JVSmartActionDialogColorBlock> colorBlock() const { return std::nullopt; }
    // False when the model does not provide the block.
    virtual bool setColorBlock(JVSmartActionDialogColorBlock) { return false; }
};

// Raw data-point units: the page divides every number by 10^scale.
class JVSmartActionDialogNumberModelProtocol : public virtual JVDeviceSliderFuctionModelProtocol {
public:
    virtual std::int64_t scale() const = 0;
    virtual std::string unit() const = 0;
    virtual double dialogMax() const = 0;
    virtual double dialogMin() const = 0;
    virtual double dialogStep() const = 0;
    virtual double dialogStartValue() const = 0;
    virtual bool showMinAndMaxValue() const = 0;
    virtual std::uint64_t modelType() const = 0;
    virtual void setModelType(std::uint64_t v) = 0;
};

class JVSmartActionDialogColoursModelProtocol : public virtual JVDeviceSliderFuctionModelProtocol {
public:
    // 0 (left) to 100 (right).
    virtual double originalColorProgress() const = 0;
};

class JVDDFSliderColoursSaturabilityModelProtocol : public virtual JVDeviceSliderFuctionModelProtocol {
public:
    virtual std::shared_ptr<JVSmartActionDialogNumberModelProtocol> saturabilityModel() const = 0;
    virtual std::shared_ptr<JVSmartActionDialogNumberModelProtocol> intensityModel() const = 0;
};

class JVSmartActionDialogSliderColoursSaturabilityIntensityModelProtocol : public virtual JVDeviceSliderFuctionModelProtocol {
public:
    virtual std::shared_ptr<JVSmartActionDialogColoursModelProtocol> coloursModel() const = 0;
    virtual std::shared_ptr<JVSmartActionDialogNumberModelProtocol> saturabilityModel() const = 0;
    virtual std::shared_ptr<JVSmartActionDialogNumberModelProtocol> intensityModel() const = 0;
};

using JVSmartActionDialogModelPtr = std::shared_ptr<JVSmartActionDialogModelProtocol>;
