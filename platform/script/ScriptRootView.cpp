/*
 * Mounts a script's rendered tree as host views and keeps them in step with later renders.
 * applyTree reconciles the new tree against the mounted one, then lays it out at once;
 * layoutSubviews can repeat the layout alone, because each mounted element keeps its style. Layout
 * builds a box tree from the mounted tree and copies the frames back, so both trees must keep the
 * same child order.
 */
#include "platform/script/ScriptRootView.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/script/ScriptBoxLayout.h"
#include "platform/script/ScriptBridge.h"
#include "platform/script/ScriptHostViews.h"

// One element on screen. Its type decides whether the view can be reused, and children[i] belongs
// to the i-th child of the last rendered node.
struct ScriptRootView::Mounted {
    std::string type;
    std::shared_ptr<UIView> view;
    Value style;
    std::vector<std::shared_ptr<Mounted>> children;
};

namespace {

// Joins the text of all descendants depth first: a "#text" "a" followed by a Text holding "#text"
// "b" gives "ab".
std::string textOf(const Value& node)
{
    std::string text;
    for (const auto& child : node["children"].arrayValue())
        text += child["type"].stringValue() == "#text" ? child["props"]["text"].stringValue() : textOf(child);
    return text;
}

// Brings `slot` in line with `node`, reusing its view when the type holds.
void reconcile(std::shared_ptr<ScriptRootView::Mounted>& slot, const Value& node, UIView& parent,
    std::size_t index, const ScriptHostViews::EventSink& sink, bool interactive)
{
    std::string type = node["type"].stringValue();
    if (!slot || slot->type != type) {
        if (slot)
            slot->view->removeFromSuperview();
        // A fresh record has no children, so a change of type rebuilds the whole subtree below it.
        slot = std::make_shared<ScriptRootView::Mounted>();
        slot->type = type;
        slot->view = ScriptHostViews::makeView(type);
        parent.insertSubviewAtIndex(slot->view, index);
    }
    Value props = node["props"];
    if (type == "Text")
        props.set("text", textOf(node));
    // Kept because boxOf reads it in layout passes that have no script tree at hand.
    slot->style = props["style"];
    ScriptHostViews::applyProps(*slot->view, type, props, sink);
    // Inside a touchable only the touchable takes touches.
    slot->view->setUserInteractionEnabled(interactive);
    // Both types are leaves: textOf has already folded nested text into the one string, so no
    // child views are mounted.
    if (type == "Text" || type == "#text") {
        for (auto& child : slot->children)
            child->view->removeFromSuperview();
        slot->children.clear();
        return;
    }
    // Once false, this stays false for every deeper level.
    bool childInteractive = interactive && type != "Touchable";
    const auto& children = node["children"].arrayValue();
    // Children are matched by position. When one is put in front of two others of the same type,
    // slots 0 and 1 take on new props and only slot 2 gets a new view.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i >= slot->children.size())
            slot->children.push_back(nullptr);
        reconcile(slot->children[i], children[i], *slot->view, i, sink, childInteractive);
    }
    // Surplus views must leave their parent before resize drops the records that point to them.
    for (std::size_t i = children.size(); i < slot->children.size(); ++i)
        slot->children[i]->view->removeFromSuperview();
    slot->children.resize(children.size());
}

ScriptBoxNode boxOf(const ScriptRootView::Mounted& mounted)
{
    ScriptBoxNode node;
    node.style = mounted.style;
    node.measure = ScriptHostViews::measurer(mounted.view, mounted.type);
    for (const auto& child : mounted.children)
        node.children.push_back(boxOf(*child));
    return node;
}

void applyFrames(const ScriptRootView::Mounted& mounted, const ScriptBoxNode& node)
{
    mounted.view->setFrame(node.frame);
    for (std::size_t i = 0; i < mounted.children.size() && i < node.children.size(); ++i)
        applyFrames(*mounted.children[i], node.children[i]);
}

} // namespace

std::shared_ptr<ScriptRootView> ScriptRootView::make(const std::shared_ptr<ScriptBridge>& bridge, std::string moduleName,
    Value initialProperties)
{
    auto root = UIView::make<ScriptRootView>();
    root->m_bridge = bridge;
    root->m_moduleName = std::move(moduleName);
    root->m_initialProperties = std::move(initialProperties);
    root->setBackgroundColor(UIColor::whiteColor());
    // Registration comes first because runApplication needs the tag it returns. Without a bridge
    // the tag stays 0 and no application is started.
    if (bridge) {
        bridge->performanceLogger().markStart("TTI");
        root->m_rootTag = bridge->registerRootView(root);
        bridge->runApplication(root->m_moduleName, root->m_rootTag, root->m_initialProperties);
    }
    return root;
}

ScriptRootView::~ScriptRootView()
{
    if (auto bridge = m_bridge.lock())
        bridge->unregisterRootView(m_rootTag);
}

void ScriptRootView::applyTree(const Value& tree)
{
    // The sink holds a weak bridge and a copy of the tag, not the root view, so an event arriving
    // after the bridge has gone is dropped.
    std::weak_ptr<ScriptBridge> weakBridge = m_bridge;
    int tag = m_rootTag;
    ScriptHostViews::EventSink sink = [weakBridge, tag](std::int64_t handlerId, const Value& body) {
        if (auto bridge = weakBridge.lock())
            bridge->dispatchViewEvent(tag, handlerId, body);
    };
    reconcile(m_mounted, tree, *this, 0, sink, true);
    layoutSubviews();
    // Runs for the first tree only. The flag is set before the post, so an observer that causes
    // another render does not trigger a second notification.
    if (!m_appeared) {
        m_appeared = true;
        if (auto bridge = m_bridge.lock())
            bridge->performanceLogger().markStop("TTI");
        NSNotificationCenter::defaultCenter().post(kScriptContentDidAppearNotification,
            std::static_pointer_cast<ScriptRootView>(shared_from_this()));
    }
}

void ScriptRootView::layoutSubviews()
{
    // A layout pass can come before the first tree has been applied.
    if (!m_mounted)
        return;
    ScriptBoxNode box = boxOf(*m_mounted);
    ScriptBoxLayout::layout(box, bounds());
    applyFrames(*m_mounted, box);
}
