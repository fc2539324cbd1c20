/*
 * Holds one value per settings row and passes it between the user defaults, the cell's views and
 * the screen that shows the row. A non-empty key loads a stored value and calls statusDidLoad(),
 * while setStatus() goes the other way: it writes the value under the key and then calls a method
 * on the target, looked up by name. The factory turns a row type number into a class name, creates
 * the cell through ClassRegistry and runs setUp() on it. The target and the screen are held
 * weakly, so a cell that outlives them reports to nobody.
 */
#include "features/diagnostics/netdiag/devtools/JVDebugBaseCell.h"

#include <algorithm>
#include <cctype>

#include "features/diagnostics/netdiag/devtools/JVBaseSettingsViewController.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"

JV_REGISTER_CLASS(JVDebugBaseCell);
JV_INSTANCE_VARIABLES(JVDebugBaseCell, m_nameLabel)

JVDebugBaseCell::JVDebugBaseCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier))
{
}

// Kept out of the constructor because virtual calls made there would not reach the derived
// overrides, and because several initView() overrides call sharedFromThis, which needs a
// shared_ptr that already owns the cell.
void JVDebugBaseCell::setUp()
{
    _initNameLabel();
    initCell();
    initView();
    makeConstraint();
}

void JVDebugBaseCell::_initNameLabel() { contentView()->addSubview(nameLabel()); }

std::shared_ptr<UILabel> JVDebugBaseCell::nameLabel()
{
    if (!m_nameLabel) {
        m_nameLabel = std::make_shared<UILabel>();
        m_nameLabel->setFont(UIFont::systemFontOfSize(16));
    }
    return m_nameLabel;
}

std::string JVDebugBaseCell::name() const { return m_nameLabel ? m_nameLabel->text() : std::string(); }

void JVDebugBaseCell::setName(std::string name)
{
    nameLabel()->setText(std::move(name));
    setNeedsLayout();
}

double JVDebugBaseCell::nameLabelWidth()
{
    // A type that overrides _initNameLabel() to add nothing has a label without a superview, which
    // takes no width.
    if (!nameLabel()->superview())
        return 0;
    return nameLabel()->sizeThatFits(CGSize { 10'000, 10'000 }).width;
}

void JVDebugBaseCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (m_nameLabel && m_nameLabel->superview() == contentView()) {
        const double h = contentView()->bounds().size.height;
        // The label starts at x 20 and is cut at the content's right edge: with a content width of
        // 100 it gets at most 80, and below 20 it gets 0 rather than a negative width.
        const double w = std::min(nameLabelWidth(), std::max(0.0, contentView()->bounds().size.width - 20));
        m_nameLabel->setFrame(CGRect::make(20, 0, w, h));
    }
}

void JVDebugBaseCell::setUserDefaultKey(std::string key)
{
    m_userDefaultKey = std::move(key);
    if (!m_userDefaultKey.empty())
        loadStatusFromUserDefault();
}

void JVDebugBaseCell::loadStatusFromUserDefault()
{
    Value stored = NSUserDefaults::standardUserDefaults()->objectForKey(m_userDefaultKey);
    if (stored.isNil())
        return;
    // Assigned directly rather than through setStatus(), so a loaded value is neither written back
    // nor reported to the target.
    m_status = std::move(stored);
    statusDidLoad();
}

void JVDebugBaseCell::setStatus(Value status)
{
    m_status = std::move(status);
    statusDidChanged();
}

void JVDebugBaseCell::setValueForKey(const Value& value, std::string_view key)
{
    if (key == "status")
        m_status = value;
}

void JVDebugBaseCell::statusDidChanged()
{
    // A nil status is reported but not stored, so it leaves an earlier stored value in place.
    if (!m_status.isNil() && !m_userDefaultKey.empty()) {
        auto defaults = NSUserDefaults::standardUserDefaults();
        defaults->setObject(m_status, m_userDefaultKey);
        defaults->synchronize();
    }
    auto receiver = target.lock();
    if (!receiver)
        return;
    auto& selectors = JVSelectorTable::shared();
    if (!action.empty() && selectors.respondsToSelector(receiver->className(), action)) {
        (void)selectors.invoke(*receiver, action, { m_status });
        return;
    }
    // Reached when action is empty or the receiver's class does not publish it; at most one of the
    // two methods runs per change.
    if (!extendAction.empty() && selectors.respondsToSelector(receiver->className(), extendAction))
        (void)selectors.invoke(*receiver, extendAction, { std::static_pointer_cast<NSObject>(shared_from_this()) });
}

void JVDebugBaseCell::bindStatusTo(const std::string& name)
{
    if (name.empty())
        return;
    if (auto screen = settingsVC.lock())
        screen->setValueForKey(m_status, name);
}

std::optional<std::string> JVDebugCellFactory::cellClassWithCellType(long type)
{
    switch (type) {
    case kJVDebugCellSwitch:
        return "JVDebugBoolCell";
    case kJVDebugCellAction:
        return "JVDebugActionCell";
    case kJVDebugCellTextField:
        return "JVDebugTextFieldCell";
    case kJVDebugCellLabel:
        return "JVDebugLabelCell";
    case kJVDebugCellTextView:
        return "JVDebugTextViewCell";
    default:
        return std::nullopt;
    }
}

std::shared_ptr<JVDebugBaseCell> JVDebugCellFactory::debugCellWithCellType(long type)
{
    auto name = cellClassWithCellType(type);
    if (!name)
        return nullptr;
    auto cell = ClassRegistry::shared().createAs<JVDebugBaseCell>(*name);
    if (cell)
        cell->setUp();
    return cell;
}
