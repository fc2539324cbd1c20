#pragma once
// JVAddFamilyViewController: a new home from a name, a place picked on the
// map (optional) and a choice of rooms (the cloud's default rooms, ticked
// as it suggests, plus rooms of the user's own), or, given a home id, the
// completion of the home the cloud made at sign-up. The name and the place
// are the screen's model, kept across rebuilds; save is enabled only while
// the name is not blank, and sends it trimmed. After the save a dialog
// offers the new home's settings or closing.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/family/ui/JVFamilyProtocol.h"
#include "sdk/base/api/JVResendableWrite.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/table/JVTableViewManagerDelegate.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVNavigationBarItem;
class JVTableView;

class JVAddFamilyViewController : public JXBaseViewController, public JVTableViewManagerDelegate {
    JV_CLASS(JVAddFamilyViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    std::int64_t homeId() const { return m_homeId; }
    void setHomeId(std::int64_t homeId) { m_homeId = homeId; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::shared_ptr<JVTableView> tableView();

    bool respondsToInvokeAction() const override { return true; }
    void tableView_invokeActionWithName_param(UITableView& tableView, const std::string& name, const Value& param) override;

    const std::string& familyName() const { return m_familyName; }
    void setFamilyName(const std::string& name);
    const Value& defaultRooms() const { return m_defaultRooms; }
    const std::vector<std::string>& rooms() const { return m_rooms; }
    bool canSave() const;

    void loadData();
    void getDefaultRoom();
    void toggleRoom(std::size_t index);
    void addOtherRoom();
    // Pushes the location picker; its place replaces any chosen before.
    void chooseLocation();
    const std::optional<JVMapItem>& location() const { return m_location; }
    void setLocation(std::optional<JVMapItem> location);
    void addRoomNamed(const std::string& name);
    void doneBtnAction();
    // True from an add whose answer did not come until the next answer.
    bool addOutcomeUnknown() const { return m_addHome.outcomeUnknown(); }

private:
    void showResult(const std::string& title, std::int64_t homeId, bool created);

    std::int64_t m_homeId { 0 };
    std::string m_familyName;
    Value m_defaultRooms = Value::array();
    std::vector<std::string> m_rooms;
    std::optional<JVMapItem> m_location;
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JVNavigationBarItem> m_saveItem;
    bool m_saving { false };
    JVResendableWrite m_addHome;
};

// The name row: a required text field whose every edit the screen hears
// as the cell action "ChangeFamilyName" {"text"}.
class JVAddFamilyNameTableViewCell;
// A default or own room with its tick (custom data {"name", "sel"}).
class JVAddFamilyDefaultRoomTableViewCell;
