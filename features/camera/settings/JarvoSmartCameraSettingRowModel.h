#pragma once
// The rows and sections every camera settings list is built from. A row
// carries its texts, the accessory at its right end, its height, free data
// for its page (`extData`: a sub-page's class name, a picker's values) and
// the reuse identifier of its cell; its action is one of three kinds, by
// what the handler takes: nothing, the row, or the row and the control
// (switch or slider) that changed. Actions made with weakAction() hold
// their page weakly: a page that is gone runs nothing.
//
//   auto row = JarvoSmartCameraSettingRowModel::arrowModelWithLeftText_rightText("ipc_sdcard_settings", "");
//   row->setAction(JarvoSmartCameraSettingRowModel::weakAction(page, &Page::openStorage));
//   auto section = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels("ipc_settings_page_storage_txt", { row });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Value.h"

class UIControl;

enum class JarvoSmartCameraAccessoryType : unsigned {
    None = 0,
    Arrow = 1,
    Switch = 2,
    Selection = 3,
};

class JarvoSmartCameraSettingRowModel : public std::enable_shared_from_this<JarvoSmartCameraSettingRowModel> {
public:
    using RowPtr = std::shared_ptr<JarvoSmartCameraSettingRowModel>;
    using ControlPtr = std::shared_ptr<UIControl>;
    using Action = std::variant<std::monostate, std::function<void()>, std::function<void(JarvoSmartCameraSettingRowModel&)>,
        std::function<void(JarvoSmartCameraSettingRowModel&, const ControlPtr&)>>;
    static constexpr double kDefaultRowHeight = 56;
    static constexpr const char* kBaseCell = "ipc_baseCell";

    virtual ~JarvoSmartCameraSettingRowModel() = default;

    static RowPtr modelWithLeftText_rightText_bottomText_accessoryType(std::optional<std::string> left,
        std::optional<std::string> right, std::optional<std::string> bottom, JarvoSmartCameraAccessoryType accessory);
    static RowPtr modelWithLeftText_rightText(std::optional<std::string> left, std::optional<std::string> right);
    static RowPtr arrowModelWithLeftText_rightText_bottomText(std::optional<std::string> left,
        std::optional<std::string> right, std::optional<std::string> bottom);
    static RowPtr arrowModelWithLeftText_rightText(std::optional<std::string> left, std::optional<std::string> right);
    static RowPtr selectionModelWithLeftText(std::optional<std::string> left);

    const std::optional<std::string>& leftText() const { return m_leftText; }
    const std::optional<std::string>& rightText() const { return m_rightText; }
    const std::optional<std::string>& bottomText() const { return m_bottomText; }
    void setLeftText(std::optional<std::string> t) { m_leftText = std::move(t); }
    void setRightText(std::optional<std::string> t) { m_rightText = std::move(t); }
    void setBottomText(std::optional<std::string> t) { m_bottomText = std::move(t); }
    // A stored 0 reads (and is stored) as 56.
    double rowHeight();
    void setRowHeight(double h) { m_rowHeight = h; }
    JarvoSmartCameraAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(JarvoSmartCameraAccessoryType t) { m_accessoryType = t; }
    bool autoPerformAction() const { return m_autoPerformAction; }
    void setAutoPerformAction(bool a) { m_autoPerformAction = a; }
    // A selection row's check mark: the page's choice, kept in the model so
    // a reload of the table cannot lose it.
    bool isSelected() const { return m_selected; }
    void setIsSelected(bool selected) { m_selected = selected; }
    const Value& extData() const { return m_extData; }
    void setExtData(Value v) { m_extData = std::move(v); }
    // nil stands for the base cell.
    std::string reuseIdentifier() const { return m_reuseIdentifier.value_or(kBaseCell); }
    void setReuseIdentifier(std::optional<std::string> id) { m_reuseIdentifier = std::move(id); }

    void setAction(Action a) { m_action = std::move(a); }
    void setAction2(Action a) { m_action2 = std::move(a); }
    bool hasAction() const { return !std::holds_alternative<std::monostate>(m_action); }
    void performActionWitObject(const ControlPtr& control) { run(m_action, control); }
    void performAction() { run(m_action, nullptr); }
    void performAction2WitObject(const ControlPtr& control) { run(m_action2, control); }
    void performAction2() { run(m_action2, nullptr); }

    // Actions on a page held weakly, one per handler shape.
    template<class T> static Action weakAction(const std::shared_ptr<T>& target, void (T::*method)())
    {
        return std::function<void()>([weak = std::weak_ptr<T>(target), method] {
            if (auto t = weak.lock())
                ((*t).*method)();
        });
    }
    template<class T>
    static Action weakAction(const std::shared_ptr<T>& target, void (T::*method)(JarvoSmartCameraSettingRowModel&))
    {
        return std::function<void(JarvoSmartCameraSettingRowModel&)>(
            [weak = std::weak_ptr<T>(target), method](JarvoSmartCameraSettingRowModel& row) {
                if (auto t = weak.lock())
                    ((*t).*method)(row);
            });
    }
    template<class T>
    static Action weakAction(const std::shared_ptr<T>& target,
        void (T::*method)(JarvoSmartCameraSettingRowModel&, const ControlPtr&))
    {
        return std::function<void(JarvoSmartCameraSettingRowModel&, const ControlPtr&)>(
            [weak = std::weak_ptr<T>(target), method](JarvoSmartCameraSettingRowModel& row, const ControlPtr& c) {
                if (auto t = weak.lock())
                    ((*t).*method)(row, c);
            });
    }

protected:
    JarvoSmartCameraSettingRowModel() = default;
    template<class Row> friend std::shared_ptr<Row> makeSettingRow();

private:
    void run(const Action& action, const ControlPtr& control);

    std::optional<std::string> m_leftText, m_rightText, m_bottomText;
    double m_rowHeight { kDefaultRowHeight };
    JarvoSmartCameraAccessoryType m_accessoryType { JarvoSmartCameraAccessoryType::None };
    bool m_autoPerformAction { true };
    bool m_selected { false };
    Value m_extData;
    std::optional<std::string> m_reuseIdentifier;
    Action m_action, m_action2;
};

template<class Row> std::shared_ptr<Row> makeSettingRow()
{
    struct Made : Row { };
    return std::make_shared<Made>();
}

// A row bound to one data point: its id ("106") and code ("record_mode").
class JarvoSmartCameraDPRowModel : public JarvoSmartCameraSettingRowModel {
public:
    std::string dpName;
    std::string dpCode;
};

class JarvoSmartCameraSwitchRowModel : public JarvoSmartCameraDPRowModel {
public:
    static std::shared_ptr<JarvoSmartCameraSwitchRowModel> switchModelWithLeftText_bottomText_switchOn(
        std::optional<std::string> left, std::optional<std::string> bottom, bool on);
    static std::shared_ptr<JarvoSmartCameraSwitchRowModel> switchModelWithLeftText_switchOn(std::optional<std::string> left, bool on)
    {
        return switchModelWithLeftText_bottomText_switchOn(std::move(left), std::nullopt, on);
    }
    // The state shown: the one from before a flip until the write succeeds.
    bool switchOn { false };
    // The switch's value-changed handler.
    void switchValuedChanged(const ControlPtr& control) { performActionWitObject(control); }
};

class JarvoSmartCameraSliderRowModel : public JarvoSmartCameraDPRowModel {
public:
    static std::shared_ptr<JarvoSmartCameraSliderRowModel> sliderModelWithTitle_value(std::optional<std::string> title, double value);
    double minValue { 0 };
    double maxValue { 0 };
    double value { 0 };
    ControlPtr slider;
    std::string minimumImageName;
    std::string maximumImageName;
    void sliderValueChanged(const ControlPtr& control)
    {
        slider = control;
        performActionWitObject(control);
    }
    void sliderValueChangingAction(const ControlPtr& control)
    {
        slider = control;
        performAction2WitObject(control);
    }
};

class JarvoSmartCameraCenterTitleRowModel : public JarvoSmartCameraSettingRowModel {
public:
    static constexpr const char* kOperationCell = "JVIPCDeviceOpetationTableViewCell";
    static std::shared_ptr<JarvoSmartCameraCenterTitleRowModel> modelWithCenterTitleText(std::string title);
    std::string centerTitle;
};

class JarvoSmartCameraSettingSectionModel {
public:
    using SectionPtr = std::shared_ptr<JarvoSmartCameraSettingSectionModel>;
    static constexpr double kDefaultHeaderHeight = 26;
    static constexpr double kDefaultFooterHeight = 0.01;

    static SectionPtr modelWithHeaderTitle_rowModels(std::optional<std::string> headerTitle,
        std::vector<JarvoSmartCameraSettingRowModel::RowPtr> rows);
    static SectionPtr modelWithHeaderLeftTitle_headerRightTitle_rowModels(std::optional<std::string> left,
        std::optional<std::string> right, std::vector<JarvoSmartCameraSettingRowModel::RowPtr> rows);

    const std::optional<std::string>& headerTitle() const { return m_headerTitle; }
    // A non-empty title sets the header height to its measured height + 36.
    void setHeaderTitle(std::optional<std::string> title);
    const std::optional<std::string>& headerRightTitle() const { return m_headerRightTitle; }
    void setHeaderRightTitle(std::optional<std::string> t) { m_headerRightTitle = std::move(t); }
    const std::optional<std::string>& footerTitle() const { return m_footerTitle; }
    // A non-empty title sets the footer height to its measured height + 8.
    void setFooterTitle(std::optional<std::string> title);
    double headerHeight();
    double footerHeight();
    void setHeaderHeight(double h) { m_headerHeight = h; }
    void setFooterHeight(double h) { m_footerHeight = h; }
    std::vector<JarvoSmartCameraSettingRowModel::RowPtr> rowModels;

    // The height a section text takes at the screen width less 32 points.
    static double measuredTextHeight(const std::string& text);

private:
    std::optional<std::string> m_headerTitle, m_headerRightTitle, m_footerTitle;
    double m_headerHeight { kDefaultHeaderHeight };
    double m_footerHeight { kDefaultFooterHeight };
};
