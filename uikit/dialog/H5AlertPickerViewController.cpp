/*
 * Runs a one-column picker panel described by m_config and reports one outcome to its delegate.
 * viewDidLoad reads the keys, values and starting row, then initView places the root and adds the
 * panel. Row numbers tie everything together: the keys set how many rows there are, the values
 * supply titles, and the chosen row's key is the answer. Cancel, confirm and a tap on the root all
 * end in close, which slides the panel out, answers the delegate and then asks it to close the
 * controller.
 */
#include "uikit/dialog/H5AlertPickerViewController.h"

#include <cerrno>
#include <cstdlib>

#include "foundation/blocks/UIViewBlocksKit.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/transition/UIViewJVAnimation.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/dialog/JVAlertPickrView.h"

JV_REGISTER_CLASS(H5AlertPickerViewController);

// Accepts a number or numeric text and returns nothing for an unusable setting, so that callers
// can tell "row 0" from "not set". With three keys, "2" gives 2 and "3" gives nothing. Parsing
// stops at the first non-digit after the number, so "2abc" also gives 2.
std::optional<long> H5AlertPickerViewController::configuredRow() const
{
    const Value& selected = m_config["selected"];
    long row = 0;
    if (selected.isNumber()) {
        row = long(selected.intValue());
    } else if (selected.isString()) {
        const std::string text = selected.stringValue();
        char* end = nullptr;
        // strtol reports overflow through errno but does not clear it, so an older error would
        // reject a good number.
        errno = 0;
        long parsed = std::strtol(text.c_str(), &end, 10);
        // An end pointer still at the start means that no digits were read.
        if (end == text.c_str() || errno != 0)
            return std::nullopt;
        row = parsed;
    } else {
        return std::nullopt;
    }
    if (row < 0 || row >= long(m_rangeKeys.count()))
        return std::nullopt;
    return row;
}

void H5AlertPickerViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarHidden(*this, true);
    // Anything but an array is replaced by an empty one, so the counts below work for a missing or
    // malformed setting.
    m_rangeKeys = m_config["rangeKeys"].isArray() ? m_config["rangeKeys"] : Value::array();
    m_rangeValues = m_config["rangeValues"].isArray() ? m_config["rangeValues"] : Value::array();
    // Must follow the key assignment, since configuredRow checks its row against m_rangeKeys.
    m_selectedRow = configuredRow().value_or(0);
    initView();
}

void H5AlertPickerViewController::initView()
{
    auto root = view();
    CGRect f = root->frame();
    double top = JV_NaviBarHeight();
    // Starts the root below the navigation bar and fills the rest: a 64-point bar on a 667-point
    // screen leaves a height of 603.
    root->setFrame(CGRect::make(f.minX(), top, f.width(), JV_ScreenHeight() - top));
    std::weak_ptr<H5AlertPickerViewController> weak = sharedFromThis<H5AlertPickerViewController>();
    bk_whenTapped(*root, [weak] {
        // A tap here closes without sending a selection or a cancel.
        if (auto self = weak.lock())
            self->close(Outcome::None);
    });
    root->addSubview(alertPickerView());
}

std::shared_ptr<JVAlertPickrView> H5AlertPickerViewController::alertPickerView()
{
    // Built once; close relies on getting the same panel back to animate it.
    if (m_alertPickerView)
        return m_alertPickerView;
    auto root = view();
    CGRect b = root->bounds();
    // Placed against the bottom of the root's bounds, so the root needs its final frame before the
    // first call.
    m_alertPickerView = std::make_shared<JVAlertPickrView>(CGRect::make(0, b.height() - kPanelHeight, b.width(), kPanelHeight));
    m_alertPickerView->titleLabel()->setText(m_config["title"].stringValue());
    auto wheel = m_alertPickerView->pickerView();
    auto self = sharedFromThis<H5AlertPickerViewController>();
    wheel->setDelegate(std::static_pointer_cast<UIPickerViewDelegate>(self));
    wheel->setDataSource(std::static_pointer_cast<UIPickerViewDataSource>(self));
    wheel->setUserInteractionEnabled(true);
    // The wheel is moved only for a valid configured row; otherwise m_selectedRow has already
    // fallen back to 0.
    if (auto row = configuredRow())
        wheel->selectRow_inComponent_animated(*row, 0, false);
    auto cancel = m_alertPickerView->cancelButton();
    cancel->setTitle(m_config["cancelText"].stringValue(), UIControlStateNormal);
    cancel->addTarget(self, [](H5AlertPickerViewController& c, UIControl&) { c.cancelButtonTap(); }, UIControlEventTouchUpInside);
    auto confirm = m_alertPickerView->confirmButton();
    confirm->setTitle(m_config["confirmText"].stringValue(), UIControlStateNormal);
    confirm->addTarget(self, [](H5AlertPickerViewController& c, UIControl&) { c.confirmButtonTap(); }, UIControlEventTouchUpInside);
    return m_alertPickerView;
}

long H5AlertPickerViewController::pickerView_numberOfRowsInComponent(UIPickerView&, long)
{
    return long(m_rangeKeys.count());
}

std::optional<std::string> H5AlertPickerViewController::pickerView_titleForRow_forComponent(UIPickerView&, long row, long)
{
    return titleForPickerViewRow(row);
}

std::string H5AlertPickerViewController::titleForPickerViewRow(long row) const
{
    // Rows are counted by keys, so when there are fewer values than keys the last rows get blank
    // titles.
    if (row < 0 || std::size_t(row) >= m_rangeValues.count())
        return {};
    return m_rangeValues[std::size_t(row)].stringValue();
}

Value H5AlertPickerViewController::keyForPickerViewRow(long row) const
{
    // Confirming with no keys lands here with row 0; close turns the nil result into an empty
    // string.
    if (row < 0 || std::size_t(row) >= m_rangeKeys.count())
        return Value();
    return m_rangeKeys[std::size_t(row)];
}

void H5AlertPickerViewController::cancelButtonTap() { close(Outcome::Cancel); }

void H5AlertPickerViewController::confirmButtonTap() { close(Outcome::Confirm); }

void H5AlertPickerViewController::close(Outcome outcome)
{
    // One answer per picker: a second tap while the panel slides out is dropped.
    if (m_closing)
        return;
    // Set before the animation starts, and not reset afterwards, so one controller serves one
    // answer.
    m_closing = true;
    std::weak_ptr<H5AlertPickerViewController> weak = sharedFromThis<H5AlertPickerViewController>();
    jv_dismissModalWithCompletion(*alertPickerView(), [weak, outcome](bool) {
        auto self = weak.lock();
        if (!self)
            return;
        auto delegate = self->delegate();
        if (outcome != Outcome::None) {
            // Uses viewIfLoaded so that removing the root does not load a view just to discard it.
            if (auto root = self->viewIfLoaded())
                root->removeFromSuperview();
            if (delegate) {
                // With keys "a" and "b", confirming row 1 sends selectedKey "b"; cancelling sends
                // an empty string. The script answer goes out before the matching button callback.
                Value key = outcome == Outcome::Confirm ? self->keyForPickerViewRow(long(self->m_selectedRow)) : Value("");
                delegate->jsCommondSuccess_data(self->m_sid, Value::dict({ { "selectedKey", key.isNil() ? Value("") : key } }));
                if (outcome == Outcome::Confirm)
                    delegate->confirmButtonTap_selectedRow(self->m_sid, self->m_selectedRow);
                else
                    delegate->cancelButtonTap(self->m_sid);
            }
        }
        // Comes last and runs for every outcome. The locked self keeps the controller alive
        // through the call even if the delegate drops it.
        if (delegate)
            delegate->closeCurrentViewController(*self);
    });
}
