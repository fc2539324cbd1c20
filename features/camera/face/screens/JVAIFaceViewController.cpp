/*
 * Runs one camera's face page by joining a presenter, which holds the people and their selection,
 * to views that show what it reports. viewDidLoad builds the views, subscribes to the presenter's
 * counts and reads the switch from the camera; viewWillAppear then fetches the people and the
 * service state at every showing. Answers come back through callbacks that hold the screen weakly.
 * The presenter's control type decides what a tap on a face does, and edit mode changes it
 * together with the navigation items, the grid's frame and the bottom buttons.
 */
#include "features/camera/face/screens/JVAIFaceViewController.h"

#include <algorithm>

#include "features/camera/face/JVAIFaceMarkPresenter.h"
#include "features/camera/face/screens/JVAIFaceConfrimViewController.h"
#include "features/camera/face/screens/JVAIFaceDetailViewController.h"
#include "features/camera/face/screens/JVAIFacePurchaseLink.h"
#include "features/camera/face/screens/JVAIIdentificationRecordViewController.h"
#include "features/camera/face/screens/JVAIValueAddedServiceViewController.h"
#include "features/camera/face/views/JVFaceStyle.h"
#include "features/panel/web/JVHybridContainerVC.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIImageJVHelpers.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVAIFaceViewController);
// These names must match the members declared in the header, so a member that is renamed there has
// to be renamed here as well.
JV_INSTANCE_VARIABLES(JVAIFaceViewController, m_grid, m_tip, m_hint, m_switchTitle, m_switch, m_serviceTitle,
    m_stateLabel, m_recordTitle, m_merge, m_delete, m_policyLabel, m_switchRow, m_serviceRow, m_arrow, m_recordRow,
    m_recordArrow, m_buttons, m_policy)

namespace {

// Picks a bottom distance by screen shape: notchInset(34, 8) is 34 on a notch screen and 8 on
// others.
double notchInset(double notch, double other) { return JV_IsNotchScreen() ? notch : other; }

std::shared_ptr<UIView> whiteRow()
{
    auto row = std::make_shared<UIView>();
    row->setBackgroundColor(UIColor::whiteColor());
    return row;
}

} // namespace

// Made on first use and then kept. With no device the home id falls back to 0, and a presenter
// made that way keeps it, so the device id has to be set before anything calls this.
std::shared_ptr<JVAIFacePresenter> JVAIFaceViewController::presenter()
{
    if (!m_presenter) {
        auto model = device() ? device()->deviceModel() : nullptr;
        m_presenter = JVAIFacePresenter::create(model ? model->homeId() : 0);
    }
    return m_presenter;
}

// Only a device that was found is kept. While the id is empty or the lookup gives null, the next
// call tries again, so callers must be ready for null.
std::shared_ptr<JarvoSmartDevice> JVAIFaceViewController::device()
{
    if (!m_device && !m_devId.empty())
        m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    return m_device;
}

// Uses the id from the device's model where there is one, else the id the screen was given. Like
// the presenter it is made once, so a later setDevId does not reach it.
std::shared_ptr<JarvoSmartCameraDPManager> JVAIFaceViewController::manager()
{
    if (!m_manager) {
        auto model = device() ? device()->deviceModel() : nullptr;
        m_manager = JarvoSmartCameraDPManager::initWithDeviceId(model ? model->devId() : m_devId);
    }
    return m_manager;
}

// False when the device or its model is missing, so an unknown camera is treated as one that does
// not sell the service: no state query, no purchase dialog, and the record row directly under the
// switch.
bool JVAIFaceViewController::paidService()
{
    auto model = device() ? device()->deviceModel() : nullptr;
    return model && model->attributeIsSupport(kPaidServiceBit);
}

// The order matters. The plain state is reset first because buildLayout reads the switch value;
// the grid has to exist before observePresenter, whose callback reloads it; and readSwitch comes
// last so that the camera's value replaces the initial false on a control that already exists.
void JVAIFaceViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF5F5F5));
    setUpNormalNav();
    m_frSwitchOn = false;
    m_editMode = false;
    m_fullSelectMode = false;
    m_serviceState = -1;
    m_modelArr = std::make_shared<Models>();
    buildLayout();
    m_grid->reloadData(true);
    observePresenter();
    checkStrangers();
    readSwitch();
}

// Runs again when the user returns from a pushed page, so a service bought or a person changed
// there shows up without reopening this screen.
void JVAIFaceViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    loadAquaintances();
    queryServiceState();
}

// Creates the views and their handlers once; apart from the grid, their frames come from
// viewDidLayoutSubviews. It needs the controller to be owned by a shared_ptr, since sharedFromThis
// supplies the grid's data source and delegate.
void JVAIFaceViewController::buildLayout()
{
    auto self = sharedFromThis<JVAIFaceViewController>();
    std::weak_ptr<JVAIFaceViewController> weak = self;
    m_hint = jvFaceLabel(12, 0x989898, jv_localized("ipc_ai_fr_switch_tip"));
    m_hint->setNumberOfLines(0);
    view()->addSubview(m_hint);

    m_switchRow = whiteRow();
    m_switchTitle = jvFaceLabel(16, 0x303030, jv_localized("ipc_ai_fr_switch"));
    m_switch = std::make_shared<UISwitch>();
    m_switch->setOn(m_frSwitchOn);
    m_switch->setAccessibilityIdentifier("jarvo_ai_face_switch");
    // A screen reader names the switch by its row.
    m_switch->setAccessibilityLabel(jv_localized("ipc_ai_fr_switch"));
    // The controller owns the switch and the switch owns this handler, so a strong pointer here
    // would be a cycle that keeps the screen alive after it is closed. The other handlers below
    // follow the same rule.
    m_switch->addTarget([weak](UIControl&) {
        if (auto s = weak.lock())
            s->switchAction();
    }, UIControlEventTouchUpInside);
    m_switchRow->addSubview(m_switchTitle);
    m_switchRow->addSubview(m_switch);
    view()->addSubview(m_switchRow);

    m_serviceRow = whiteRow();
    m_serviceRow->setAccessibilityIdentifier("jarvo_ai_face_service_row");
    m_serviceTitle = jvFaceLabel(16, 0x303030, jv_localized("ipc_ai_fr_service_status"));
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow"));
    m_stateLabel = jvFaceLabel(12, 0x22242C);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_serviceTitle, m_arrow, m_stateLabel })
        m_serviceRow->addSubview(part);
    // A row opens its page on a tap.
    auto opens = [weak](UIView& row, void (JVAIFaceViewController::*open)()) {
        // The member function pointer lets both rows share this code. Only the Recognized state
        // opens the page, so other state changes of the gesture push nothing.
        auto tap = std::make_shared<UITapGestureRecognizer>();
        tap->addTarget([weak, open](UIGestureRecognizer& g) {
            if (auto s = weak.lock(); s && g.state() == UIGestureRecognizerStateRecognized)
                (s.get()->*open)();
        });
        row.addGestureRecognizer(tap);
    };
    opens(*m_serviceRow, &JVAIFaceViewController::openServicePage);
    view()->addSubview(m_serviceRow);

    // The home's sightings, by every camera of the home.
    m_recordRow = whiteRow();
    m_recordRow->setAccessibilityIdentifier("jarvo_ai_face_record_row");
    m_recordTitle = jvFaceLabel(16, 0x303030, jv_localized("ipc_ai_fr_record_list_title"));
    m_recordArrow = std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow"));
    m_recordRow->addSubview(m_recordTitle);
    m_recordRow->addSubview(m_recordArrow);
    opens(*m_recordRow, &JVAIFaceViewController::openRecordList);
    // Added after the service row on purpose or not, the order counts: where no service is sold
    // both rows get the same frame, and this opaque one covers the other and takes its taps.
    view()->addSubview(m_recordRow);

    // The grid gets its frame here and in the edit mode switches, not in the layout pass.
    m_grid = JVFaceCollectionView::create(normalGridFrame());
    m_grid->setBackgroundColor(UIColor::whiteColor());
    m_grid->setShowTitle(true);
    m_grid->setDataSource(std::static_pointer_cast<JVFaceCollectionViewDataSource>(self));
    m_grid->setDelegate(std::static_pointer_cast<JVFaceCollectionViewDelegate>(self));
    view()->addSubview(m_grid);

    m_policy = std::make_shared<UIView>();
    m_policyLabel = jvFaceLabel(12, 0x989898, jv_localized("ipc_ai_fr_policy"));
    m_policyLabel->setNumberOfLines(0);
    m_policyLabel->setTextAlignment(NSTextAlignment::Center);
    m_policy->addSubview(m_policyLabel);
    view()->addSubview(m_policy);

    m_buttons = std::make_shared<UIView>();
    // Hidden until edit mode, because this band shares the bottom of the screen with the policy
    // note; the two are shown in turn.
    m_buttons->setHidden(true);
    m_merge = std::make_shared<UIButton>();
    m_merge->setTitle(jv_localized("ipc_ai_fr_list_person_merge"), UIControlStateNormal);
    m_merge->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_merge->setBackgroundImage(jv_imageWithColor(JV_HexColor(0x1585FB)), UIControlStateNormal);
    // A disabled button needs its own image, since the background is an image per state and not a
    // plain colour.
    m_merge->setBackgroundImage(jv_imageWithColor(JV_HexColor(0xDEDEE0)), UIControlStateDisabled);
    m_merge->layer()->setCornerRadius(4);
    // The corner radius alone rounds only the layer's own background. Clipping is what cuts the
    // background image to the rounded shape.
    m_merge->setClipsToBounds(true);
    m_merge->addTarget([weak](UIControl&) {
        if (auto s = weak.lock())
            s->mergeAction();
    }, UIControlEventTouchUpInside);
    m_delete = std::make_shared<UIButton>();
    m_delete->setTitle(jv_localized("ipc_ai_fr_list_person_more_delete"), UIControlStateNormal);
    m_delete->setTitleColor(UIColor::redColor(), UIControlStateNormal);
    m_delete->setTitleColor(JV_HexColor(0x999999), UIControlStateDisabled);
    m_delete->addTarget([weak](UIControl&) {
        if (auto s = weak.lock())
            s->deleteAction();
    }, UIControlEventTouchUpInside);
    m_buttons->addSubview(m_merge);
    m_buttons->addSubview(m_delete);
    view()->addSubview(m_buttons);
}

// Fills the space between the record row and the policy note. On a notch screen 812 high with a
// bar of 88 and the service row present, d is 148 + 50 = 198 and b is 130, which leaves 812 - 88 -
// 198 - 130 = 396. It uses the screen's size, so it works before the view is laid out, and max
// keeps a small screen from giving a negative height.
CGRect JVAIFaceViewController::normalGridFrame() const
{
    double top = JV_NaviBarHeight();
    double d = recordRowTop() + 50;
    double b = notchInset(130, 96);
    return { 0, top + d, JV_ScreenWidth(), std::max(0.0, JV_ScreenHeight() - top - d - b) };
}

// Starts 9 below the bar, over the rows, and ends where the button band begins. With the same 812
// and 88 on a notch screen the top is 97 and the height 812 - 97 - 34 - 96 = 585, so the bottom
// edge is 682, equal to 812 - 130.
CGRect JVAIFaceViewController::editGridFrame() const
{
    double top = JV_NaviBarHeight() + 9;
    return { 0, top, JV_ScreenWidth(), std::max(0.0, JV_ScreenHeight() - top - notchInset(34, 8) - 96) };
}

// Places everything but the grid. Its frame is animated by enterEditMode and leaveEditMode, and a
// layout pass that set it as well would have to know the mode or it would undo the edit frame.
void JVAIFaceViewController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    double w = view()->bounds().size.width, h = view()->bounds().size.height, top = JV_NaviBarHeight();
    CGSize hint = m_hint->sizeThatFits({ w - 30, 48 });
    // The hint is centred in the 48 points above the switch row and cut to that height: a text 30
    // high starts 9 below the bar, a text 60 high is limited to 48.
    m_hint->setFrame({ 15, top + (48 - std::min(hint.height, 48.0)) / 2, std::min(hint.width, w - 30), std::min(hint.height, 48.0) });
    m_switchRow->setFrame({ 0, top + 48, w, 50 });
    CGSize st = m_switchTitle->sizeThatFits({ w, 50 });
    m_switchTitle->setFrame({ 15, (50 - st.height) / 2, st.width, st.height });
    // Dividing by 2.0 keeps the half point: (50 - 31) / 2.0 is 9.5, where whole numbers would give
    // 9.
    m_switch->setFrame({ w - 15 - 51, (50 - 31) / 2.0, 51, 31 });
    m_serviceRow->setFrame({ 0, top + 98, w, 50 });
    m_recordRow->setFrame({ 0, top + recordRowTop(), w, 50 });
    CGSize rt = m_recordTitle->sizeThatFits({ w, 50 });
    m_recordTitle->setFrame({ 15, (50 - rt.height) / 2, rt.width, rt.height });
    m_recordArrow->setFrame({ w - 16 - 8, 18, 8, 14 });
    CGSize sv = m_serviceTitle->sizeThatFits({ w, 50 });
    m_serviceTitle->setFrame({ 15, (50 - sv.height) / 2, sv.width, sv.height });
    m_arrow->setFrame({ w - 16 - 8, 18, 8, 14 });
    CGSize state = m_stateLabel->sizeThatFits({ w, 50 });
    double right = w - 16 - 8 - 10;
    // The state text is right aligned against the arrow and may grow left only to 15 points after
    // the title. With w 375 and a title 100 wide, right is 341 and the limit is 341 - 130 = 211. A
    // very long title makes the limit 0, not negative.
    double width = std::min(state.width, std::max(0.0, right - (15 + sv.width + 15)));
    m_stateLabel->setFrame({ right - width, (50 - state.height) / 2, width, state.height });
    m_policy->setFrame({ 0, h - notchInset(34, 0) - 96, w, 96 });
    CGSize p = m_policyLabel->sizeThatFits({ w - 58, 96 });
    m_policyLabel->setFrame({ 29, (96 - std::min(p.height, 96.0)) / 2, w - 58, std::min(p.height, 96.0) });
    m_buttons->setFrame({ 0, h - notchInset(34, 8) - 96, w, 96 });
    m_merge->setFrame({ 24, 0, w - 48, 48 });
    m_delete->setFrame({ 24, 48, w - 48, 48 });
    // The banner comes and goes, so it is placed only while m_tip holds it. After tipAction clears
    // the field, a layout pass no longer pulls the sliding banner back.
    if (m_tip)
        m_tip->setFrame({ 16, h - notchInset(50, 16) - 100, w - 32, 100 });
}

// Used at load and again when edit mode ends, so it must build every item anew and not rely on
// what the bar held before.
void JVAIFaceViewController::setUpNormalNav()
{
    auto back = JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker& make) {
        make.normalImage(UIImage::imageNamed("JVNavigationRes.bundle/jv_navi_back"));
    });
    setJv_topBarBackItem(*this, back);
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker& make) {
        make.normalTitle(jv_localized("ipc_ai_fr")).userInteractionEnabled(false);
    }));
    auto right = JVNavigationBarItem::itemWithTitle(jv_localized("edit"));
    right->setAccessibilityIdentifier("jarvo_ai_face_edit");
    // Reads the field and not presenter(), so that building the bar does not create the presenter.
    // Without one the status is left alone, and the count observer sets it later by the same rule.
    if (m_presenter)
        right->setStatus(m_presenter->faceCount() <= 0 ? 2 : 0);
    setJv_topBarRightItem(*this, right);
}

// The right title names what the next tap does, so it depends on m_fullSelectMode, which must be
// up to date before this is called.
void JVAIFaceViewController::setUpEditNav()
{
    setJv_topBarBackItem(*this, JVNavigationBarItem::itemWithTitle(jv_localized("jv_cancel")));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker& make) {
        make.normalTitle(jv_localized("ipc_ai_fr_tab1")).userInteractionEnabled(false);
    }));
    setJv_topBarRightItem(*this, JVNavigationBarItem::itemWithTitle(jv_localized(m_fullSelectMode ? "jv_ez_deselect" : "jv_ez_select_all")));
}

// Keeps the grid and buttons in step with the presenter. Called once per load, after the grid and
// both buttons exist, because the callbacks use them without a null check.
void JVAIFaceViewController::observePresenter()
{
    std::weak_ptr<JVAIFaceViewController> weak = sharedFromThis<JVAIFaceViewController>();
    presenter()->observeFaceCount([weak](std::int64_t count) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_grid->reloadData(count == 0);
        // The item is looked up at the time of the callback, since edit mode replaces it. The
        // status therefore lands on whichever right item is showing, "Edit" or the select-all one.
        if (auto right = jv_topBarRightItem(*self))
            right->setStatus(count <= 0 ? 2 : 0);
    });
    presenter()->observeSelectedCount([weak](std::int64_t selected) {
        auto self = weak.lock();
        if (!self || self->presenter()->controlType() != JVAIFacePresenter::Select)
            return;
        // Merging needs two people and deleting needs one: with one face picked, delete is enabled
        // and merge is grey. Counts reported outside Select are dropped above, as the buttons are
        // hidden then.
        self->m_merge->setEnabled(selected >= 2);
        self->m_delete->setEnabled(selected >= 1);
    });
}

// Sends two separate requests. The count alone decides about the banner; the second request only
// reports its error here.
void JVAIFaceViewController::checkStrangers()
{
    std::weak_ptr<JVAIFaceViewController> weak = sharedFromThis<JVAIFaceViewController>();
    presenter()->fetchNewFaceCount([weak](std::int64_t count) {
        auto self = weak.lock();
        // The m_tip test keeps a second answer from stacking another banner over the first.
        if (!self || count <= 0 || self->m_tip)
            return;
        self->m_tip = std::make_shared<JVFaceStrangerTipView>();
        self->m_tip->setAccessibilityIdentifier("jarvo_ai_face_stranger_tip");
        self->view()->addSubview(self->m_tip);
        self->m_tip->showWithCount_inView(count, self->view());
        self->m_tip->addTapOberver(self, [](JVAIFaceViewController& s) { s.tipAction(); });
        // The banner's frame is set in viewDidLayoutSubviews, so a layout pass has to be asked for
        // once it has been added.
        self->view()->setNeedsLayout();
    });
    presenter()->fetchNewFaceInfo([](const std::optional<NSError>& error) {
        if (error)
            JXProgressUtils::showError(*error);
    });
}

// Slides the banner out and presents the confirmation cards at the same time. They get this
// screen's presenter, so both screens work on the same people and counts.
void JVAIFaceViewController::tipAction()
{
    if (!m_tip)
        return;
    auto tip = m_tip;
    // Cleared before the animation starts, so a second tap during the 0.3 seconds ends at the
    // check above and does not present the cards twice. The superview keeps the banner alive until
    // the completion removes it.
    m_tip.reset();
    std::weak_ptr<JVFaceStrangerTipView> weakTip = tip;
    UIView::animateWithDuration_animations_completion(0.3, [weakTip] {
        auto t = weakTip.lock();
        if (!t || !t->superview())
            return;
        CGRect f = t->frame();
        f.origin.y = t->superview()->bounds().size.height;
        t->setFrame(f);
    }, [weakTip](bool) {
        if (auto t = weakTip.lock())
            t->removeFromSuperview();
    });
    auto confirm = std::make_shared<JVAIFaceConfrimViewController>();
    confirm->setPresenter(presenter());
    presentViewController(confirm, true);
}

// A camera without this data point, or no manager, reads as off, so the control never shows a
// value that was not reported.
void JVAIFaceViewController::readSwitch()
{
    auto dp = manager();
    setFrSwitchOn(dp && dp->isSupportDP(kFaceSwitchDP) ? jv_bool(dp->valueForDP(kFaceSwitchDP)) : false);
}

// The one place that moves both the field and the control. The field is the last known camera
// value, and callers pass it here again to put the control back after a refused or failed change.
void JVAIFaceViewController::setFrSwitchOn(bool on)
{
    m_frSwitchOn = on;
    if (m_switch)
        m_switch->setOn(on);
}

// Any value from 1 up reads as activated and everything else, including the initial -1, as
// inactive. The label's width is measured during layout, so a new text needs a new pass or it
// would keep the old width.
void JVAIFaceViewController::setServiceState(std::int64_t state)
{
    m_serviceState = state;
    if (m_stateLabel) {
        m_stateLabel->setText(jv_localized(state >= 1 ? "ipc_ai_fr_service_activated" : "ipc_ai_fr_service_inactive"));
        view()->setNeedsLayout();
    }
}

void JVAIFaceViewController::loadAquaintances()
{
    presenter()->fetchAllAquaintanceFaces([](const std::optional<NSError>& error) {
        if (error)
            JXProgressUtils::showError(*error);
    });
}

// Asks for two things independently: the service state and the purchase address. Cameras that do
// not sell the service are never asked, so their state stays at -1.
void JVAIFaceViewController::queryServiceState()
{
    if (!paidService() || m_devId.empty())
        return;
    std::weak_ptr<JVAIFaceViewController> weak = sharedFromThis<JVAIFaceViewController>();
    auto request = std::make_shared<JarvoSmartRequest>();
    // Both callbacks capture the request, which keeps it alive after this method returns and its
    // local pointer is gone.
    request->requestWithApiName("jarvo.m.ipc.serve.status.get", Value::dict({ { "devId", m_devId }, { "type", "face" } }), "1.0",
        [request, weak](const Value& result) {
            auto self = weak.lock();
            // An answer without a text status changes nothing, while any text other than
            // "activated" sets -1. A failed request also sets -1, so after an error the switch
            // asks to buy.
            if (self && result.isDictionary() && result["serveStatus"].isString())
                self->setServiceState(result["serveStatus"].stringValue() == "activated" ? 1 : -1);
        },
        [request, weak](const NSError&) {
            if (auto self = weak.lock())
                self->setServiceState(-1);
        });
    JVAIFacePurchaseLink::fetch(device() ? device()->deviceModel() : nullptr,
        [weak](const std::optional<std::string>& url) {
            // An answer without an address keeps the one fetched at an earlier showing.
            if (auto self = weak.lock(); self && url)
                self->m_purchaseUrl = *url;
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

// Decides from m_frSwitchOn, the last known value, and not from the control, which the tap may
// already have moved. Turning off is never held back by the service, and neither is a camera that
// does not sell it.
void JVAIFaceViewController::switchAction()
{
    if (m_frSwitchOn || !paidService()) {
        publishSwitch();
        return;
    }
    if (m_serviceState <= 0) {
        // Puts the control back to off before the dialog. For example, with the field false and
        // the state -1, nothing is sent to the camera and the switch must not stay on.
        setFrSwitchOn(false);
        showBuyDialog();
        return;
    }
    publishSwitch();
}

// Sends the opposite of the known value and moves the field only when the camera has answered.
// Starting from off, true is sent: success stores true, failure stores false again and shows the
// error.
void JVAIFaceViewController::publishSwitch()
{
    bool old = m_frSwitchOn;
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    std::weak_ptr<JVAIFaceViewController> weak = sharedFromThis<JVAIFaceViewController>();
    manager()->setValue_forDP(Value(!old), kFaceSwitchDP,
        [weak, old](const Value&) {
            if (auto self = weak.lock()) {
                JVProgressHUD::hideAllHUDFor(self->view());
                self->setFrSwitchOn(!old);
            }
        },
        [weak, old](const NSError& error) {
            if (auto self = weak.lock()) {
                JVProgressHUD::hideAllHUDFor(self->view());
                JXProgressUtils::showError(error);
                self->setFrSwitchOn(old);
            }
        });
}

void JVAIFaceViewController::showBuyDialog()
{
    std::weak_ptr<JVAIFaceViewController> weak = sharedFromThis<JVAIFaceViewController>();
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ipc_ai_fr_value_add_dig_title"), jv_localized("ipc_ai_fr_value_add_dig_body"), nullptr,
        JVAlertViewStyle::Alert, { jv_localized("ipc_ai_fr_subscribe_now") }, jv_localized("cancel"),
        [weak](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            // Index 1 is taken as the subscribe button. The address is read at the tap and not
            // when the dialog opens, so one that arrives in between is still used; with none, no
            // page is pushed.
            if (self && index == 1 && !self->m_purchaseUrl.empty())
                JVHybridContainerVC::pushHybridVCWithUrl(self->m_purchaseUrl);
        });
}

double JVAIFaceViewController::recordRowTop() const
{
    // Under the service row where the camera sells the service, else under the switch.
    return const_cast<JVAIFaceViewController*>(this)->paidService() ? 148 : 98;
}

void JVAIFaceViewController::openRecordList()
{
    auto page = std::make_shared<JVAIIdentificationRecordViewController>();
    page->setPresenter(presenter());
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

void JVAIFaceViewController::openServicePage()
{
    auto page = std::make_shared<JVAIValueAddedServiceViewController>();
    page->setDevId(m_devId);
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

void JVAIFaceViewController::reloadGrid() { m_grid->reloadData(presenter()->faceCount() == 0); }

// Select is set before the buttons appear, because the selection observer ignores counts in any
// other mode and taps on faces are routed by it.
void JVAIFaceViewController::enterEditMode()
{
    presenter()->setControlType(JVAIFacePresenter::Select);
    // Cleared before setUpEditNav reads it, so each edit session opens with "select all".
    m_fullSelectMode = false;
    setUpEditNav();
    auto grid = m_grid;
    CGRect frame = editGridFrame();
    UIView::animateWithDuration_animations(0.3, [grid, frame] { grid->setFrame(frame); });
    m_buttons->setHidden(false);
    m_grid->setShowTitle(false);
    reloadGrid();
    m_editMode = true;
    m_policy->setHidden(true);
}

// Mirrors enterEditMode step by step; a view changed in one of them has to be restored in the
// other.
void JVAIFaceViewController::leaveEditMode()
{
    presenter()->setControlType(JVAIFacePresenter::Browse);
    setUpNormalNav();
    auto grid = m_grid;
    CGRect frame = normalGridFrame();
    UIView::animateWithDuration_animations(0.3, [grid, frame] { grid->setFrame(frame); });
    m_buttons->setHidden(true);
    m_grid->setShowTitle(true);
    reloadGrid();
    m_editMode = false;
    m_policy->setHidden(false);
}

// In edit mode the back item is "cancel", so it ends editing and stays on the page; a second tap
// leaves it.
void JVAIFaceViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    if (m_editMode) {
        leaveEditMode();
        return;
    }
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void JVAIFaceViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    if (!m_editMode) {
        enterEditMode();
        return;
    }
    // The flag still holds the old mode here, so the titles are the reverse of those in
    // setUpEditNav: with false, everyone gets selected and the title becomes "deselect". The flag
    // is flipped last, after both tests have used it.
    auto right = JVNavigationBarItem::itemWithTitle(jv_localized(m_fullSelectMode ? "jv_ez_select_all" : "jv_ez_deselect"));
    setJv_topBarRightItem(*this, right);
    if (m_fullSelectMode)
        presenter()->removeAllSelectedFaces();
    else
        presenter()->selectAll();
    reloadGrid();
    m_fullSelectMode = !m_fullSelectMode;
}

void JVAIFaceViewController::mergeAction() { runPeopleChange(true); }

// Deleting asks first and runs only on index 1; merging starts at once.
void JVAIFaceViewController::deleteAction()
{
    std::weak_ptr<JVAIFaceViewController> weak = sharedFromThis<JVAIFaceViewController>();
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ipc_ai_fr_list_person_delete_confirm"), jv_localized("ipc_ai_fr_list_person_delete_warn"), nullptr,
        JVAlertViewStyle::Alert, { jv_localized("Confirm") }, jv_localized("cancel"),
        [weak](const JVAlertView::Ptr&, long index) {
            if (auto self = weak.lock(); self && index == 1)
                self->deleteSelected();
        });
}

void JVAIFaceViewController::deleteSelected() { runPeopleChange(false); }

// Shared by merge and delete, which differ only in the presenter call. On an error the selection
// is kept so the user can try again.
void JVAIFaceViewController::runPeopleChange(bool merge)
{
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    std::weak_ptr<JVAIFaceViewController> weak = sharedFromThis<JVAIFaceViewController>();
    auto done = [weak](const std::optional<NSError>& error) {
        auto self = weak.lock();
        if (!self)
            return;
        JVProgressHUD::hideAllHUDFor(self->view());
        if (error) {
            JXProgressUtils::showError(*error);
            return;
        }
        // The selection is cleared before the reload, as it may name people that the change has
        // just removed.
        self->presenter()->removeAllSelectedFaces();
        self->loadAquaintances();
    };
    if (merge)
        presenter()->mergeSelectedAquaintancesWithComplete(done);
    else
        presenter()->deleteSelectedAquaintancesWithComplete(done);
}

long JVAIFaceViewController::faceView_numberOfItemsInSection(JVFaceCollectionView&, long)
{
    return long(presenter()->faceCount());
}

void JVAIFaceViewController::faceView_presentCell_atIndexPath(JVFaceCollectionView&, JVFaceCollectionViewCell& cell,
    const NSIndexPath& ip)
{
    // A negative item would turn into a huge index in the cast to size_t, so it is dropped first.
    if (ip.item() >= 0)
        presenter()->presentFaceCell(cell, std::size_t(ip.item()));
}

std::optional<std::string> JVAIFaceViewController::titleOfFaceView(JVFaceCollectionView&)
{
    return jv_localized("ipc_ai_fr_tab1");
}

// In Select the presenter changes the selection and its answer is passed on. In Browse a tap opens
// the person's page and returns false, since nobody is picked.
std::optional<bool> JVAIFaceViewController::faceView_didSelectedItemAtIndexPath(JVFaceCollectionView&, const NSIndexPath& ip)
{
    if (ip.item() < 0)
        return false;
    std::size_t row = std::size_t(ip.item());
    if (presenter()->controlType() == JVAIFacePresenter::Select)
        return presenter()->selectFaceAtIndex(row);
    auto one = presenter()->markPresenterForIndexPath(row);
    if (!one)
        return false;
    auto detail = std::make_shared<JVAIFaceDetailViewController>();
    detail->setEditType(0);
    detail->setPresenter(one);
    if (auto nav = navigationController())
        nav->pushViewController(detail, true);
    return false;
}
