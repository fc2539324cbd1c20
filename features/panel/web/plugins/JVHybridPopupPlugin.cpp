/*
 * Runs small web views laid over the opener's container view, each kept in a map under a counting
 * id. create builds the hidden view with its page scripts and message channel, show sizes it,
 * stores the opener's callback and animates it in, close animates it out but keeps it loaded, and
 * destroy drops it. What a popup posts arrives through handlePopupMessage and its embedded plugin,
 * then leaves by the callback of the last show. All popups share one mask view, whose tag holds
 * the id of the popup that last used it.
 */
#include "features/panel/web/plugins/JVHybridPopupPlugin.h"

#include <cctype>
#include <cmath>

#include "features/panel/web/JVHybridBridgeCall.h"
#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "features/panel/web/plugins/JVHybridPopupEmbeddedPlugin.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/base/account/JarvoSmartUser.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridPopupPlugin);

namespace {

// The popup's id from "popupId": nothing when it is missing or not a text;
// a text that is no number names no popup (0).
std::optional<unsigned long> popupIdOf(const Value& argument)
{
    const Value& id = argument["popupId"];
    if (!id.isString())
        return std::nullopt;
    const std::string& text = id.stringValue();
    // "12" runs through 0, 1 and 12. A text without characters stays 0, and since the first id
    // create hands out is 1, a 0 finds no popup in the map.
    unsigned long value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0UL;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value;
}

// Whatever is not a number takes the fallback, so a missing key keeps the caller's default.
bool flagOf(const Value& value, bool fallback) { return value.isNumber() ? value.boolValue() : fallback; }

double fractionOf(const Value& value)
{
    // -0.5 gives 0.5 and 3 gives 1; a missing size also gives 1, the container's full width or
    // height.
    return value.isNumber() ? std::min(std::fabs(value.doubleValue()), 1.0) : 1.0;
}

// Packs the position into the low byte and the flags into the bits above it. Position "Bottom"
// with nothing else given makes 3 + 256 + 65536 = 65795, and masking with 0xFF gives back the 3.
// Case is ignored, and an unknown position stays centred.
long showTypeOf(const Value& argument)
{
    long type = JVHybridPopupPositionCenter;
    if (const Value& position = argument["position"]; position.isString()) {
        std::string lower = position.stringValue();
        for (auto& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "top")
            type = JVHybridPopupPositionTop;
        else if (lower == "bottom")
            type = JVHybridPopupPositionBottom;
    }
    if (flagOf(argument["mask"], true))
        type |= JVHybridPopupShowMask;
    // Either spelling turns the mask tap off.
    if (flagOf(argument["maskClosable"], true) && flagOf(argument["maskCloseable"], true))
        type |= JVHybridPopupMaskTapCloses;
    if (flagOf(argument["transparent"], false))
        type |= JVHybridPopupTransparent;
    return type;
}

void detachPopupWebView(const std::shared_ptr<WKWebView>& web)
{
    if (!web)
        return;
    // A running animation block may still hold the view after the popup is dropped, so new
    // navigations are refused first and only then is the current load stopped.
    web->setNavigationDecisionHandler([](const WKNavigationAction&) { return WKNavigationActionPolicy::Cancel; });
    web->setScriptDialogHandler(nullptr);
    web->stopLoading();
    web->removeFromSuperview();
}

} // namespace

JVHybridPopupPlugin::JVHybridPopupPlugin()
{
    sync("create", [this](const Value& argument) { return create(argument); });
    // show alone is async: its completion is kept and called once for each value the popup posts,
    // while the other three answer with their return value.
    async("show", [this](const Value& argument, JVHybridCompletion done) { show(argument, std::move(done)); });
    sync("close", [this](const Value& argument) { return close(argument); });
    sync("destroy", [this](const Value& argument) { return destroy(argument); });
}

JVHybridPopupPlugin::~JVHybridPopupPlugin()
{
    // The container's view keeps its subviews alive, so clearing the map alone would leave the
    // popups on the screen after their plugin is gone.
    for (auto& [id, item] : m_popupMap)
        detachPopupWebView(item.dwkWebView);
    m_popupMap.clear();
    m_popupDataStrMap.clear();
    if (m_mask)
        m_mask->removeFromSuperview();
}

std::string JVHybridPopupPlugin::popupDataScript(const std::string& dataJSON)
{
    // The JSON text is pasted in as a JavaScript expression: {"a":1} becomes
    // window.jvPopupData={"a":1}. Without data the page reads undefined.
    return ";!function(){window.jvPopupData=" + (dataJSON.empty() ? std::string("undefined") : dataJSON) + "}();";
}

std::string JVHybridPopupPlugin::cookieScript(const std::string& host, const std::string& token,
    const std::string& areaCode, const std::string& countryCode)
{
    // The values are script string literals, so a value cannot end the
    // statement; the host check keeps them off any page but the popup's own.
    auto literal = [](const std::string& text) { return Value(text).toJSON(); };
    // An assignment to document.cookie sets one cookie and leaves the others, hence one call of c
    // for each name. No expiry is given, so they are session cookies, and path=/ makes them valid
    // for the whole host.
    return "!function(){if(location.protocol!=='https:'||location.hostname!==" + literal(host)
        + ")return;var c=function(n,v){document.cookie=n+'='+v+';path=/;secure';};"
          "c('jarvo-token',"
        + literal(token) + ");c('jarvo-area-code'," + literal(areaCode) + ");c('countryCode'," + literal(countryCode)
        + ");}();";
}

Value JVHybridPopupPlugin::create(const Value& argument)
{
    const Value& url = argument["url"];
    if (!url.isString())
        return JVP_RetError(JVHybridErrorFailed, "");
    auto container = hybridContainerVC();
    auto parts = JVHybridURLParts::of(url.stringValue());
    if (!container || !parts || !JVHybridDomainRulesManager::pageIsTrusted(url.stringValue()))
        return JVP_RetError(JVHybridErrorFailed, "url is not trusted.");
    const Value& data = argument["data"];
    // Only an object or an array is passed on; a bare text or number counts as no data.
    std::string dataJSON = data.isDictionary() || data.isArray() ? data.toJSON() : std::string();

    auto user = JarvoSmartUser::sharedInstance();
    bool signedIn = user->isLogin();
    // The scripts have to be in the configuration before the view is made from it, as WKWebView
    // works with its own copy from then on.
    WKWebViewConfiguration configuration;
    configuration.userScripts.push_back({ popupDataScript(dataJSON), false, true });
    configuration.userScripts.push_back({ cookieScript(parts->host, container->tokenStr().value_or(""),
                                              signedIn ? user->regionCode().value_or("") : std::string(),
                                              signedIn ? user->countryCode() : std::string()),
        false, true });
    configuration.userScripts.push_back({ JVHybridContainerVC::bridgePageScript(), false, true });
    // The starting frame ends exactly at the container's corner (-100 + 100 = 0), so it lies
    // outside until show sets the real one.
    auto made = WKWebView::make(CGRectMake(-100, -100, 100, 100), configuration);
    if (!made)
        return JVP_RetError(JVHybridErrorFailed, made.error().message());
    auto web = *made;
    // Counted up only once the view exists, so a failed create uses up no id.
    unsigned long id = ++m_lastId;
    web->setTag(static_cast<int>(id));
    web->setHidden(true);
    // A popup never leaves the trusted addresses, frames included.
    web->setNavigationDecisionHandler([](const WKNavigationAction& action) {
        return JVHybridDomainRulesManager::pageIsTrusted(action.url) && !action.opensNewWindow
            ? WKNavigationActionPolicy::Allow
            : WKNavigationActionPolicy::Cancel;
    });
    // Noted once, from the first popup, because show overwrites the colour for transparent popups
    // and needs the original to put it back.
    if (!m_webViewDefaultBgColor)
        m_webViewDefaultBgColor = web->backgroundColor() ? web->backgroundColor() : UIColor::whiteColor();
    auto self = std::static_pointer_cast<JVHybridPopupPlugin>(shared_from_this());
    auto embedded = std::make_shared<JVHybridPopupEmbeddedPlugin>(id, self);
    embedded->setWebView(web);
    // The plugin owns the popup's view and the view owns this handler, so a strong reference here
    // would be a cycle that keeps the opener's plugin alive for good.
    auto weak = weakFromThis<JVHybridPopupPlugin>();
    web->addBridgeChannel(JVHybridContainerVC::kBridgeChannel, [weak, id](const WKFrameMessage& message) {
        if (auto plugin = weak.lock())
            plugin->handlePopupMessage(id, message);
    });
    // The navigation rule and the message channel are set before the load starts, so the first
    // request is already subject to the rule and early scripts find the bridge.
    web->loadRequest(NSURLRequest(url.stringValue(), 30));
    container->view()->addSubview(web);
    // The callback stays null until the first show; whatever the page posts before that is
    // dropped.
    m_popupMap[id] = JVHybridPopupEmbeddedItem { id, 0, web, embedded, nullptr };
    m_popupDataStrMap[id] = dataJSON;
    return JVP_RetData(Value::dict({ { "popupId", std::to_string(id) } }));
}

void JVHybridPopupPlugin::handlePopupMessage(unsigned long popupId, const WKFrameMessage& message)
{
    // Looked up by id for each message, since the popup may have been destroyed while the message
    // was on its way.
    auto found = m_popupMap.find(popupId);
    if (found == m_popupMap.end() || !found->second.dwkWebView)
        return;
    // Only the popup's own top frame, while it is on a trusted address.
    if (!message.mainFrame || !JVHybridDomainRulesManager::pageIsTrusted(message.frameURL))
        return;
    auto call = JVHybridBridgeCall::decode(message, found->second.dwkWebView, JVHybridContainerVC::kBridgeChannel);
    if (call)
        call->dispatch({ { "plugin.popup", found->second.embeddedPlugin } });
}

const std::shared_ptr<UIView>& JVHybridPopupPlugin::popupMaskBgView()
{
    // Made on first use and not in the constructor, where shared_from_this does not work yet and
    // the tap could get no target.
    if (!m_mask) {
        m_mask = std::make_shared<UIView>();
        m_mask->setBackgroundColor(UIColor::colorWithWhite(0, kMaskAlpha));
        auto tap = std::make_shared<UITapGestureRecognizer>();
        tap->addTarget(std::static_pointer_cast<JVHybridPopupPlugin>(shared_from_this()),
            [](JVHybridPopupPlugin& self, UIGestureRecognizer&) { self.maskTapped(); });
        m_mask->addGestureRecognizer(tap);
    }
    return m_mask;
}

void JVHybridPopupPlugin::show(const Value& argument, JVHybridCompletion completion)
{
    auto id = popupIdOf(argument);
    if (!id) {
        // true marks the final answer of the call. A show that succeeds sends nothing by itself:
        // the opener first hears from it when the popup posts.
        completion(JVP_RetError(JVHybridErrorBadParameter, ""), true);
        return;
    }
    auto found = m_popupMap.find(*id);
    auto container = hybridContainerVC();
    if (found == m_popupMap.end() || !found->second.dwkWebView || !container) {
        completion(JVP_RetError(JVHybridErrorNoPopup, ""), true);
        return;
    }
    auto& item = found->second;
    item.showType = showTypeOf(argument);
    // Showing a popup again replaces its callback, so later posts go to the newest show call only.
    item.dataCallback = std::move(completion);

    auto containerView = container->view();
    CGFloat cw = containerView->bounds().size.width;
    CGFloat ch = containerView->bounds().size.height;
    // Rounding to float first removes the tiny excess of double arithmetic: 100 * 0.07 is
    // 7.000000000000001, which ceil alone would turn into 8 instead of 7.
    CGFloat pw = std::ceil(static_cast<float>(cw * fractionOf(argument["width"])));
    CGFloat ph = std::ceil(static_cast<float>(ch * fractionOf(argument["height"])));
    CGFloat x = (cw - pw) / 2;
    auto web = item.dwkWebView;
    long position = item.showType & JVHybridPopupPositionMask;
    CGRect end = CGRectMake(x, (ch - ph) / 2, pw, ph);
    // An earlier animation may have left the view scaled or faded. The transform is reset before
    // the frame is set because UIKit's frame is not meaningful under any other transform.
    web->setTransform(CGAffineTransform::identity());
    web->setAlpha(1);
    // In a container 600 high, a popup 200 high starts at y = 800 and slides to 400; at the top it
    // goes from -200 to 0.
    if (position == JVHybridPopupPositionBottom) {
        web->setFrame(CGRectMake(x, ch + ph, pw, ph));
        end = CGRectMake(x, ch - ph, pw, ph);
    } else if (position == JVHybridPopupPositionTop) {
        web->setFrame(CGRectMake(x, -ph, pw, ph));
        end = CGRectMake(x, 0, pw, ph);
    } else {
        // The frame is final from the start and only the scale is animated: a popup 300 wide first
        // appears 240 wide and grows about its centre.
        web->setFrame(end);
        web->setTransform(CGAffineTransform::makeScale(kCentreStartScale, kCentreStartScale));
    }
    bool masked = item.showType & JVHybridPopupShowMask;
    if (masked) {
        auto& mask = popupMaskBgView();
        mask->setFrame(containerView->bounds());
        // The mask is shared, so its tap is switched on or off anew for each masked show;
        // otherwise the previous popup's setting would stay in force.
        for (auto& recognizer : mask->gestureRecognizers())
            recognizer->setEnabled(item.showType & JVHybridPopupMaskTapCloses);
        // close and maskTapped read this tag to learn which popup the mask belongs to.
        mask->setTag(static_cast<int>(*id));
        mask->setAlpha(0);
        containerView->addSubview(mask);
    }
    bool transparent = item.showType & JVHybridPopupTransparent;
    web->setOpaque(!transparent);
    web->setBackgroundColor(transparent ? UIColor::clearColor() : m_webViewDefaultBgColor);
    web->setHidden(false);
    // Comes after the mask was added, which put the mask on top; in the other order the mask would
    // cover the popup and take its touches.
    containerView->bringSubviewToFront(web.get());
    // The engine takes the new size now; the picture follows the page.
    web->layoutIfNeeded();
    // Stays empty if no masked popup was ever shown, so the animation tests the lock as well as
    // the flag.
    std::weak_ptr<UIView> weakMask = m_mask;
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
        kShowDuration, 0, 1.0, 0, 0,
        [web, end, position, masked, weakMask] {
            if (position == JVHybridPopupPositionTop || position == JVHybridPopupPositionBottom)
                web->setFrame(end);
            else
                web->setTransform(CGAffineTransform::identity());
            if (auto mask = weakMask.lock(); mask && masked)
                mask->setAlpha(1);
        },
        nullptr);
}

Value JVHybridPopupPlugin::close(const Value& argument)
{
    auto id = popupIdOf(argument);
    auto found = id ? m_popupMap.find(*id) : m_popupMap.end();
    auto container = hybridContainerVC();
    if (found == m_popupMap.end() || !found->second.dwkWebView || !container)
        return JVP_RetError(JVHybridErrorBadParameter, "");
    auto web = found->second.dwkWebView;
    long position = found->second.showType & JVHybridPopupPositionMask;
    CGFloat cw = container->view()->bounds().size.width;
    CGFloat ch = container->view()->bounds().size.height;
    // The size is read from the view, so the popup leaves with the size it was shown in. Bounds
    // are used because, unlike the frame, they do not change with the scale.
    CGFloat pw = web->bounds().size.width;
    CGFloat ph = web->bounds().size.height;
    CGFloat x = (cw - pw) / 2;
    std::weak_ptr<UIView> weakMask = m_mask;
    // Decides whether the mask fades out together with this popup: only when this popup was the
    // last one shown with it.
    bool ownsMask = m_mask && m_mask->tag() == static_cast<int>(*id);
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
        kCloseDuration, 0, 1.0, 0, UIViewAnimationOptionCurveEaseOut,
        [web, weakMask, ownsMask, position, x, ch, pw, ph] {
            if (auto mask = weakMask.lock(); mask && ownsMask)
                mask->setAlpha(0);
            if (position == JVHybridPopupPositionBottom)
                web->setFrame(CGRectMake(x, ch + ph, pw, ph));
            else if (position == JVHybridPopupPositionTop)
                web->setFrame(CGRectMake(x, -ph, pw, ph));
            else {
                web->setAlpha(0);
                web->setTransform(CGAffineTransform::makeScale(kCentreStartScale, kCentreStartScale));
            }
        },
        [web, weakMask](bool) {
            // Hidden first, so that putting back full opacity and size does not make the popup
            // flash up again.
            web->setHidden(true);
            web->setAlpha(1);
            web->setTransform(CGAffineTransform::identity());
            if (auto mask = weakMask.lock())
                mask->removeFromSuperview();
        });
    // Answers while the animation is still running; the view is hidden only when it ends.
    return JVP_RetVoid();
}

Value JVHybridPopupPlugin::destroy(const Value& argument)
{
    auto id = popupIdOf(argument);
    if (!id)
        return JVP_RetError(JVHybridErrorBadParameter, "");
    // An id that is not in the map still counts as success, so destroying the same popup twice
    // gives the same answer. Erasing the entry also drops the stored callback and the embedded
    // plugin.
    if (auto found = m_popupMap.find(*id); found != m_popupMap.end()) {
        detachPopupWebView(found->second.dwkWebView);
        m_popupMap.erase(found);
    }
    return JVP_RetVoid();
}

std::string JVHybridPopupPlugin::popupDataWithPopupId(unsigned long popupId) const
{
    // Empty text stands both for an id that create never gave out and for a popup made without an
    // object or array as data.
    auto found = m_popupDataStrMap.find(popupId);
    return found == m_popupDataStrMap.end() ? std::string() : found->second;
}

void JVHybridPopupPlugin::receiveData_withPopupId(const Value& data, unsigned long popupId)
{
    auto found = m_popupMap.find(popupId);
    if (found == m_popupMap.end() || !found->second.dataCallback)
        return;
    // A copy: the page's answer may replace the stored callback.
    auto callback = found->second.dataCallback;
    // false keeps the opener's call open, so one show can deliver any number of posts.
    callback(JVP_RetData(data), false);
}

// The pointer stays valid while other popups are created or destroyed, because std::map does not
// move its entries; destroying this popup ends it.
const JVHybridPopupEmbeddedItem* JVHybridPopupPlugin::item(unsigned long popupId) const
{
    auto found = m_popupMap.find(popupId);
    return found == m_popupMap.end() ? nullptr : &found->second;
}

void JVHybridPopupPlugin::maskTapped()
{
    // Takes the same way as a close from the page, so the tag has to become text: popupIdOf does
    // not accept a number.
    if (m_mask)
        close(Value::dict({ { "popupId", std::to_string(m_mask->tag()) } }));
}
