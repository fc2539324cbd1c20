#pragma once
// JVDebugBaseCell: a row of a developer settings screen. A cell keeps one
// value, its status; it may load it from the standard user defaults under
// the row's key and store each change back (synchronised at once), and it
// reports each change to the screen's method named by the row, found by
// name in JVSelectorTable (a name the screen does not publish is skipped).
//
//   auto cell = JVDebugCellFactory::debugCellWithCellType(kJVDebugCellSwitch);
//   cell->settingsVC = screen;
//   cell->parseSpecialProperty(row);   // {"key": "DEBUG_X", "bindStatus": "debugX"}
//
// The steps a type fills in run in this order once the cell is made:
// _initNameLabel, initCell, initView, makeConstraint (setUp()). Cells are
// made by JVDebugCellFactory, which runs them.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVBaseSettingsViewController;
class UILabel;

// The row dictionaries' "cellType".
inline constexpr long kJVDebugCellSwitch = 1;
inline constexpr long kJVDebugCellAction = 2;
inline constexpr long kJVDebugCellTextField = 3;
inline constexpr long kJVDebugCellLabel = 4;
inline constexpr long kJVDebugCellTextView = 5;

class JVDebugBaseCell : public UITableViewCell {
    JV_CLASS(JVDebugBaseCell, UITableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    explicit JVDebugBaseCell(std::string reuseIdentifier = kClassName);

    // Runs the making steps; the factory calls it once.
    void setUp();
    virtual void initCell() { }
    virtual void initView() { }
    virtual void makeConstraint() { }
    virtual void statusDidLoad() { }
    virtual void parseSpecialProperty(const Value& row) { (void)row; }

    std::string name() const;
    void setName(std::string name);
    std::shared_ptr<UILabel> nameLabel();

    // The screen's methods (by name) the cell reports to: `action` with the
    // status, else `extendAction` with the cell.
    std::weak_ptr<NSObject> target;
    std::string action;
    std::string extendAction;
    std::weak_ptr<JVBaseSettingsViewController> settingsVC;
    std::optional<NSIndexPath> indexPath;

    const std::string& userDefaultKey() const { return m_userDefaultKey; }
    // A non-empty key loads the stored value at once.
    void setUserDefaultKey(std::string key);

    const Value& status() const { return m_status; }
    // Stores the status and reports the change.
    virtual void setStatus(Value status);
    // With "status", stores it without telling anyone; other keys change nothing.
    void setValueForKey(const Value& value, std::string_view key);

    void loadStatusFromUserDefault();
    void statusDidChanged();

    void layoutSubviews() override;

protected:
    virtual void _initNameLabel();
    // The name label's natural width, for the types that place a view after it.
    double nameLabelWidth();
    // Sets the screen's property `name` to the status (the screen's
    // "set<Name>:" method, when it publishes one).
    void bindStatusTo(const std::string& name);

private:
    std::shared_ptr<UILabel> m_nameLabel;
    std::string m_userDefaultKey;
    Value m_status;
};

class JVDebugCellFactory {
public:
    // The class name of the type, or nullopt for a number outside 1 to 5.
    static std::optional<std::string> cellClassWithCellType(long type);
    // A new cell of that class, its class name as reuse identifier; null
    // for an unknown type.
    static std::shared_ptr<JVDebugBaseCell> debugCellWithCellType(long type);
};
