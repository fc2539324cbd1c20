/*
 * Gives cells their common colours, runs a subclass's view setup once and passes named actions to
 * the manager. The manager is held weakly, so an action sent after it has gone is dropped.
 */
#include "uikit/table/JVTableViewCell.h"

#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewManager.h"
#include "uikit/theme/JVSmartTheme.h"

JV_REGISTER_CLASS(JVTableViewCell);

JVTableViewCell::JVTableViewCell()
{
    contentView()->setBackgroundColor(UIColor::clearColor());
    setBackgroundColor(JVSmartTheme::sharedInstance()->cellBgColor());
    auto selected = std::make_shared<UIView>();
    selected->setBackgroundColor(JV_HexColor(0xD9D9D9));
    setSelectedBackgroundView(selected);
}

void JVTableViewCell::jv_initViewIfNeeded()
{
    if (m_viewInitialised)
        return;
    // Set before initView, so a nested call cannot build the views twice.
    m_viewInitialised = true;
    initView();
}

void JVTableViewCell::sendActionWithName(const std::string& name, const Value& param)
{
    if (auto m = manager())
        m->invokeActionWithName(name, param);
}
