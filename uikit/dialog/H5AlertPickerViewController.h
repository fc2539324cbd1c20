#pragma once
// H5AlertPickerViewController: the native one-column picker a web panel
// asks for with "alertPickBean": rows keyed by "rangeKeys", shown as
// "rangeValues", starting at "selected", with a title and two button
// texts, all shown exactly as the page sent them. Confirm answers the
// page {"selectedKey": the row's key, as the page sent it}; cancel answers
// {"selectedKey": ""}; a tap outside closes without an answer.
//
// A shorter "rangeValues" shows an empty title for the rows without text;
// a "selected" out of range, or not a number, leaves the wheel at row 0;
// a row without a key answers "" rather than another row's key.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "uikit/base/JXBaseViewController.h"

class JVAlertPickrView;
class H5AlertPickerViewController;

// What the web panel screen hears (every operation optional).
class JVDevicePanelDelagate {
public:
    virtual ~JVDevicePanelDelagate() = default;
    virtual void evaluatingJavaScript_parameters(const std::string& script, const Value& parameters)
    {
        (void)script, (void)parameters;
    }
    virtual void jsCommondSuccess_data(std::int64_t sid, const Value& data) { (void)sid, (void)data; }
    virtual void cancelButtonTap(std::int64_t sid) { (void)sid; }
    virtual void confirmButtonTap_selectedRow(std::int64_t sid, std::int64_t row) { (void)sid, (void)row; }
    virtual void closeCurrentViewController(H5AlertPickerViewController& picker) { (void)picker; }
};

class H5AlertPickerViewController : public JXBaseViewController, public UIPickerViewDataSource, public UIPickerViewDelegate {
    JV_CLASS(H5AlertPickerViewController, JXBaseViewController)
public:
    static constexpr double kPanelHeight = 265;

    H5AlertPickerViewController() = default;

    void viewDidLoad() override;
    void initView();
    std::shared_ptr<JVAlertPickrView> alertPickerView();

    std::shared_ptr<JVDevicePanelDelagate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVDevicePanelDelagate> d) { m_delegate = std::move(d); }
    std::int64_t sid() const { return m_sid; }
    void setSid(std::int64_t sid) { m_sid = sid; }
    const Value& config() const { return m_config; }
    void setConfig(Value config) { m_config = std::move(config); }
    std::int64_t selectedRow() const { return m_selectedRow; }

    void cancelButtonTap();
    void confirmButtonTap();
    std::string titleForPickerViewRow(long row) const;
    // The key as the page sent it (text or number); nil for a missing row.
    Value keyForPickerViewRow(long row) const;

    long numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    long pickerView_numberOfRowsInComponent(UIPickerView&, long) override;
    std::optional<std::string> pickerView_titleForRow_forComponent(UIPickerView&, long row, long) override;
    std::optional<double> pickerView_rowHeightForComponent(UIPickerView&, long) override { return 48; }
    std::optional<double> pickerView_widthForComponent(UIPickerView&, long) override { return 200; }
    void pickerView_didSelectRow_inComponent(UIPickerView&, long row, long) override { m_selectedRow = row; }

private:
    enum class Outcome { Confirm, Cancel, None };
    void close(Outcome outcome);
    // The configured row when it names one, else nothing.
    std::optional<long> configuredRow() const;

    std::shared_ptr<JVAlertPickrView> m_alertPickerView;
    std::weak_ptr<JVDevicePanelDelagate> m_delegate;
    Value m_config;
    Value m_rangeKeys;
    Value m_rangeValues;
    std::int64_t m_sid { 0 };
    std::int64_t m_selectedRow { 0 };
    bool m_closing { false };
};
