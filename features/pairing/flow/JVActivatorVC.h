#pragma once
// JVActivatorVC: the flow page, the screen that holds one pairing run. It
// makes the flow of a link mode by name ("<mode name>Factory", e.g.
// "JVLinkModeEZFactory"), shows the step views the flow hands it and
// restarts the flow on a mode switch. A mode with no flow here shows a
// "not available" error.
//
// JVLinkModeFactory is the flow base: the run's configuration, its step,
// the end of pairing (renames, then the panel of exactly one clean device,
// else back to the navigation root) and the failure page.
//
// Thread rule: main queue.

#include <memory>
#include <optional>
#include <string>

#include "features/pairing/flow/JVALinkModeView.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "features/pairing/model/JVPairingModels.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/foundation/NSObject.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"
#include "uikit/base/JXBaseViewController.h"

class JVActivatorVC;
class JVActivatorFeedbackVC;
class JVAActivatorPrepareView;

class JVLinkModeFactory : public NSObject {
    JV_CLASS(JVLinkModeFactory, NSObject)
public:
    virtual int linkMode() const { return JVLinkModeDefault; }
    void setup(const std::shared_ptr<JVActivatorVC>& page, JVDeviceCategoryModel category, JVLinkModeConfig config = {});
    // Enters the first step; the base refuses with "not available".
    virtual void start();
    // Enters at a later step with what another flow handed over in the
    // configuration's parameters (the EZ flow's hand-over); a flow without
    // such steps starts as usual.
    virtual void startAtStep(int step)
    {
        (void)step;
        start();
    }
    // Detaches from the kit; nothing more reaches the page.
    virtual void stop() { }
    int currentStep() const { return m_step; }
    JVLinkModeConfig& config() { return m_config; }
    const JVDeviceCategoryModel& category() const { return m_category; }

    // Renames the devices whose names changed and puts each into its chosen
    // room, every change on its own and all at once, then ends the flow as
    // the end of pairing says: the panel only for exactly one device, added
    // cleanly with its changes made.
    void finish(const std::vector<JVAddDeviceResultModel>& results, const std::function<std::string(const std::string&)>& nameFor,
        const std::function<std::int64_t(const std::string&)>& roomFor, std::function<void()> whenFailed);
    // The end of pairing once the renames and room moves are done
    // (`failureDeviceCount` room moves refused, `changesFailed` when any
    // change failed): back to the navigation root, and the panel of the one
    // device when it came cleanly and every change was made.
    virtual void refreshDataAndGoPanelIfNeed(const std::shared_ptr<UINavigationController>& nav,
        const std::vector<JVAddDeviceResultModel>& results, int failureDeviceCount, bool changesFailed);
    // The current home's rooms as a sheet; the choice goes to `chosen`.
    // The failure page for this flow's mode; the other mode offered when
    // `otherMode` is not 0.
    // `overResult`: opened from a result row, it closes back to the results.
    void showFailure(const std::optional<NSError>& error, int otherMode, bool overResult = false);
    // The error page of a device's own error type (JVDeviceConfigError).
    void showDeviceFailure(std::uint64_t type);
    // A search that ran out, as an alert over the flow page: the failure
    // picture and `title` ("The device could not be added" when empty);
    // "OK" goes back to the add-device page (else one page back), "Help"
    // opens the FAQ of `linkMode` and keeps the alert.
    void showFailureAlertView(int linkMode, const std::string& title);
    // Pushes a failure page for this flow, set up by `setUp` first.
    void pushFailurePage(const std::function<void(JVActivatorFeedbackVC&)>& setUp);
    // A prepare step's help: the guide page at `url`, over the running flow
    // (its Wi-Fi answers only close it).
    void gotoH5(const std::string& url);
    // The prepare step's instruction, button title, picture and help from
    // the product's data for this flow's mode, where it has them.
    void fillPrepare(JVAActivatorPrepareView& view);
    // One of the help pages the steps offer (the router's, the network
    // failure's, the FAQ), by its app-link key; a region without it opens nothing.
    void openHelpPage(int kind);
    static std::string helpPageKey(int kind);

protected:
    std::shared_ptr<JVActivatorVC> page() const { return m_page.lock(); }
    // The step on screen; the page's bar follows it.
    void setStep(int step);
    // The result step (3), wired to the end of pairing: Done stops the flow
    // and then renames, places and ends as finish() does; a row of a
    // refused device opens the failure page with its error.
    std::shared_ptr<JVAActivatorAddDeviceResultView> makeResultStep();
    // A device the run brought: the result step shows at the first (the
    // search step's countdown stopped) and holds each device once.
    void addDeviceResult(const JVAddDeviceResultModel& result, const std::shared_ptr<JVAActivatorSearchDeviceView>& search);
    // A result row of a device record and the error it came with.
    static JVAddDeviceResultModel resultModel(const JarvoSmartDeviceModel& device, const std::optional<NSError>& error);
    std::shared_ptr<JVAActivatorAddDeviceResultView> resultStep() const { return m_resultStep; }
    // Lets go of the pairing kit: its delegate when that is `flow`, and its
    // Wi-Fi run when `running` (cleared).
    static void releaseKit(const JarvoSmartActivatorDelegate* flow, bool& running);

private:
    std::weak_ptr<JVActivatorVC> m_page;
    JVDeviceCategoryModel m_category;
    JVLinkModeConfig m_config;
    std::shared_ptr<JVAActivatorAddDeviceResultView> m_resultStep;
    int m_step { 0 };
};

class JVActivatorVC : public JXBaseViewController, public JVNavigationBarScreenProtocol,
                      public JVActivatorLinkModeViewDelegate {
    JV_CLASS(JVActivatorVC, JXBaseViewController)
public:
    // Swipe-back stays off while the page shows: a half-made swipe would
    // leave a run going with nothing on screen.
    void viewDidAppear(bool animated) override;
    JVActivatorVC() = default;
    explicit JVActivatorVC(JVDeviceCategoryModel category) : m_category(std::move(category)) { }
    ~JVActivatorVC() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;
    // Once a run is under way, back asks before it ends the run.
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    void cancelItemAction(JVNavigationBarItem& item);
    void leave();

    // The gateway a sub-device flow pairs through (a gateway's own pages
    // give it); every flow of the page gets it in its configuration.
    void setGatewayId(std::string gwId) { m_gwId = std::move(gwId); }
    // A token made elsewhere for the page's first flow (the capture
    // device's route); flows made later ask for their own.
    void setStartToken(std::string token) { m_startToken = std::move(token); }
    // The mode the page starts in (the guide's pick); else the product's first.
    void setInitialLinkMode(int mode) { m_initialMode = mode; }
    // The step that mode starts at (its first when 0): the guide page's
    // answer skips the prepare step it stood for.
    void setInitialStep(int step) { m_initialStep = step; }
    int initialLinkMode() const { return m_initialMode; }
    // Makes the mode's flow (stopping the one before) and enters its first step.
    void setLinkMode(int mode);
    // A switch of mode: the mode's flow at `step` (its first step when 0),
    // going on with the run's token when `sameRun`.
    void startLinkMode(int mode, int step, bool sameRun);
    // Where a switch to `mode` starts: the classic prepare step (1), or the
    // guide pages (13) when the mode has some and the product enables them,
    // else the simple prepare step (16).
    int prepareStepFor(const JVALinkModeModel& mode) const;
    // The mode's flow again from its first step, without the typed password.
    void restartLinkMode(int mode);
    int linkMode() const { return m_mode; }
    std::shared_ptr<JVLinkModeFactory> flow() const { return m_flow; }
    // Switches to the Bluetooth flow at `step` with the devices the
    // background discovery found, keeping the run's Wi-Fi (the EZ flow's
    // hand-over: one device at step 14, several at the list, step 8).
    void gotoStep(int step, const JVActivatorDeviceModels& devices, const JVLinkModeConfig& config);
    // The factory class a mode's flow is made from.
    static std::string factoryNameForLinkMode(int mode);

    // Slides the step in over the one before (from the right; from below
    // when `modal`); the step views stack in the page's container.
    void showStep(const std::shared_ptr<UIView>& step, bool modal = false);
    std::shared_ptr<JVNewAddDeviceView> container() const { return m_container; }
    std::shared_ptr<UIView> currentStepView() const { return m_stepView; }
    const JVDeviceCategoryModel& category() const { return m_category; }
    // Only for a product of more than one link mode.
    std::shared_ptr<JVALinkModeView> linkModeView() const { return m_linkModeView; }
    // The bar's right item for the step on screen: the switcher on a
    // prepare step (1, 13, 16) of a product of several modes; on any other
    // step an empty item, so no switch can cut a run short.
    void setCurrentStep(int step);
    void setTopBarViewRightButtonTitleNull();
    // The switcher's choice: the flow again in that mode, and a toast naming it.
    void selectedLinkmode(const JVALinkModeModel& mode) override;
    static bool isPrepareStep(int step);

private:
    JVDeviceCategoryModel m_category;
    std::string m_gwId;
    std::string m_startToken;
    int m_initialMode { JVLinkModeDefault };
    int m_initialStep { 0 };
    int m_mode { JVLinkModeDefault };
    std::shared_ptr<JVLinkModeFactory> m_flow;
    std::shared_ptr<UIView> m_stepView;
    std::shared_ptr<JVNewAddDeviceView> m_container;
    std::shared_ptr<JVALinkModeView> m_linkModeView;
};
