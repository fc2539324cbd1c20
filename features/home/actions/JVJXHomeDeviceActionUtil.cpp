/*
 * Opens the dialogs and compact views behind a tile's quick items, publishes what the user picks
 * in them and keeps open pages in step with incoming reports. A show method stores the current
 * models in the shared instance, resolves the item's schema, builds page models and binds the
 * cached object as report source. Dialog callbacks resolve the point again and publish through the
 * stored publish target, which has to be set beforehand. Reports change the page models in place
 * and then redraw the view. Dismissing a dialog empties this state, unless a newer dialog has
 * taken over.
 */
#include "features/home/actions/JVJXHomeDeviceActionUtil.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "features/home/JVHomeDpTexts.h"
#include "features/home/JVJXHomeDataMappingService.h"
#include "features/home/JarvoSmartHomeUtil.h"
#include "features/home/actions/JVDeviceAnswerWatch.h"
#include "features/home/actions/JVHomeColourValue.h"
#include "features/home/actions/JVHomeDeviceSelectUtil.h"
#include "features/home/actions/JVQuickOpEnumView.h"
#include "features/home/actions/JVQuickOpValueSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogCenterCollectionView.h"
#include "features/panel/actiondialog/JVSmartActionDialogCollectionTopView.h"
#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogSelectorTableView.h"
#include "features/panel/actiondialog/JVSmartActionDialogSwitchView.h"
#include "features/panel/actiondialog/JVSmartActionDialogTimerBaseView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVSpeechProtocol.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// Used both for data that publishDps rejects itself and to pick the localized text in
// showPublishError, so the two places have to agree on the number.
constexpr long kIllegalDpData = 1507;

using SwitchModel = JVSmartActionDialogSwitchDefaultModel;
using SelectorModel = JVSmartActionDialogSingleSectionDefaultModel;
using NumberModel = JVSmartActionDialogSliderNumberDefaultModel;
using TimerModel = JVSmartActionDialogTimerDefaultModel;
using TwoSliderModel = JVSmartActionDialogTwoSliderDefaultModel;
using ThreeSliderModel = JVSmartActionDialogThreeSliderDefaultModel;

// A null model or one of another type gives null, so callers test the result instead of checking
// the type first.
template<class T> std::shared_ptr<T> as(const JVSmartActionDialogModelPtr& model)
{
    return std::dynamic_pointer_cast<T>(model);
}

std::string lowered(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Group dialogs show the group's points through a model of its product.
std::shared_ptr<JarvoSmartDeviceModel> modelForGroup(const std::shared_ptr<JarvoSmartGroupModel>& group)
{
    return JVHomeDeviceSelectUtil::deviceModelForGroup(group);
}

// Keys of a published dictionary are data-point ids; none may be empty.
bool publishable(const Value& dps)
{
    // An empty dictionary is refused as well, and so is a nil value below, so { "1": nil } never
    // reaches the SDK.
    if (!dps.isDictionary() || dps.dictionaryValue().empty())
        return false;
    for (const auto& [key, value] : dps.dictionaryValue())
        if (key.empty() || value.isNil())
            return false;
    return true;
}

std::string keyOf(const Value& dpId)
{
    // An id that cannot be turned into text becomes an empty key, which pointOf treats as no
    // point.
    return jvsdk_toString(dpId).value_or("");
}

} // namespace

std::shared_ptr<JVJXHomeDeviceActionUtil> JVJXHomeDeviceActionUtil::sharedInstance()
{
    // The shared_ptr itself lives on the heap and is not destroyed at exit, so late callbacks do
    // not meet a destroyed singleton. Creating it with make_shared is what lets shared_from_this
    // work in bind and the show methods.
    static auto& instance = *new auto(std::make_shared<JVJXHomeDeviceActionUtil>());
    return instance;
}

void JVJXHomeDeviceActionUtil::showPublishError(const NSError& error)
{
    // One code gets its own localized text; other errors are shown as they come.
    if (error.code() == kIllegalDpData)
        JXProgressUtils::showError(jv_localized("jv_illegal_dp_data"));
    else
        JXProgressUtils::showError(error);
}

// ---- quick switch and publishing -------------------------------------------

void JVJXHomeDeviceActionUtil::switchDevice(const DevicePtr& device, const GroupPtr& group,
    std::function<void(bool)> complete)
{
    std::int64_t dp = device ? JVJXHomeDataMappingService::switchDp(*device) : 0;
    std::string key = dp > 0 ? std::to_string(dp) : std::string();
    bool published = false;
    // The online check applies to single devices only; a group is published to without it. An
    // offline device takes the else branch.
    if (!key.empty() && (group || (device && device->isOnline()))) {
        bool current = jvsdk_toBool(group ? group->dps()[key] : device->dps()[key]);
        // Watched from before the publish: the report may come back before
        // the broker's acknowledgement does.
        Success sent;
        // A group keeps this plain error display and an empty success callback; only a single
        // device gets a watch.
        Failure failed = showPublishError;
        if (!group && device) {
            // The value expected is the inverted one, the same that is published. Both outcomes of
            // the publish are passed on to the watch, and a failure is shown as well.
            auto watch = expectAnswer(device, key, Value(!current));
            sent = [watch] { watch(true); };
            failed = [watch](const NSError& error) {
                watch(false);
                showPublishError(error);
            };
        }
        publishDps(Value::dict({ { key, !current } }), device, group, group != nullptr, sent, failed);
        published = true;
    } else {
        deviceClicked(device, group);
    }
    // True means that a publish was started, not that it succeeded: this runs without waiting for
    // the success or failure callback.
    if (complete)
        complete(published);
}

std::function<void(bool)> JVJXHomeDeviceActionUtil::expectAnswer(const DevicePtr& device, const std::string& key,
    const Value& value)
{
    // The predicate compares just the one point with the expected value, so a report that still
    // carries the old value does not match.
    return JVDeviceAnswerWatch::expect(device->devId(), device->name(),
        [key, value](const Value& dps) { return dps[key] == value; });
}

void JVJXHomeDeviceActionUtil::deviceClicked(const DevicePtr& device, const GroupPtr& group)
{
    // Handing over both models lets the select util decide between the group and the device.
    JVHomeDeviceSelectUtil::sharedInstance()->didSelectRowWithModel(device, group);
}

void JVJXHomeDeviceActionUtil::showSpech()
{
    if (auto speech = JVModule::serviceOfProtocol<JVSpeechProtocol>())
        speech->showSpeechController();
}

void JVJXHomeDeviceActionUtil::publishDps(const Value& dps, const DevicePtr& device, const GroupPtr& group,
    bool isGroup, Success success, Failure failure)
{
    // Callers may leave either callback empty. Calling an empty std::function throws, so both are
    // wrapped in a test before they are handed on.
    auto fail = [failure](const NSError& error) {
        if (failure)
            failure(error);
    };
    // Refused data returns before the stored target is touched; the failure callback then runs
    // before this method returns.
    if (!publishable(dps))
        return fail(NSError("JarvoSmartErrorDomain", kIllegalDpData, "no data point to publish"));
    // Both slots are emptied first, so a failed cache lookup ends in the error below instead of
    // publishing to the target of an earlier call. These are the same slots that publicDps reads.
    m_pubDevice = nullptr;
    m_pubGroup = nullptr;
    if (isGroup && group)
        m_pubGroup = JarvoSmartGroup::groupWithGroupId(group->groupId());
    else if (!isGroup && device)
        m_pubDevice = JarvoSmartDevice::deviceWithDeviceId(device->devId());
    auto done = [success] {
        if (success)
            success();
    };
    if (m_pubGroup)
        m_pubGroup->publishDps(dps, done, fail);
    else if (m_pubDevice)
        m_pubDevice->publishDps(dps, done, fail);
    else
        fail(NSError("JarvoSmartErrorDomain", 1501, isGroup ? "the group is gone" : "the device is gone"));
}

// A group takes precedence and leaves the device slot null, so at most one target is set. The
// objects are looked up by id; if the cache has none, publicDps publishes nothing.
void JVJXHomeDeviceActionUtil::setPubTarget(const DevicePtr& device, const GroupPtr& group)
{
    m_pubDevice = group || !device ? nullptr : JarvoSmartDevice::deviceWithDeviceId(device->devId());
    m_pubGroup = group ? JarvoSmartGroup::groupWithGroupId(group->groupId()) : nullptr;
}

void JVJXHomeDeviceActionUtil::publicDps(const Value& dps)
{
    // Unlike publishDps, this drops unusable data without an error, and it uses whatever target
    // was stored last.
    if (!publishable(dps))
        return;
    auto done = [] { JXProgressUtils::hideHUDForView(nullptr, false); };
    auto fail = [](const NSError& error) {
        JXProgressUtils::hideHUDForView(nullptr, false);
        showPublishError(error);
    };
    // With neither target set, no callback runs and nothing is shown.
    if (m_pubGroup)
        m_pubGroup->publishDps(dps, done, fail);
    else if (m_pubDevice)
        m_pubDevice->publishDps(dps, done, fail);
}

// Flips the point right away, without a dialog. Without a group the device must not be null, since
// its state is read; with a group it is not used here.
void JVJXHomeDeviceActionUtil::switchButtonBy(const DevicePtr& device, const Value& dpId, const GroupPtr& group)
{
    std::string key = keyOf(dpId);
    bool current = jvsdk_toBool(group ? group->dps()[key] : device->dps()[key]);
    // Held weakly, so a publish still under way does not keep the toast's view alive.
    std::weak_ptr<UIView> view = m_toastView;
    publishDps(
        Value::dict({ { key, !current } }), device, group, group != nullptr,
        [current, view] {
            // The captured value is the state before the publish, which is why true selects the
            // text for off.
            JXProgressUtils::show(jv_localized(current ? "device_off" : "device_on"), "", view.lock(), 1, nullptr);
        },
        showPublishError);
}

// ---- opening dialogs --------------------------------------------------------

bool JVJXHomeDeviceActionUtil::isOffline(const DevicePtr& device, const GroupPtr& group) const
{
    // A group never counts as offline here, whatever its devices report; no device and no group
    // does.
    return !group && (!device || !device->isOnline());
}

// Makes this object the report delegate of one cached device or group. Later reports are accepted
// only if their id matches the object stored here.
void JVJXHomeDeviceActionUtil::bind(const DevicePtr& device, const GroupPtr& group)
{
    // The previous objects lose their delegate before the pointers are replaced; otherwise they
    // would go on reporting here with no pointer left to detach them. Clearing first also works
    // when the lookup returns the very same object again.
    if (m_currentDevice)
        m_currentDevice->setDelegate(nullptr);
    if (m_currentGroup)
        m_currentGroup->setDelegate(nullptr);
    m_currentDevice = device && !group ? JarvoSmartDevice::deviceWithDeviceId(device->devId()) : nullptr;
    m_currentGroup = group ? JarvoSmartGroup::groupWithGroupId(group->groupId()) : nullptr;
    auto self = shared_from_this();
    if (m_currentDevice)
        m_currentDevice->setDelegate(std::static_pointer_cast<JarvoSmartDeviceDelegate>(self));
    if (m_currentGroup)
        m_currentGroup->setDelegate(std::static_pointer_cast<JarvoSmartGroupDelegate>(self));
}

std::optional<JVJXHomeDeviceActionUtil::Point> JVJXHomeDeviceActionUtil::targetPoint(const DevicePtr& device,
    const GroupPtr& group, const JVJXHomeQuickDataEntity& item)
{
    // Dropping the home ends the countdown following of an earlier dialog: home reports are
    // ignored while this is null.
    m_home = nullptr;
    m_currentGroupModel = group;
    // Must be set before pointOf, which reads the schema from this model. A group is represented
    // by a model of its product, and m_currentGroupModel tells the two cases apart later.
    m_currentDeviceModel = group ? modelForGroup(group) : device;
    m_currentEntity = item;
    // Clearing the models makes later calls to pointOf return nothing, so callbacks that arrive
    // now cannot publish.
    if (isOffline(device, group)) {
        m_currentDeviceModel = nullptr;
        m_currentGroupModel = nullptr;
        return std::nullopt;
    }
    return pointOf(item);
}

void JVJXHomeDeviceActionUtil::showSimpleDialogBy(const DevicePtr& device, const GroupPtr& group,
    const JVJXHomeQuickDataEntity& item)
{
    auto point = targetPoint(device, group, item);
    if (!point)
        return;
    // A bool needs no page; it is flipped at once. The paged dialog and the single-item case of
    // showCompleteDialogBy show a switch page instead.
    if (point->schema.property.type == "bool")
        return switchButtonBy(m_currentDeviceModel, item.dpId, group);
    // The one-page dialog has no colour page: the paged one shows it alone.
    if (isColourPoint(*point))
        return showPagedDialog(device, group, { item });
    bind(device, group);
    auto model = dialogModel(item);
    // Types without a page, such as a string that is no colour, open nothing.
    if (!model)
        return;
    // Either the simple model or the page lists are filled, not both. Report handling and redraw
    // test m_simpleModel first, so leftover pages have to go.
    m_simpleModel = model;
    m_completeModels.clear();
    m_pageEntities.clear();
    auto self = shared_from_this();
    auto manager = JVSmartActionDialog::showDialogWithModel(model, std::static_pointer_cast<JVSmartActionDialogSwitchDelegate>(self));
    onDismiss(manager);
}

void JVJXHomeDeviceActionUtil::showQuickOpViewBy(const DevicePtr& device, const GroupPtr& group,
    const JVJXHomeQuickDataEntity& item)
{
    auto point = targetPoint(device, group, item);
    if (!point)
        return;
    // Only an enum or a value that is no countdown gets the compact view; the rest go through the
    // simple dialog, which resolves the point once more.
    const std::string& type = point->schema.property.type;
    // A countdown reads best on the timer page; a bool has no compact form.
    if (type != "enum" && (type != "value" || point->kind == JVHomeDpInputKind::Countdown))
        return showSimpleDialogBy(device, group, item);
    // The compact view is built without dialogModel, which sets the target for the dialogs, so it
    // is set here.
    setPubTarget(device, group);
    std::shared_ptr<JVQuickOpContentView> view;
    if (type == "enum") {
        auto options = std::make_shared<JVQuickOpEnumView>(m_currentDeviceModel, point->schema);
        options->build();
        view = options;
    } else {
        // Tells the slider which display to use: Percent gives 0, Percent1 gives 1 and a plain
        // value gives -1.
        long k = point->kind == JVHomeDpInputKind::Percent ? 0 : point->kind == JVHomeDpInputKind::Percent1 ? 1 : -1;
        auto slider = std::make_shared<JVQuickOpValueSliderView>(m_currentDeviceModel, point->schema, k);
        slider->build();
        view = slider;
    }
    auto self = shared_from_this();
    // Values picked in the view come back through quickOpView_publishDps and leave through the
    // target set above.
    view->setDelegate(std::static_pointer_cast<JVQuickOpContentViewDelegate>(self));
    m_contentView = view;
    // The handler holds both weakly, so the alert keeps neither this object nor the view alive
    // through its callback.
    std::weak_ptr<JVJXHomeDeviceActionUtil> weak = self;
    std::weak_ptr<JVQuickOpContentView> shown = view;
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        item.title, "", view, JVAlertViewStyle::Alert, {}, jv_localized("cancel"),
        [weak, shown](const JVAlertView::Ptr&, long) {
            // A later view may have taken the slot; leave that one.
            if (auto me = weak.lock(); me && me->m_contentView == shown.lock()) {
                me->m_contentView = nullptr;
                me->m_currentEntity.reset();
                me->m_currentDeviceModel = nullptr;
                me->m_currentGroupModel = nullptr;
            }
        });
}

void JVJXHomeDeviceActionUtil::showCompleteDialogBy(const DevicePtr& device, const GroupPtr& group,
    const std::vector<JVJXHomeQuickDataEntity>& items)
{
    // Past this test items.front() is valid, also for showPagedDialog, which relies on it.
    if (items.empty())
        return;
    m_home = nullptr;
    m_currentGroupModel = group;
    m_currentDeviceModel = group ? modelForGroup(group) : device;
    // The bool case below calls switchModel directly and not through dialogModel, so the publish
    // target has to be set here.
    setPubTarget(device, group);
    // A single bool opens a switch dialog rather than flipping at once; another single item goes
    // the way of showSimpleDialogBy.
    if (items.size() == 1) {
        auto point = pointOf(items.front());
        if (point && point->schema.property.type == "bool") {
            m_currentEntity = items.front();
            bind(device, group);
            m_simpleModel = switchModel(items.front(), *point);
            m_completeModels.clear();
            m_pageEntities.clear();
            auto self = shared_from_this();
            onDismiss(JVSmartActionDialog::showSwitchDialogWithModel(as<SwitchModel>(m_simpleModel),
                std::static_pointer_cast<JVSmartActionDialogSwitchDelegate>(self)));
            return;
        }
        return showSimpleDialogBy(device, group, items.front());
    }
    showPagedDialog(device, group, items);
}

void JVJXHomeDeviceActionUtil::showPagedDialog(const DevicePtr& device, const GroupPtr& group,
    const std::vector<JVJXHomeQuickDataEntity>& items)
{
    if (isOffline(device, group)) {
        m_currentDeviceModel = nullptr;
        m_currentGroupModel = nullptr;
        return;
    }
    // Both vectors grow together, so index i names the same page in each. Items without a page are
    // left out: if the second of three has none, page 1 is the third item.
    std::vector<JVSmartActionDialogModelPtr> models;
    std::vector<JVJXHomeQuickDataEntity> paired;
    for (const auto& item : items) {
        m_currentEntity = item;
        if (auto model = dialogModel(item)) {
            models.push_back(model);
            paired.push_back(item);
        }
    }
    if (!models.empty()) {
        // The open dialog goes before the new pages are stored, because its dismiss callback
        // empties m_completeModels and m_pageEntities while m_manager still points at it.
        if (auto open = m_manager.lock())
            open->dismiss();
        m_completeModels = models;
        m_pageEntities = paired;
        m_simpleModel = nullptr;
        bind(device, group);
        auto self = shared_from_this();
        onDismiss(JVSmartActionDialog::showDialogWithModels(models,
            std::static_pointer_cast<JVDFCompleteDialogEventDelegate>(self)));
    }
    // The loop leaves the last item here, so the entity is put back to the first page.
    // dialogDidClickTopPageIndex moves it from then on. If no item has a page, the first item
    // stays current.
    m_currentEntity = paired.empty() ? items.front() : paired.front();
}

// Both conditions are needed: the input type alone does not make a colour page unless the point is
// also a string.
bool JVJXHomeDeviceActionUtil::isColourPoint(const Point& point)
{
    return point.schema.property.type == "string" && (point.inputType == "colour" || point.inputType == "colour_sv");
}

void JVJXHomeDeviceActionUtil::onDismiss(JVSmartActionDialogManager manager)
{
    m_manager = manager;
    if (!manager)
        return;
    // The manager owns the callback, so a strong pointer to the manager in it would be a cycle
    // that keeps the dialog alive.
    std::weak_ptr<JVJXHomeDeviceActionUtil> weak = weak_from_this();
    std::weak_ptr<JVActionDialogViewManagerProtocol> mine = manager;
    manager->setDismissCallback([weak, mine] {
        auto self = weak.lock();
        // A dialog closed after another one opened leaves the new one alone.
        if (!self || self->m_manager.lock() != mine.lock())
            return;
        // Has to run before clearDialog, because it needs the current entity and device model to
        // query the countdown.
        self->synchronizeTimer();
        self->clearDialog();
    });
}

// The bound objects and the publish target stay until the next dialog replaces them. Resetting
// m_manager is what makes the device and group report handlers ignore reports from then on.
void JVJXHomeDeviceActionUtil::clearDialog()
{
    m_currentEntity.reset();
    m_currentDeviceModel = nullptr;
    m_currentGroupModel = nullptr;
    m_simpleModel = nullptr;
    m_completeModels.clear();
    m_pageEntities.clear();
    m_manager.reset();
}

// ---- page models ------------------------------------------------------------

std::optional<JVJXHomeDeviceActionUtil::Point> JVJXHomeDeviceActionUtil::pointOf(const JVJXHomeQuickDataEntity& item) const
{
    // Every publish and page model passes here, so a cleared device model or an empty id stops
    // them at one place.
    if (!m_currentDeviceModel || keyOf(item.dpId).empty())
        return std::nullopt;
    JVHomeDpTexts texts = JVHomeDpTexts::fromDevice(*m_currentDeviceModel);
    auto schema = texts.getSchemaByDpId(item.dpId);
    if (!schema || schema->dpId.empty())
        return std::nullopt;
    auto inputType = texts.inputTypeForSchema(*schema);
    // kindOf takes any type that starts with "countdown", while isCountdown1 needs the exact text:
    // "countdown1" sets both, "countdown" only the kind.
    return Point { *schema, JVHomeDpValueConversion::kindOf(inputType), inputType && *inputType == "countdown1",
        inputType.value_or("") };
}

Value JVJXHomeDeviceActionUtil::currentValue(const std::string& dpId) const
{
    return m_currentDeviceModel ? m_currentDeviceModel->dps()[dpId] : Value();
}

void JVJXHomeDeviceActionUtil::decorate(JVSmartActionDialogDefaultFields& model, const JVJXHomeQuickDataEntity& item,
    const Point& point)
{
    model.setDialogTitle(item.title);
    model.setDialogIconName(item.imageName);
    if (auto theme = JVTheme::theme())
        model.setSelectColor(theme->primary_button_bg_color());
    // The tag carries the data-point id; changeWithDps uses it to find the page a report belongs
    // to, so each page model has to be decorated.
    model.setTag(point.schema.dpId);
}

JVSmartActionDialogModelPtr JVJXHomeDeviceActionUtil::dialogModel(const JVJXHomeQuickDataEntity& item)
{
    // The callbacks of the dialog name no target, so it is stored while the page is built.
    setPubTarget(m_currentDeviceModel, m_currentGroupModel);
    auto point = pointOf(item);
    if (!point)
        return nullptr;
    const std::string& type = point->schema.property.type;
    if (type == "bool")
        return switchModel(item, *point);
    // The input type decides between the two value pages: "countdown" leads to the timer, while
    // "percent" or none leads to the slider.
    if (type == "value")
        return point->kind == JVHomeDpInputKind::Countdown ? timerModel(item, *point) : numberModel(item, *point);
    if (type == "enum")
        return selectorModel(item, *point);
    // A string that is no colour, or any other type, has no page. Callers take the null as a sign
    // to skip the item.
    if (isColourPoint(*point))
        return colourModel(item, *point, point->inputType == "colour");
    return nullptr;
}

JVSmartActionDialogModelPtr JVJXHomeDeviceActionUtil::switchModel(const JVJXHomeQuickDataEntity& item, const Point& point)
{
    auto model = std::make_shared<SwitchModel>();
    decorate(*model, item, point);
    JVHomeDpTexts texts = JVHomeDpTexts::fromDevice(*m_currentDeviceModel);
    model->setDefaultOn(jvsdk_toBool(currentValue(point.schema.dpId)));
    // The texts are the point's own wording for true and false; a missing text leaves the title
    // empty.
    model->setSelectTitle(texts.localizedDpValue(Value(true), point.schema, true).value_or(""));
    model->setNormalTitle(texts.localizedDpValue(Value(false), point.schema, true).value_or(""));
    model->setNormalImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_switch_close"));
    model->setSelectImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_switch_open"));
    return model;
}

JVSmartActionDialogModelPtr JVJXHomeDeviceActionUtil::selectorModel(const JVJXHomeQuickDataEntity& item, const Point& point)
{
    auto model = std::make_shared<SelectorModel>();
    decorate(*model, item, point);
    JVHomeDpTexts texts = JVHomeDpTexts::fromDevice(*m_currentDeviceModel);
    std::string current = jvsdk_toString(currentValue(point.schema.dpId)).value_or("");
    std::vector<std::string> options;
    // The options keep the order of the range, because publishSelect uses the chosen index to look
    // the value up in the range again.
    const auto& range = point.schema.property.range;
    for (std::size_t i = 0; i < range.size(); ++i) {
        auto text = texts.localizedDpValue(Value(range[i]), point.schema, true);
        // An option without a text falls back to a key made from the point's code: for code "Mode"
        // it is "quickop_dp_mode", the same for each such option.
        options.push_back(text && !text->empty() ? *text : lowered("quickop_dp_" + point.schema.code));
        // A current value outside the range sets no index, so the model keeps its default
        // selection.
        if (range[i] == current)
            model->setOriginalSelectIndex(std::int64_t(i));
    }
    model->setDialogOptions(options);
    return model;
}

JVSmartActionDialogModelPtr JVJXHomeDeviceActionUtil::numberModel(const JVJXHomeQuickDataEntity& item, const Point& point)
{
    auto model = std::make_shared<NumberModel>();
    decorate(*model, item, point);
    const auto& property = point.schema.property;
    double v = jvsdk_toDouble(currentValue(point.schema.dpId));
    model->setModelType(1);
    // The device value is turned into the page's terms: a Percent point with range 0 to 1000 and
    // value 250 starts at 25.
    model->setDialogStartValue(JVHomeDpValueConversion::pageValue(point.kind, v, property));
    model->setDialogStep(1);
    if (point.kind == JVHomeDpInputKind::Percent || point.kind == JVHomeDpInputKind::Percent1) {
        // Percent1 has no zero: the lowest raw value shows as 1 and the highest as 100.
        model->setDialogMin(point.kind == JVHomeDpInputKind::Percent ? 0 : 1);
        model->setDialogMax(100);
        model->setUnit("%");
        model->setScale(0);
    } else {
        // A plain value keeps raw limits and a raw start; the scale is passed along. With scale 1,
        // raw 255 is set here, the page reports 25.5, and rawValue makes it 255 again.
        model->setDialogMin(property.min);
        model->setDialogMax(property.max);
        model->setDialogStep(property.step);
        model->setUnit(property.unit);
        model->setScale(property.scale);
    }
    return model;
}

JVSmartActionDialogModelPtr JVJXHomeDeviceActionUtil::timerModel(const JVJXHomeQuickDataEntity& item, const Point& point)
{
    auto model = std::make_shared<TimerModel>();
    decorate(*model, item, point);
    model->setNeedBottomButton(true);
    model->setNeedTimerCycle(true);
    // The same choice is repeated wherever a timer is stopped, so the page returns to the type it
    // was built with.
    model->setTimerSetType(point.isCountdown1 ? 0 : 1);
    double v = jvsdk_toDouble(currentValue(point.schema.dpId));
    // Zero means no countdown is running, and the page then offers the highest value of the point.
    if (v == 0) {
        model->setHasSetTimer(false);
        model->setDialogTimer(point.schema.property.max);
    } else {
        model->setHasSetTimer(true);
        model->setDialogTimer(v);
        // A running countdown changes while the page is open, so home reports are followed and the
        // present value is requested.
        followCountdown();
        queryPoint(point.schema.dpId);
    }
    return model;
}

namespace {

// The device's colour, or full saturation and value of hue 0 for a value
// that is not one.
JVHomeColourValue colourOf(const Value& value)
{
    return JVHomeColourValue::parse(jvsdk_toString(value).value_or("")).value_or(JVHomeColourValue {});
}

std::shared_ptr<NumberModel> percentSlider(int modelType, double start)
{
    auto slider = std::make_shared<NumberModel>();
    slider->setModelType(modelType);
    slider->setDialogMin(0);
    slider->setDialogMax(100);
    slider->setDialogStep(1);
    slider->setUnit("%");
    slider->setDialogStartValue(start);
    return slider;
}

// The page's sliders show the colour the device has.
void showColour(const JVSmartActionDialogModelPtr& model, const JVHomeColourValue& colour)
{
    // A slider that is no NumberModel, or a null one, is passed over.
    auto start = [](const std::shared_ptr<JVSmartActionDialogNumberModelProtocol>& slider, double value) {
        if (auto number = std::dynamic_pointer_cast<NumberModel>(slider))
            number->setDialogStartValue(value);
    };
    // A null model or one of another type matches neither branch, so callers need not check the
    // page first.
    if (auto three = std::dynamic_pointer_cast<ThreeSliderModel>(model)) {
        if (auto hue = std::dynamic_pointer_cast<JVSmartActionDialogSliderColoursModel>(three->coloursModel()))
            hue->setOriginalColorProgress(colour.hueProgress());
        start(three->saturabilityModel(), colour.saturationProgress());
        start(three->intensityModel(), colour.valueProgress());
    } else if (auto two = std::dynamic_pointer_cast<TwoSliderModel>(model)) {
        start(two->saturabilityModel(), colour.saturationProgress());
        start(two->intensityModel(), colour.valueProgress());
    }
}

} // namespace

// The input type "colour" gives three sliders with hue; "colour_sv" gives two, and the hue then
// stays as the device has it.
JVSmartActionDialogModelPtr JVJXHomeDeviceActionUtil::colourModel(const JVJXHomeQuickDataEntity& item, const Point& point,
    bool withHue)
{
    JVHomeColourValue colour = colourOf(currentValue(point.schema.dpId));
    auto saturation = percentSlider(2, colour.saturationProgress());
    auto intensity = percentSlider(1, colour.valueProgress());
    if (!withHue) {
        auto model = std::make_shared<TwoSliderModel>();
        decorate(*model, item, point);
        model->setSaturabilityModel(saturation);
        model->setIntensityModel(intensity);
        return model;
    }
    auto model = std::make_shared<ThreeSliderModel>();
    decorate(*model, item, point);
    auto hue = std::make_shared<JVSmartActionDialogSliderColoursModel>();
    hue->setOriginalColorProgress(colour.hueProgress());
    model->setColoursModel(hue);
    model->setSaturabilityModel(saturation);
    model->setIntensityModel(intensity);
    return model;
}

// A set m_home doubles as the mark that a countdown is being followed: home_device_dpsUpdate and
// synchronizeTimer both do nothing without it.
void JVJXHomeDeviceActionUtil::followCountdown()
{
    m_home = JarvoSmartHomeUtil::currentHome();
    m_home->setDelegate(std::static_pointer_cast<JarvoSmartHomeDelegate>(shared_from_this()));
}

void JVJXHomeDeviceActionUtil::queryPoint(const std::string& dpId)
{
    if (m_currentGroupModel || !m_currentDeviceModel)
        return;
    if (auto device = JarvoSmartDevice::deviceWithDeviceId(m_currentDeviceModel->devId()))
        device->getInitiativeQueryDpsInfoWithDpsArray(Value::array({ Value(dpId) }), nullptr, nullptr);
}

void JVJXHomeDeviceActionUtil::synchronizeTimer()
{
    // Without a followed countdown there is nothing to bring up to date when the dialog closes.
    if (!m_home)
        return;
    // Cleared before the query, so home reports that arrive from now on no longer reach the page
    // models.
    m_home = nullptr;
    if (m_currentEntity)
        queryPoint(keyOf(m_currentEntity->dpId));
}

// ---- dialog results ---------------------------------------------------------

const JVJXHomeQuickDataEntity* JVJXHomeDeviceActionUtil::entityOfPage(std::int64_t page) const
{
    if (page < 0 || std::size_t(page) >= m_pageEntities.size())
        return nullptr;
    return &m_pageEntities[std::size_t(page)];
}

// Uses the same index as entityOfPage; the two lists are filled in pairs and cleared together.
JVSmartActionDialogModelPtr JVJXHomeDeviceActionUtil::modelOfPage(std::int64_t page) const
{
    if (page < 0 || std::size_t(page) >= m_completeModels.size())
        return nullptr;
    return m_completeModels[std::size_t(page)];
}

// A null item or a point that no longer resolves publishes nothing, which lets callbacks pass the
// result of entityOfPage unchecked.
void JVJXHomeDeviceActionUtil::publishPoint(const JVJXHomeQuickDataEntity* item, const Value& value)
{
    if (!item)
        return;
    auto point = pointOf(*item);
    if (!point)
        return;
    publicDps(Value::dict({ { point->schema.dpId, value } }));
}

void JVJXHomeDeviceActionUtil::dialogSwitchIsOn(bool isOn)
{
    publishPoint(m_currentEntity ? &*m_currentEntity : nullptr, Value(isOn));
    // The model takes the new state without waiting for the report, so a redraw in between does
    // not flip the switch back.
    if (auto model = as<SwitchModel>(m_simpleModel))
        model->setDefaultOn(isOn);
}

void JVJXHomeDeviceActionUtil::publishSelect(const JVJXHomeQuickDataEntity* item, std::int64_t index,
    const JVSmartActionDialogModelPtr& model)
{
    auto point = item ? pointOf(*item) : std::nullopt;
    if (!point)
        return;
    const auto& range = point->schema.property.range;
    // For a bool the first option stands for true and the others for false. For an enum the index
    // picks the value: with range { "low", "high" }, index 1 publishes "high", and an index
    // outside the range publishes nothing.
    if (point->schema.property.type == "bool")
        publicDps(Value::dict({ { point->schema.dpId, index == 0 } }));
    else if (index >= 0 && std::size_t(index) < range.size())
        publicDps(Value::dict({ { point->schema.dpId, range[std::size_t(index)] } }));
    if (auto selector = as<SelectorModel>(model))
        selector->setOriginalSelectIndex(index);
}

void JVJXHomeDeviceActionUtil::dialogSelectIndex(std::int64_t index)
{
    publishSelect(m_currentEntity ? &*m_currentEntity : nullptr, index, m_simpleModel);
}

void JVJXHomeDeviceActionUtil::publishSlider(const JVJXHomeQuickDataEntity* item, double x,
    const JVSmartActionDialogModelPtr& model)
{
    auto point = item ? pointOf(*item) : std::nullopt;
    if (!point)
        return;
    // Brings the page value back into the point's range: 25 on a Percent page with range 0 to 1000
    // publishes 250.
    std::int64_t raw = JVHomeDpValueConversion::rawValue(point->kind, x, point->schema.property);
    publicDps(Value::dict({ { point->schema.dpId, raw } }));
    if (auto number = as<NumberModel>(model)) {
        bool percent = point->kind == JVHomeDpInputKind::Percent || point->kind == JVHomeDpInputKind::Percent1;
        // The start value has to stay in the terms numberModel uses: per-cent for the two per-cent
        // pages, raw otherwise. For scale 1 a page value of 25.5 is stored as 255.
        number->setDialogStartValue(percent ? x : double(raw));
    }
}

void JVJXHomeDeviceActionUtil::dialogSliderWithValue(double value)
{
    publishSlider(m_currentEntity ? &*m_currentEntity : nullptr, value, m_simpleModel);
}

void JVJXHomeDeviceActionUtil::dialogDidClickWithTimer(double seconds)
{
    const JVJXHomeQuickDataEntity* item = m_currentEntity ? &*m_currentEntity : nullptr;
    // The cast cuts fractions off, so 59.9 seconds publish as 59.
    publishPoint(item, Value(std::int64_t(seconds)));
    auto point = item ? pointOf(*item) : std::nullopt;
    auto timer = as<TimerModel>(m_simpleModel);
    if (!timer || !point || point->kind != JVHomeDpInputKind::Countdown)
        return;
    // The button works as a toggle: with a timer set, a click marks it stopped, whatever seconds
    // holds.
    if (timer->hasSetTimer()) {
        timer->setHasSetTimer(false);
        timer->setTimerSetType(point->isCountdown1 ? 0 : 1);
    } else if (seconds == 0) {
        // No timer was set and none is asked for, so the page stays as it is.
        return;
    } else {
        timer->setHasSetTimer(true);
        // A value already known and not zero becomes the time shown; with zero the model keeps the
        // time it has.
        double current = jvsdk_toDouble(currentValue(point->schema.dpId));
        if (current != 0)
            timer->setDialogTimer(current);
    }
    redraw();
}

void JVJXHomeDeviceActionUtil::dialogDidClickTopPageIndex(std::int64_t page)
{
    // The entity follows the visible page, so that closing the dialog queries the point of the
    // page last chosen. An unknown page changes nothing.
    if (auto item = entityOfPage(page))
        m_currentEntity = *item;
}

void JVJXHomeDeviceActionUtil::dialogDidChangeSwitchOn_inPageIndex(bool isOn, std::int64_t page)
{
    // Page callbacks find their item by the page number and not by m_currentEntity, which may
    // belong to another page.
    publishPoint(entityOfPage(page), Value(isOn));
    if (auto model = as<SwitchModel>(modelOfPage(page)))
        model->setDefaultOn(isOn);
}

void JVJXHomeDeviceActionUtil::dialogSelectIndex_inPageIndex(std::int64_t index, std::int64_t page)
{
    publishSelect(entityOfPage(page), index, modelOfPage(page));
}

void JVJXHomeDeviceActionUtil::dialogSliderWithValue_inPageIndex(double value, std::int64_t page)
{
    publishSlider(entityOfPage(page), value, modelOfPage(page));
}

void JVJXHomeDeviceActionUtil::dialogColoursSaturabilityProgress_IntensityProgress_inPageIndex(double saturation,
    double intensity, std::int64_t page)
{
    const JVJXHomeQuickDataEntity* item = entityOfPage(page);
    auto point = item ? pointOf(*item) : std::nullopt;
    if (!point)
        return;
    // A light of one hue keeps it.
    int hue = colourOf(currentValue(point->schema.dpId)).hue;
    // The zero for hue is only a filler and is replaced by the device's own hue on the next line.
    // A device at hue 120 stays there when just saturation and intensity move.
    JVHomeColourValue colour = JVHomeColourValue::fromProgress(0, saturation, intensity);
    colour.hue = hue;
    publishPoint(item, Value(JVHomeColourValue::format(colour)));
    // The sliders take the published colour at once, so a redraw before the report does not move
    // them back.
    showColour(modelOfPage(page), colour);
}

void JVJXHomeDeviceActionUtil::dialogColoursSaturabilityWithColor_colorProgress_saturabilityValue_intensityValue_inPageIndex(
    UIColorPtr, std::int64_t colorProgress, double saturation, double intensity, std::int64_t page)
{
    // The colour object passed in is not used; the published value is built from the three
    // progress numbers alone.
    JVHomeColourValue colour = JVHomeColourValue::fromProgress(double(colorProgress), saturation, intensity);
    publishPoint(entityOfPage(page), Value(JVHomeColourValue::format(colour)));
    showColour(modelOfPage(page), colour);
}

void JVJXHomeDeviceActionUtil::dialogTimerClickWithTimerInPageIndex(std::int64_t page)
{
    const JVJXHomeQuickDataEntity* item = entityOfPage(page);
    // Publishing zero is how a running countdown is stopped.
    publishPoint(item, Value(std::int64_t(0)));
    auto point = item ? pointOf(*item) : std::nullopt;
    auto timer = as<TimerModel>(modelOfPage(page));
    if (!timer || !point || point->kind != JVHomeDpInputKind::Countdown)
        return;
    timer->setHasSetTimer(false);
    // The time last shown is kept as the default for the stopped page.
    timer->setDialogDefaultTimer(timer->dialogTimer());
    timer->setTimerSetType(point->isCountdown1 ? 0 : 1);
    redraw();
}

void JVJXHomeDeviceActionUtil::dialogTimerClickWithSetTimer_inPageIndex(double seconds, std::int64_t page)
{
    // Only publishes: the page switches to the running state once the report arrives and changeDps
    // marks the timer as set.
    publishPoint(entityOfPage(page), Value(std::int64_t(seconds)));
}

// Relies on the target that showQuickOpViewBy stored before the view was shown.
void JVJXHomeDeviceActionUtil::quickOpView_publishDps(JVQuickOpContentView&, const Value& dps) { publicDps(dps); }

// ---- following reports ------------------------------------------------------

void JVJXHomeDeviceActionUtil::device_dpsUpdate(JarvoSmartDevice& device, const Value& dps)
{
    // The delegate stays attached after a dialog closes, so the open dialog is checked as well as
    // the id.
    if (!m_manager.lock() || !m_currentDevice || device.devId() != m_currentDevice->devId())
        return;
    changeWithDps(dps);
}

void JVJXHomeDeviceActionUtil::group_dpsUpdate(JarvoSmartGroup& group, const Value& dps)
{
    if (!m_manager.lock() || !m_currentGroup || group.groupId() != m_currentGroup->groupId())
        return;
    changeWithDps(dps);
}

void JVJXHomeDeviceActionUtil::home_device_dpsUpdate(JarvoSmartHome&, const Device& device, const Value& dps)
{
    // A countdown shows its own device's time, never another device's
    // report under the same data-point id.
    if (!m_home || !device || !m_currentDeviceModel || m_currentGroupModel
        || device->devId() != m_currentDeviceModel->devId() || (m_simpleModel && !m_currentEntity))
        return;
    // A simple dialog has no page entities, so the second condition gives it exactly one pass,
    // ended by the break below. A paged dialog goes through all its pages.
    for (std::size_t i = 0; i < m_pageEntities.size() || (i == 0 && m_simpleModel); ++i) {
        auto model = m_simpleModel ? m_simpleModel : m_completeModels[i];
        const auto& item = m_simpleModel ? *m_currentEntity : m_pageEntities[i];
        auto timer = as<TimerModel>(model);
        auto point = pointOf(item);
        // Only a timer that is marked as set follows the report; a stopped page keeps its time
        // even if the report names its point.
        if (!timer || !point || !timer->hasSetTimer() || !dps.contains(point->schema.dpId))
            continue;
        double seconds = jvsdk_toDouble(dps[point->schema.dpId]);
        // A zero is not shown as a time here; changeDps turns the page back to its stopped state
        // when the bound device reports it.
        if (seconds != 0)
            timer->setDialogTimer(seconds);
        redraw();
        if (m_simpleModel)
            break;
    }
}

void JVJXHomeDeviceActionUtil::changeWithDps(const Value& dps)
{
    if (!dps.isDictionary())
        return;
    // A device's record is the cache's, which took the report already; a
    // group's stand-in model is this dialog's own.
    if (m_currentDeviceModel && m_currentGroupModel) {
        // A report may name only some points, so it is laid over the known values: { "1": true,
        // "2": 50 } with a report { "2": 60 } becomes { "1": true, "2": 60 }.
        Value merged = m_currentDeviceModel->dps();
        if (!merged.isDictionary())
            merged = Value::dict();
        for (const auto& [key, value] : dps.dictionaryValue())
            merged.set(key, value);
        m_currentDeviceModel->setDps(merged);
    }
    // The tags select the pages to change; a report without a page's point leaves that page's
    // model alone.
    if (m_simpleModel) {
        if (dps.contains(m_simpleModel->tag()))
            changeDps(dps, m_simpleModel, m_simpleModel->tag());
    } else {
        for (const auto& model : m_completeModels)
            if (dps.contains(model->tag()))
                changeDps(dps, model, model->tag());
    }
    // Runs once after all pages have been changed, so a report with several points draws a single
    // time.
    redraw();
}

void JVJXHomeDeviceActionUtil::changeDps(const Value& dps, const JVSmartActionDialogModelPtr& model,
    const std::string& key)
{
    if (!m_currentDeviceModel)
        return;
    JVHomeDpTexts texts = JVHomeDpTexts::fromDevice(*m_currentDeviceModel);
    auto schema = texts.getSchemaByDpId(Value(key));
    if (!schema)
        return;
    // A nil value carries no state and would otherwise turn a switch off or a slider to its zero
    // value.
    const Value& r = dps[schema->dpId];
    if (r.isNil())
        return;
    auto kind = JVHomeDpValueConversion::kindOf(texts.inputTypeForSchema(*schema));
    if (auto selector = as<SelectorModel>(model)) {
        const auto& range = schema->property.range;
        // A value that is not in the range leaves the present selection in place.
        for (std::size_t i = 0; i < range.size(); ++i)
            if (range[i] == jvsdk_toString(r).value_or(""))
                selector->setOriginalSelectIndex(std::int64_t(i));
    } else if (auto onOff = as<SwitchModel>(model)) {
        onOff->setDefaultOn(jvsdk_toBool(r));
    } else if (auto number = as<NumberModel>(model)) {
        // Uses the same conversion as numberModel, so a report and a newly opened page agree:
        // Percent1 with range 0 to 990 and raw 490 gives 50.
        number->setDialogStartValue(JVHomeDpValueConversion::pageValue(kind, jvsdk_toDouble(r), schema->property));
    } else if (as<TwoSliderModel>(model) || as<ThreeSliderModel>(model)) {
        // Unlike colourOf, text that cannot be parsed changes nothing, so an odd report does not
        // move the sliders to the default colour.
        if (auto colour = JVHomeColourValue::parse(jvsdk_toString(r).value_or("")))
            showColour(model, *colour);
    } else if (auto timer = as<TimerModel>(model)) {
        double seconds = jvsdk_toDouble(r);
        if (seconds == 0) {
            timer->setHasSetTimer(false);
            // The default takes the present time first; the next line then overwrites that time
            // with the highest value of the point.
            timer->setDialogDefaultTimer(timer->dialogTimer());
            timer->setDialogTimer(schema->property.max);
        } else {
            timer->setHasSetTimer(true);
            timer->setDialogTimer(seconds);
            // The dialog may have opened with no countdown running, so following starts here when
            // a report shows one.
            followCountdown();
        }
    }
}

void JVJXHomeDeviceActionUtil::redraw()
{
    auto manager = m_manager.lock();
    // A dialog already closed, or one without a centre view, ends the redraw here, so callers need
    // not check.
    auto center = manager ? manager->centerView() : nullptr;
    if (!center)
        return;
    // The centre view's type decides how to refresh. The page collection covers paged dialogs, and
    // the others belong to one-page dialogs. The switch view is handed m_simpleModel again instead
    // of a refresh call.
    if (auto pages = std::dynamic_pointer_cast<JVSmartActionDialogCenterCollectionView>(center))
        pages->refreshView();
    else if (auto slider = std::dynamic_pointer_cast<JVSmartActionDialogNumericSliderView>(center))
        slider->refreshView();
    else if (auto selector = std::dynamic_pointer_cast<JVSmartActionDialogSelectorTableView>(center))
        selector->refreshView();
    else if (auto timer = std::dynamic_pointer_cast<JVSmartActionDialogTimerBaseView>(center))
        timer->refreshView();
    else if (auto onOff = std::dynamic_pointer_cast<JVSmartActionDialogSwitchView>(center))
        onOff->setModel(as<SwitchModel>(m_simpleModel));
}
