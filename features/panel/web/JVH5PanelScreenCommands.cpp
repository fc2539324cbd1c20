// The web panel's commands that change the screen around the page: the
// loading indicator, the top bar, full screen, the picker, and the app
// screens a page may open. Each answers once; a picker answers when it
// closes.
#include <filesystem>

#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "features/panel/web/JVH5PanelViewController.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/transition/UIViewJVAnimation.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/webkit/WKBundleScheme.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/dialog/JVAlertPickrView.h"

// Named, so the library's unity build cannot mix these helpers with another file's.
namespace h5screen {

using Answer = JVH5PanelViewController::Answer;

// The empty dictionary matters: the answer made in handleRequest reports success when it is given
// a result and failure when it is given nullopt.
void done(const Answer& answer) { answer(Value::dict(), std::nullopt); }

// A whole number from a number or its text; nullopt otherwise.
std::optional<std::int64_t> wholeNumber(const Value& member)
{
    // The cast cuts toward zero, so 2.9 gives 2.
    if (member.isNumber())
        return std::int64_t(member.doubleValue());
    if (!member.isString())
        return std::nullopt;
    const std::string text = member.stringValue();
    char* end = nullptr;
    double parsed = std::strtod(text.c_str(), &end);
    // strtod reads a leading number and stops there, so "12px" gives 12 and "12.7" gives 12 after
    // the cast. When end has not moved, as for "px", there was no number at all.
    if (text.empty() || end == text.c_str())
        return std::nullopt;
    return std::int64_t(parsed);
}

// A file of the folder that holds the shown page, never one outside the bundle.
std::optional<std::filesystem::path> pageFolderFile(const std::filesystem::path& bundleRoot, const std::string& pageURL,
    const std::string& name)
{
    auto page = WKBundleScheme::pathOfURL(pageURL);
    if (!page || name.empty())
        return std::nullopt;
    // For a page at "sub/index.html" the name "logo.png" asks for "sub/logo.png". The join alone
    // does not hold the name to the folder, since an absolute name replaces it, so the bundle root
    // has to go along to resolve.
    return WKBundleScheme::resolve(bundleRoot, (std::filesystem::path(*page).parent_path() / name).string());
}

void tintBackLeftAndRight(UIViewController& screen, const UIColorPtr& color, bool selected)
{
    // Items may be null, the back item among them, so the check sits in the one place all of them
    // pass through.
    auto tint = [&](const JVNavigationBarItemPtr& item) {
        if (!item)
            return;
        if (selected)
            item->setSelectTintColor(color);
        else
            item->setNormalTintColor(color);
    };
    tint(jv_topBarBackItem(screen));
    for (const auto& item : jv_topBarLeftItems(screen))
        tint(item);
    for (const auto& item : jv_topBarRightItems(screen))
        tint(item);
    // The bar is refreshed once, after all the items have their colour. A screen without a
    // navigation controller only keeps the colours on its items.
    if (auto nav = screen.navigationController()) {
        jv_refreshBackAndLeftItems(*nav);
        jv_refreshRightItem(*nav);
    }
}

} // namespace h5screen

UIColorPtr JVH5PanelViewController::colorFromRgbaArray(const Value& rgba)
{
    // nullptr stands for "no usable colour", and setTopBar then leaves that part of the bar alone.
    // Elements after the fourth are ignored.
    if (!rgba.isArray() || rgba.count() < 4)
        return nullptr;
    std::int64_t c[4];
    for (std::size_t i = 0; i < 4; ++i) {
        auto n = h5screen::wholeNumber(rgba[i]);
        if (!n)
            return nullptr;
        c[i] = *n;
    }
    // The first three parts are scaled from 255 and the fourth is passed as it is: [255, 0, 51, 1]
    // gives 1.0, 0.0, 0.2 and 1.
    return UIColor::colorWithRed(double(c[0]) / 255.0, double(c[1]) / 255.0, double(c[2]) / 255.0, double(c[3]));
}

void JVH5PanelViewController::layoutWebView()
{
    // Layout passes also reach this method when viewDidLoad found no page and made no web view.
    if (!m_webView)
        return;
    CGRect bounds = view()->bounds();
    // Below the bar unless full screen; the screen's view may already start below it.
    double top = m_fullScreen ? 0 : std::max(0.0, JV_NaviBarHeight() - view()->frame().minY());
    // With a bar 64 high, a view that starts at 0 puts the page at 64, and one that already starts
    // at 64 puts it at 0. The height is held at 0 when the view is shorter than the offset.
    m_webView->setFrame(CGRect::make(0, top, bounds.width(), std::max(0.0, bounds.height() - top)));
}

void JVH5PanelViewController::setFullScreen(bool fullScreen)
{
    // Stored first because layoutWebView, called at the end, reads it to choose the top edge.
    m_fullScreen = fullScreen;
    setJv_topBarHidden(*this, fullScreen);
    setStatusBarHidden(true);
    layoutWebView();
}

void JVH5PanelViewController::showPicker(std::int64_t sid, const Value& config, Answer answer)
{
    // A picker still open is replaced; its command hears the cancel answer.
    if (m_pickerAnswer)
        std::exchange(m_pickerAnswer, nullptr)(Value::dict({ { "selectedKey", "" } }), std::nullopt);
    // The old picker's answer was given above, so only its view is left to take away.
    if (m_alertPickerViewController)
        if (auto old = m_alertPickerViewController->viewIfLoaded())
            old->removeFromSuperview();
    auto picker = std::make_shared<H5AlertPickerViewController>();
    m_alertPickerViewController = picker;
    // Stored before the picker appears, so whatever the user does first finds the answer waiting.
    m_pickerAnswer = std::move(answer);
    picker->setSid(sid);
    picker->setConfig(config);
    picker->setDelegate(std::static_pointer_cast<JVDevicePanelDelagate>(sharedFromThis<JVH5PanelViewController>()));
    auto backdrop = picker->view();
    view()->addSubview(backdrop);
    jv_fadeInWithAlpha(*backdrop);
    jv_presentFromSuperView(*picker->alertPickerView());
}

void JVH5PanelViewController::jsCommondSuccess_data(std::int64_t, const Value& data)
{
    // The id argument is not needed, because the stored answer already carries its own. exchange
    // empties the member before the call, so a second report finds nothing to answer.
    if (m_pickerAnswer)
        std::exchange(m_pickerAnswer, nullptr)(data, std::nullopt);
}

void JVH5PanelViewController::closeCurrentViewController(H5AlertPickerViewController& picker)
{
    if (auto v = picker.viewIfLoaded())
        v->removeFromSuperview();
    // A late close from a picker that was already replaced may remove its own view but must not
    // cancel the answer that now belongs to its successor.
    if (&picker != m_alertPickerViewController.get())
        return;
    // A tap beside the picker closes it as a cancel would: the page hears once.
    if (m_pickerAnswer)
        std::exchange(m_pickerAnswer, nullptr)(Value::dict({ { "selectedKey", "" } }), std::nullopt);
    // Comes last because it may release the very object that the picker parameter refers to.
    m_alertPickerViewController.reset();
}

void JVH5PanelViewController::evaluatingJavaScript_parameters(const std::string& function, const Value& parameters)
{
    if (function.empty())
        return;
    // Without parameters "refresh" becomes "refresh()"; with them the JSON text stands between the
    // brackets as the single argument.
    send(function + (parameters.isNil() ? "()" : "(" + parameters.toJSON() + ")"));
}

void JVH5PanelViewController::registerScreenCommands()
{
    m_commands["showLoading"] = [](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
        const Value& title = parameters["title"];
        if (title.isString() && !title.stringValue().empty())
            screen.showProgressView(title.stringValue());
        else
            screen.showProgressView();
        h5screen::done(answer);
    };
    m_commands["hideLoading"] = [](JVH5PanelViewController& screen, const Value&, Answer answer) {
        screen.hideProgressView();
        h5screen::done(answer);
    };
    m_commands["setTopBar"] = [](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
        // Each colour is optional: a missing or malformed one changes nothing, and the command
        // still answers success.
        if (auto color = colorFromRgbaArray(parameters["backgroundColor"]))
            setJv_topBarBackgroundColor(screen, color);
        if (auto color = colorFromRgbaArray(parameters["textColor"])) {
            // The tint needs a centre item to sit on, so when there is none the screen's own title
            // is set first.
            if (!jv_topBarCenterItem(screen))
                screen.setGatewayName(screen.title());
            auto centre = jv_topBarCenterItem(screen);
            centre->setNormalTintColor(color);
            if (auto nav = screen.navigationController())
                jv_refreshCenterItem(*nav);
        }
        if (auto color = colorFromRgbaArray(parameters["subTextColor"]))
            h5screen::tintBackLeftAndRight(screen, color, false);
        if (auto color = colorFromRgbaArray(parameters["subTextSelectedColor"]))
            h5screen::tintBackLeftAndRight(screen, color, true);
        h5screen::done(answer);
    };
    m_commands["setWebViewTitle"] = [](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
        // A title that is not text leaves the old one in place and is still answered as a success.
        if (parameters["titleName"].isString()) {
            screen.setGatewayName(parameters["titleName"].stringValue());
        }
        h5screen::done(answer);
    };
    m_commands["setWebViewLogo"] = [](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
        // Without a web view there is no page to look beside; that case ends in the same failure
        // as a name that gives no picture.
        auto file = screen.m_webView
            ? h5screen::pageFolderFile(screen.m_bundleRoot, screen.m_webView->URL(), parameters["logoName"].stringValue())
            : std::nullopt;
        auto image = file ? UIImage::imageWithContentsOfFile(*file) : nullptr;
        if (!image) {
            answer(std::nullopt, "logoName is not a picture of the panel");
            return;
        }
        screen.setGatewayLogo(image);
        h5screen::done(answer);
    };
    m_commands["setFullScreen"] = [](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
        screen.setFullScreen(parameters["isShow"].boolValue());
        h5screen::done(answer);
    };
    m_commands["alertPickerView"] = [](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
        if (!parameters["alertPickBean"].isDictionary()) {
            answer(std::nullopt, "alertPickBean missing");
            return;
        }
        // handleRequest sets m_commandId just before it runs a command, so here it is still this
        // command's id. The answer moves into the screen and is given when the picker reports,
        // closes or is replaced.
        screen.showPicker(screen.m_commandId, parameters["alertPickBean"], std::move(answer));
    };
    m_commands["handlerUrl"] = [](JVH5PanelViewController&, const Value& parameters, Answer answer) {
        std::string url = parameters["url"].stringValue();
        if (url.empty()) {
            answer(std::nullopt, "url missing");
            return;
        }
        // Downloaded panel code opens only the routes outside links may open.
        auto routes = JVModule::routeService();
        if (!routes || !routes->openRoute(url, Value::dict(), JVRouteOrigin::External)) {
            answer(std::nullopt, "the route cannot be opened");
            return;
        }
        h5screen::done(answer);
    };
    auto alarm = [](const char* screenName, bool withIsGroup) {
        // The screen name is kept as a bare pointer, so it has to outlive the command table; the
        // two literals below do.
        return [screenName, withIsGroup](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
            Value params = Value::dict({ { "gwId", screen.gwId() } });
            // Device and group ids go in only when the screen has the models, so the opened screen
            // must cope with either being absent.
            if (auto model = screen.device())
                params.set("devId", model->devId());
            if (auto group = screen.group())
                params.set("groupId", group->groupId());
            // The flag follows the screen's groupId, not the group model: 1 when the id is filled,
            // 0 when it is empty.
            if (withIsGroup)
                params.set("isGroup", screen.groupId().empty() ? 0 : 1);
            if (!parameters["config"].isNil())
                params.set("config", parameters["config"]);
            auto kit = JVRCTPanelDeviceKit::shared();
            if (!kit || !kit->openScreen(screenName, params)) {
                answer(std::nullopt, "the timer screens are not available");
                return;
            }
            h5screen::done(answer);
        };
    };
    m_commands["goToAlarmListActivity"] = alarm("timerList", false);
    m_commands["gotoDpAlarm"] = alarm("dpTimer", true);
}
