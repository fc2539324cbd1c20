#include "features/panel/web/plugins/JVHybridUIPlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/alert/JVAlertView.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridUIPlugin);

namespace {

struct JVHybridUIDialog {
    std::string title;
    std::string message;
    std::vector<std::string> actions;
    std::string cancel;
};

// The dialog an alert or sheet asks for, or the answer that refuses it.
std::variant<JVHybridUIDialog, Value> uiDialogOf(const Value& argument)
{
    if (!argument.isDictionary())
        return JVP_RetError(JVHybridErrorBadParameter, "param is not a Object.");
    auto text = [&](const char* key, std::string fallback) {
        const Value& value = argument[key];
        return value.isString() ? value.stringValue() : fallback;
    };
    JVHybridUIDialog dialog { text("title", ""), text("message", ""), {}, text("cancel", jv_localized("cancel")) };
    const Value& actions = argument["actions"];
    if (!actions.isNil() && !actions.isNull()) {
        if (!actions.isArray())
            return JVP_RetError(JVHybridErrorBadParameter, "param.actions is invalid.");
        for (const Value& action : actions.arrayValue()) {
            if (!action.isString())
                return JVP_RetError(JVHybridErrorBadParameter, "param.actions is invalid.");
            dialog.actions.push_back(action.stringValue());
        }
    }
    return dialog;
}

} // namespace

JVHybridUIPlugin::JVHybridUIPlugin()
{
    sync("spin", [this](const Value& on) {
        spin(on);
        return JVP_RetVoid();
    });
    sync("toast", [this](const Value& message) {
        if (!message.isString())
            return JVP_RetError(JVHybridErrorBadParameter, "");
        if (auto view = getTargetView())
            JVProgressHUD::showSimpleMessage(message.stringValue(), view);
        return JVP_RetVoid();
    });
    async("alert", [this](const Value& argument, JVHybridCompletion done) { alert(argument, std::move(done)); });
    async("sheet", [this](const Value& argument, JVHybridCompletion done) { sheet(argument, std::move(done)); });
    async("timePicker",
        [this](const Value&, JVHybridCompletion done) { pickDate(UIDatePickerMode::Time, std::move(done)); });
    async("datePicker",
        [this](const Value&, JVHybridCompletion done) { pickDate(UIDatePickerMode::Date, std::move(done)); });
}

std::shared_ptr<UIView> JVHybridUIPlugin::getTargetView() const
{
    auto container = hybridContainerVC();
    return container ? container->view() : nullptr;
}

void JVHybridUIPlugin::spin(const Value& on)
{
    // Only a boolean (or number) turns it on; anything else hides it.
    if (on.isNumber() && on.boolValue()) {
        if (auto shown = m_spinHud.lock())
            shown->removeFromSuperview();
        if (auto view = getTargetView())
            m_spinHud = JVProgressHUD::showDefaultLoadingMessage("", view);
        return;
    }
    if (auto shown = m_spinHud.lock())
        shown->hide();
}

void JVHybridUIPlugin::alert(const Value& argument, JVHybridCompletion done)
{
    auto parsed = uiDialogOf(argument);
    if (auto* refusal = std::get_if<Value>(&parsed)) {
        done(*refusal, true);
        return;
    }
    auto& dialog = std::get<JVHybridUIDialog>(parsed);
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(dialog.title, dialog.message, dialog.cancel,
        dialog.actions, [done](const JVAlertView::Ptr&, long index) { done(JVP_RetData(Value(index - 1)), true); });
}

void JVHybridUIPlugin::sheet(const Value& argument, JVHybridCompletion done)
{
    auto parsed = uiDialogOf(argument);
    auto container = hybridContainerVC();
    if (auto* refusal = std::get_if<Value>(&parsed)) {
        done(*refusal, true);
        return;
    }
    auto& dialog = std::get<JVHybridUIDialog>(parsed);
    auto sheet = UIAlertController::alertControllerWithTitle(dialog.title, dialog.message,
        UIAlertControllerStyle::ActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle(dialog.cancel, UIAlertActionStyle::Cancel,
        [done](UIAlertAction&) { done(JVP_RetData(Value(-1)), true); }));
    for (std::size_t i = 0; i < dialog.actions.size(); ++i)
        sheet->addAction(UIAlertAction::actionWithTitle(dialog.actions[i], UIAlertActionStyle::Default,
            [done, i](UIAlertAction&) { done(JVP_RetData(Value(static_cast<long>(i))), true); }));
    if (container)
        container->presentViewController(sheet, true);
}

void JVHybridUIPlugin::pickDate(UIDatePickerMode mode, JVHybridCompletion done)
{
    auto view = getTargetView();
    if (!view) {
        done(JVP_RetError(JVHybridErrorFailed, ""), true);
        return;
    }
    auto picker = std::make_shared<UIDatePicker>();
    picker->setDatePickerMode(mode);
    picker->setDate(NSDate::now());
    picker->setFrame(CGRectMake(0, 0, 280, picker->sizeThatFits(CGSizeMake(280, 0)).height));
    JVAlertView::alertInView_title_message_customView_cancelTitle_cancelColor_otherTitles_clickAction(view, "", "",
        picker, jv_localized("cancel"), nullptr, { jv_localized("confirm") },
        [done, picker](const JVAlertView::Ptr&, long index) {
            if (index == 0) {
                done(JVP_RetError(JVHybridErrorFailed, ""), true);
                return;
            }
            done(JVP_RetData(Value::dict({ { "time", picker->date().timeIntervalSince1970() * 1000.0 } })), true);
        });
}
