#pragma once
// UIPickerView: spinning wheels of rows, one per component, each settling
// with a row in the middle band. Rows come from a data source and a
// delegate (held weakly), like a table's. A drag or flick on a wheel ends
// on the nearest row; a tap on a row turns it to the middle. Either tells
// the delegate once the wheel has settled on a new row; selectRow does not.
//
//   picker->setDataSource(self);
//   picker->setDelegate(self);
//   picker->selectRow_inComponent_animated(3, 0, false);
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/view/UIView.h"

class UIPickerView;
class UITableView;

class UIPickerViewDataSource {
public:
    virtual ~UIPickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(UIPickerView& picker) = 0;
    virtual long pickerView_numberOfRowsInComponent(UIPickerView& picker, long component) = 0;
};

class UIPickerViewDelegate {
public:
    virtual ~UIPickerViewDelegate() = default;
    virtual std::optional<std::string> pickerView_titleForRow_forComponent(UIPickerView& picker, long row, long component)
    {
        (void)picker, (void)row, (void)component;
        return std::nullopt;
    }
    // The row's title with its own font and colour (null: the plain title
    // is shown); a view for the row wins over both.
    virtual std::optional<NSAttributedString> pickerView_attributedTitleForRow_forComponent(UIPickerView& picker, long row, long component)
    {
        (void)picker, (void)row, (void)component;
        return std::nullopt;
    }
    // A view of its own for the row (null: the title is shown); `reusing`
    // is a view this delegate made before, to fill again.
    virtual std::shared_ptr<UIView> pickerView_viewForRow_forComponent_reusingView(UIPickerView& picker, long row, long component,
        const std::shared_ptr<UIView>& reusing)
    {
        (void)picker, (void)row, (void)component, (void)reusing;
        return nullptr;
    }
    virtual std::optional<double> pickerView_rowHeightForComponent(UIPickerView& picker, long component)
    {
        (void)picker, (void)component;
        return std::nullopt;
    }
    virtual std::optional<double> pickerView_widthForComponent(UIPickerView& picker, long component)
    {
        (void)picker, (void)component;
        return std::nullopt;
    }
    virtual void pickerView_didSelectRow_inComponent(UIPickerView& picker, long row, long component)
    {
        (void)picker, (void)row, (void)component;
    }
};

class UIPickerView : public UIView {
    JV_CLASS(UIPickerView, UIView)
public:
    UIPickerView();
    explicit UIPickerView(const CGRect& frame);
    ~UIPickerView() override;

    static constexpr double kDefaultRowHeight = 32;

    std::shared_ptr<UIPickerViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<UIPickerViewDataSource> dataSource);
    std::shared_ptr<UIPickerViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UIPickerViewDelegate> delegate);

    long numberOfComponents();
    long numberOfRowsInComponent(long component);
    CGSize rowSizeForComponent(long component);
    void reloadAllComponents();
    void reloadComponent(long component);
    // -1 when the component has no rows.
    long selectedRowInComponent(long component);
    void selectRow_inComponent_animated(long row, long component, bool animated);
    // The view shown for a row, when it is in view.
    std::shared_ptr<UIView> viewForRow_forComponent(long row, long component);
    // The wheel of one component (a table), for tests that drag it.
    std::shared_ptr<UITableView> wheelForComponent(long component);

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;

    // Called by the wheels.
    void wheelSettled(long component, long row, bool tellDelegate);

private:
    class Wheel;
    class WheelSource;

    void setup();
    void rebuild();
    double rowHeight(long component);

    std::weak_ptr<UIPickerViewDataSource> m_dataSource;
    std::weak_ptr<UIPickerViewDelegate> m_delegate;
    std::vector<std::shared_ptr<Wheel>> m_wheels;
    std::vector<std::shared_ptr<WheelSource>> m_sources;
    std::vector<long> m_selected;
    std::shared_ptr<UIView> m_selectionBand;
    bool m_needsRebuild { true };
    bool m_needsOffsetSync { true };
};
