#pragma once
// What a user does to a device or group tile: the quick switch (the
// negated switch data point, published), a quick item (a bool toggled at
// once, any other point through a value dialog), the paged dialog of all a
// tile's quick items, and the publishing of every dialog result. An open
// dialog follows its device's (or group's) reports, a running countdown
// included.
//
//   auto actions = JVJXHomeDeviceActionUtil::sharedInstance();
//   actions->switchDevice(deviceModel, nullptr, nullptr);
//   actions->showSimpleDialogBy(deviceModel, nullptr, tile.quickDatas->at(0));
//
// Rules this class keeps:
//   - single and paged number pages convert with JVHomeDpValueConversion,
//     so one page value publishes one number;
//   - each page of the paged dialog stays paired with the item it was made
//     for (items without a page are left out of both), and a page's result
//     goes to that page's data point;
//   - nothing is published without a data-point id, nor as an empty
//     dictionary;
//   - a running countdown follows only reports of its own device;
//   - a colour point (JVHomeColourValue) pages its colour, saturation and
//     intensity, or, for a light of one hue, saturation and intensity;
//     each move publishes the whole colour;
//   - every failed publish is shown: 1507 (outside the schema) as
//     "jv_illegal_dp_data", anything else as the error itself.
//
// A quick item held down opens the compact control of its point in an
// alert (options for an enum, a slider for a plain or per-cent value), which
// publishes each change at once; other points take the quick item's road.
//
// Thread-safety: main thread; the instance is made once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/home/JVJXHomeDataEntity.h"
#include "features/home/actions/JVDeviceAnswerWatch.h"
#include "features/home/actions/JVHomeDpValueConversion.h"
#include "features/home/actions/JVQuickOpContentView.h"
#include "features/panel/actiondialog/JVDFCompleteDialogEventDelegate.h"
#include "features/panel/actiondialog/JVSmartActionDialog.h"
#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "features/panel/actiondialog/JVSmartActionDialogEventDelegates.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Objects/JarvoSmartHome.h"

class UIView;

class JVJXHomeDeviceActionUtil : public JVSmartActionDialogSwitchDelegate,
                                 public JVSmartActionDialogSelectorDelegate,
                                 public JVDFNumberSliderEventDelegate,
                                 public JVDFTimerDialogEventDelegate,
                                 public JVDFCompleteDialogEventDelegate,
                                 public JarvoSmartDeviceDelegate,
                                 public JarvoSmartGroupDelegate,
                                 public JarvoSmartHomeDelegate,
                                 public JVQuickOpContentViewDelegate,
                                 public std::enable_shared_from_this<JVJXHomeDeviceActionUtil> {
public:
    using DevicePtr = std::shared_ptr<JarvoSmartDeviceModel>;
    using GroupPtr = std::shared_ptr<JarvoSmartGroupModel>;
    using Success = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;

    static std::shared_ptr<JVJXHomeDeviceActionUtil> sharedInstance();

    // Publishes the negated switch point; an offline device, or one without
    // a switch point, opens its panel instead. `complete` hears whether it
    // published.
    void switchDevice(const DevicePtr& device, const GroupPtr& group, std::function<void(bool)> complete);
    void deviceClicked(const DevicePtr& device, const GroupPtr& group);
    // Voice control, when the speech module is there.
    void showSpech();
    void showSimpleDialogBy(const DevicePtr& device, const GroupPtr& group, const JVJXHomeQuickDataEntity& item);
    void showCompleteDialogBy(const DevicePtr& device, const GroupPtr& group,
        const std::vector<JVJXHomeQuickDataEntity>& items);
    void showQuickOpViewBy(const DevicePtr& device, const GroupPtr& group, const JVJXHomeQuickDataEntity& item);
    void publishDps(const Value& dps, const DevicePtr& device, const GroupPtr& group, bool isGroup, Success success,
        Failure failure);

    // Where a toast of a bool quick item shows; the key window without one.
    void setToastView(std::weak_ptr<UIView> view) { m_toastView = std::move(view); }

    // What the open dialog stands for, for tests and the controller.
    JVSmartActionDialogManager manager() const { return m_manager.lock(); }
    const JVSmartActionDialogModelPtr& simpleModel() const { return m_simpleModel; }
    const std::vector<JVSmartActionDialogModelPtr>& completeModels() const { return m_completeModels; }
    const std::vector<JVJXHomeQuickDataEntity>& pageEntities() const { return m_pageEntities; }
    const std::optional<JVJXHomeQuickDataEntity>& currentEntity() const { return m_currentEntity; }
    const DevicePtr& currentDeviceModel() const { return m_currentDeviceModel; }
    const GroupPtr& currentGroupModel() const { return m_currentGroupModel; }
    const std::shared_ptr<JarvoSmartHome>& home() const { return m_home; }
    // The quick-operation view on screen, if any.
    const std::shared_ptr<JVQuickOpContentView>& contentView() const { return m_contentView; }

    // The failure every publish shows.
    static void showPublishError(const NSError& error);
    // How long a switched device has to report the new state before the
    // user is told it did not answer.
    static constexpr double kAnswerSeconds = JVDeviceAnswerWatch::kAnswerSeconds;
    // Starts watching the device's reports for `value` under `key`; the
    // returned call says whether the publish went out (false: stop
    // watching), after which the user hears of no answer by kAnswerSeconds.
    static std::function<void(bool)> expectAnswer(const DevicePtr& device, const std::string& key, const Value& value);

    // Single-page dialogs.
    void dialogSwitchIsOn(bool isOn) override;
    void dialogSelectIndex(std::int64_t index) override;
    void dialogSliderWithValue(double value) override;
    void dialogDidClickWithTimer(double seconds) override;

    // The paged dialog.
    bool respondsToDialogDidClickTopPageIndex() const override { return true; }
    void dialogDidClickTopPageIndex(std::int64_t page) override;
    bool respondsToDialogDidChangeSwitchOn() const override { return true; }
    void dialogDidChangeSwitchOn_inPageIndex(bool isOn, std::int64_t page) override;
    bool respondsToDialogSelectIndex() const override { return true; }
    void dialogSelectIndex_inPageIndex(std::int64_t index, std::int64_t page) override;
    bool respondsToDialogSliderWithValue() const override { return true; }
    void dialogSliderWithValue_inPageIndex(double value, std::int64_t page) override;
    bool respondsToDialogColoursSaturabilityProgress() const override { return true; }
    void dialogColoursSaturabilityProgress_IntensityProgress_inPageIndex(double saturation, double intensity,
        std::int64_t page) override;
    bool respondsToDialogColoursSaturabilityWithColor() const override { return true; }
    void dialogColoursSaturabilityWithColor_colorProgress_saturabilityValue_intensityValue_inPageIndex(UIColorPtr color,
        std::int64_t colorProgress, double saturation, double intensity, std::int64_t page) override;
    bool respondsToDialogTimerClickWithTimer() const override { return true; }
    void dialogTimerClickWithTimerInPageIndex(std::int64_t page) override;
    bool respondsToDialogTimerClickWithSetTimer() const override { return true; }
    void dialogTimerClickWithSetTimer_inPageIndex(double seconds, std::int64_t page) override;

    // A quick-operation view's value, published like a dialog's.
    void quickOpView_publishDps(JVQuickOpContentView& view, const Value& dps) override;

    // Reports.
    void device_dpsUpdate(JarvoSmartDevice& device, const Value& dps) override;
    void group_dpsUpdate(JarvoSmartGroup& group, const Value& dps) override;
    void home_device_dpsUpdate(JarvoSmartHome& home, const Device& device, const Value& dps) override;

private:
    struct Point {
        JarvoSmartSchemaModel schema;
        JVHomeDpInputKind kind { JVHomeDpInputKind::Plain };
        bool isCountdown1 { false };
        std::string inputType;
    };

    std::optional<Point> pointOf(const JVJXHomeQuickDataEntity& item) const;
    JVSmartActionDialogModelPtr dialogModel(const JVJXHomeQuickDataEntity& item);
    JVSmartActionDialogModelPtr switchModel(const JVJXHomeQuickDataEntity& item, const Point& point);
    JVSmartActionDialogModelPtr selectorModel(const JVJXHomeQuickDataEntity& item, const Point& point);
    JVSmartActionDialogModelPtr numberModel(const JVJXHomeQuickDataEntity& item, const Point& point);
    JVSmartActionDialogModelPtr timerModel(const JVJXHomeQuickDataEntity& item, const Point& point);
    // A colour point's page: colour, saturation and intensity, or, for a
    // light of one hue, saturation and intensity.
    JVSmartActionDialogModelPtr colourModel(const JVJXHomeQuickDataEntity& item, const Point& point, bool withHue);
    void decorate(JVSmartActionDialogDefaultFields& model, const JVJXHomeQuickDataEntity& item, const Point& point);
    static bool isColourPoint(const Point& point);
    // The paged dialog of the items that have a page (the target already set).
    void showPagedDialog(const DevicePtr& device, const GroupPtr& group, const std::vector<JVJXHomeQuickDataEntity>& items);

    void setPubTarget(const DevicePtr& device, const GroupPtr& group);
    void switchButtonBy(const DevicePtr& device, const Value& dpId, const GroupPtr& group);
    void bind(const DevicePtr& device, const GroupPtr& group);
    bool isOffline(const DevicePtr& device, const GroupPtr& group) const;
    // Points the util at the tapped target; no point when it is offline or the item has none.
    std::optional<Point> targetPoint(const DevicePtr& device, const GroupPtr& group, const JVJXHomeQuickDataEntity& item);
    void publicDps(const Value& dps);
    Value currentValue(const std::string& dpId) const;
    void followCountdown();
    void queryPoint(const std::string& dpId);
    void synchronizeTimer();
    void clearDialog();
    void onDismiss(JVSmartActionDialogManager manager);
    void changeWithDps(const Value& dps);
    void changeDps(const Value& dps, const JVSmartActionDialogModelPtr& model, const std::string& key);
    void redraw();

    // The item a paged result belongs to: the page's own.
    const JVJXHomeQuickDataEntity* entityOfPage(std::int64_t page) const;
    JVSmartActionDialogModelPtr modelOfPage(std::int64_t page) const;
    void publishSlider(const JVJXHomeQuickDataEntity* item, double x, const JVSmartActionDialogModelPtr& model);
    void publishSelect(const JVJXHomeQuickDataEntity* item, std::int64_t index, const JVSmartActionDialogModelPtr& model);
    void publishPoint(const JVJXHomeQuickDataEntity* item, const Value& value);

    std::shared_ptr<JarvoSmartHome> m_home;
    std::shared_ptr<JarvoSmartDevice> m_pubDevice;
    std::shared_ptr<JarvoSmartGroup> m_pubGroup;
    DevicePtr m_currentDeviceModel;
    GroupPtr m_currentGroupModel;
    std::optional<JVJXHomeQuickDataEntity> m_currentEntity;
    std::weak_ptr<JVActionDialogViewManagerProtocol> m_manager;
    std::vector<JVJXHomeQuickDataEntity> m_pageEntities;
    std::vector<JVSmartActionDialogModelPtr> m_completeModels;
    JVSmartActionDialogModelPtr m_simpleModel;
    std::shared_ptr<JarvoSmartDevice> m_currentDevice;
    std::shared_ptr<JarvoSmartGroup> m_currentGroup;
    std::shared_ptr<JVQuickOpContentView> m_contentView;
    std::weak_ptr<UIView> m_toastView;
};
