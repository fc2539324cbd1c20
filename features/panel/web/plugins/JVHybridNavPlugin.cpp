/*
 * Lets a page control the title, visibility, colour and right-hand item of the bar above it. The
 * three right-item calls configure one shared item, install it in the container's bar and keep the
 * completion, which rightItemAction then calls on each tap. A null or absent argument takes the
 * item away instead. Since the item is reused between configurations, a growing tag tells a late
 * icon download whether its configuration is still the current one.
 */
#include "features/panel/web/plugins/JVHybridNavPlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"
#include "uikit/core/UIColorJVHex.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridNavPlugin);

namespace {

JVHybridNavPlugin::IconLoader defaultNavIconLoader()
{
    return [](const std::string& url, std::function<void(UIImagePtr)> done) {
        auto request = std::make_shared<NSURLRequest>(url, 30);
        NSURLSession::sharedSession()
            ->dataTaskWithRequest_completionHandler(request,
                [done](const Bytes& data, const std::shared_ptr<NSURLResponse>&, const std::optional<NSError>& error) {
                    // A failed request yields a null picture without trying to decode the data.
                    // The result is then passed to the main queue, since the session's handler may
                    // run on another one.
                    UIImagePtr image = error ? nullptr : UIImage::imageWithData(data);
                    DispatchQueue::main()->async([done, image] { done(image); });
                })
            ->resume();
    };
}

} // namespace

// The loader is shared by the plugin's instances, and assigning through the returned reference
// replaces it for later downloads.
JVHybridNavPlugin::IconLoader& JVHybridNavPlugin::iconLoader()
{
    static IconLoader loader = defaultNavIconLoader();
    return loader;
}

JVHybridNavPlugin::JVHybridNavPlugin()
{
    // An ignored value or a missing container still answers success, here and in the two methods
    // below.
    sync("setTitle", [this](const Value& title) {
        auto container = hybridContainerVC();
        if (container && (title.isString() || title.isNil()))
            container->setTitle(title.stringValue());
        return JVP_RetVoid();
    });
    sync("setHidden", [this](const Value& hidden) {
        if (auto container = hybridContainerVC(); container && hidden.isNumber())
            setJv_topBarHidden(*container, hidden.boolValue());
        return JVP_RetVoid();
    });
    sync("setBgColor", [this](const Value& colour) {
        if (auto container = hybridContainerVC())
            setJv_topBarBackgroundColor(*container, colour.isString() ? jv_colorWithHexString(colour) : nullptr);
        return JVP_RetVoid();
    });
    async("setRightItem", [this](const Value& title, JVHybridCompletion done) {
        if (removeRightItemIfAsked(title, done))
            return;
        auto& item = rightItem();
        // Text configurations take a new tag too. If an icon was requested with tag 4 and this
        // call sets 5, the picture arriving later finds 5 instead of 4 and is discarded.
        item->setTag(++m_lastTag);
        // A title that is not text is shown as its JSON form.
        item->setNormalTitle(title.isString() ? title.stringValue() : title.toJSON());
        // The item may still carry the icon or the red dot of an earlier configuration, so both
        // are cleared.
        item->setNormalImage(nullptr);
        item->setDecorateView(nullptr);
        installRightItem(std::move(done));
    });
    async("setRightItemAndBadge", [this](const Value& argument, JVHybridCompletion done) {
        if (removeRightItemIfAsked(argument, done))
            return;
        // Checked before the item is touched, so a bad argument leaves the present item, its tag
        // and its callback as they were.
        if (!argument.isDictionary()) {
            done(JVP_RetError(JVHybridErrorBadParameter, ""), true);
            return;
        }
        auto& item = rightItem();
        item->setTag(++m_lastTag);
        item->setNormalTitle(argument["title"].stringValue());
        if (argument["badge"].boolValue()) {
            item->setDecorateView(rightItemBadgeDot());
            item->setRightEdge(18);
            item->setDecorateLocation(CGPointMake(1.04, 0.3));
        } else {
            item->setDecorateView(nullptr);
        }
        item->setNormalImage(nullptr);
        installRightItem(std::move(done));
    });
    async("setRightIcon", [this](const Value& url, JVHybridCompletion done) {
        if (removeRightItemIfAsked(url, done))
            return;
        auto& item = rightItem();
        long tag = ++m_lastTag;
        item->setTag(tag);
        item->setNormalTitle(std::string());
        // Installed before the download starts, so taps are reported even while the picture is on
        // its way or if it fails to arrive.
        installRightItem(std::move(done));
        if (!url.isString())
            return;
        // Held weakly so that a slow download does not keep a removed item alive.
        std::weak_ptr<JVNavigationBarItem> weakItem = item;
        iconLoader()(url.stringValue(), [weakItem, tag](UIImagePtr image) {
            auto item = weakItem.lock();
            // A later configuration owns the item now.
            if (!item || !image || item->tag() != tag)
                return;
            item->setNormalImage(image);
            item->setRenderingMode(UIImageRenderingMode::AlwaysOriginal);
            item->setSize(CGSizeMake(kIconSide, kIconSide));
        });
    });
}

// The item is made on demand because shared_from_this cannot be used in the constructor. After a
// removal the next configuration gets a new item, while m_lastTag keeps counting, so tags are not
// reused.
const std::shared_ptr<JVNavigationBarItem>& JVHybridNavPlugin::rightItem()
{
    if (!m_rightItem) {
        m_rightItem = JVNavigationBarItem::itemWithTitle(std::nullopt);
        m_rightItem->setTargetAction(std::static_pointer_cast<JVHybridNavPlugin>(shared_from_this()),
            &JVHybridNavPlugin::rightItemAction);
    }
    return m_rightItem;
}

const std::shared_ptr<UIView>& JVHybridNavPlugin::rightItemBadgeDot()
{
    if (!m_rightItemBadgeDot) {
        m_rightItemBadgeDot = std::make_shared<UIView>(CGRectMake(0, 0, kBadgeSide, kBadgeSide));
        m_rightItemBadgeDot->setBackgroundColor(UIColor::redColor());
        // Half the side as radius, 4 for a side of 8, makes the square view a circle.
        m_rightItemBadgeDot->layer()->setCornerRadius(kBadgeSide / 2);
        m_rightItemBadgeDot->setClipsToBounds(true);
    }
    return m_rightItemBadgeDot;
}

// Takes the completion by reference and uses it only when removing. On false the caller still
// holds it and can move it into installRightItem.
bool JVHybridNavPlugin::removeRightItemIfAsked(const Value& argument, const JVHybridCompletion& done)
{
    if (!argument.isNil() && !argument.isNull())
        return false;
    m_rightItem.reset();
    m_rightItemCallback = nullptr;
    if (auto container = hybridContainerVC())
        setJv_topBarRightItem(*container, nullptr);
    // The removing call itself ends here; the old callback hears nothing more.
    done(JVP_RetVoid(), true);
    return true;
}

// The completion is replaced even without a container; in that case no item is shown.
void JVHybridNavPlugin::installRightItem(JVHybridCompletion done)
{
    m_rightItemCallback = std::move(done);
    if (auto container = hybridContainerVC())
        setJv_topBarRightItem(*container, m_rightItem);
}

// The callback stays stored after a tap, so the next tap is reported through it as well.
void JVHybridNavPlugin::rightItemAction(JVNavigationBarItem&)
{
    if (m_rightItemCallback)
        m_rightItemCallback(JVP_RetVoid(), false);
}
