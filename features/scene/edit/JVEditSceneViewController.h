#pragma once
// JVEditSceneViewController: the one screen on which a user creates or
// edits a tap-to-run scene or an automation. It shows the edit session's
// rule as rows (JVSceneEditRows): conditions with their match type, the
// actions, the name, the look, the home-page switch or effective period and,
// for a saved rule, the delete row; it never keeps a copy of the rule.
// The rows are a table's, made by the table builder from the plan's items
// by the classes registered for their keys; each session change lays out
// the sections it touches once, in place (under a picker, when the editor
// shows again); Save runs JVSceneSaver.
//
//   auto editor = std::make_shared<JVEditSceneViewController>();
//   editor->setSceneModel(cached);              // or nothing for a new rule
//   editor->setDefaultActions({ action });      // a route's preset
//   nav->pushViewController(editor, true);
//
// A rule that cannot be opened (an unknown id) shows an error and the
// screen closes; it never edits an empty record in its place.
//
// Thread-safety: main thread only.

#include "features/scene/edit/JVSceneEditManagerHelper.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "features/scene/edit/JVSceneEditRows.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/transition/JVSceneEditAnimationProtocol.h"
#include "modulekit/transition/JVTransitionProtocol.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/table/JVTableViewManagerDelegate.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVButton;
class JVTableViewCell;
class JVSceneTransitionAnimation;
class UILabel;
class JVLocalSceneSave;
class JVSceneEditTableManager;
class JVTableViewCellItem;
class JVTableViewSectionItem;
class NSIndexPath;
class JVTableView;
class UIView;

// Posted by a picker that changed the edit session: the editor on the
// navigation stack comes back to the front.
inline constexpr const char* kNotificationSmartSceneGotoEditVC = "kNotificationSmartSceneGotoEditVC";

class JVEditSceneViewController : public JXBaseViewController,
                                  public JVTransitionProtocol,
                                  public JVSceneEditAnimationProtocol,
                                  public JVTableViewManagerDelegate,
                                  public JVTableViewManagerReorderDelegate {
    JV_CLASS(JVEditSceneViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    using AddSuccess = std::function<void(const std::shared_ptr<JarvoSmartSceneModel>&, bool)>;

    JVEditSceneViewController();
    ~JVEditSceneViewController() override;

    // An existing rule to edit (the cached record; the session copies it).
    void setSceneModel(std::shared_ptr<JarvoSmartSceneModel> scene) { m_existing = std::move(scene); m_hasExisting = true; }
    // A prepared rule (guide, template) whose entries start a new one.
    void setGuideSceneModel(std::shared_ptr<JarvoSmartSceneModel> scene) { m_guide = std::move(scene); }
    void setSceneType(std::uint64_t type);
    std::uint64_t sceneType() const { return m_sceneType; }
    void setZigBeeDevId(std::string devId) { m_zigBeeDevId = std::move(devId); }
    void setAllowAllDeviceInLocalScene(bool allow) { m_allowAll = allow; }
    void setDefaultConditions(std::vector<std::shared_ptr<JarvoSmartSceneConditionModel>> c) { m_defaultConditions = std::move(c); }
    void setDefaultActions(std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> a) { m_defaultActions = std::move(a); }
    void setAddSuccessCallback(AddSuccess block) { m_addSuccess = std::move(block); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    bool isChanged() const { return m_changed; }
    bool isCanSave() const;
    const std::vector<JVSceneEditSection>& sections() const { return m_sections; }
    int rebuildCount() const { return m_rebuilds; }

    // The user's actions (rows and bar items call these).
    void sceneSave();
    void leave();
    void addCondition();
    // What a kind chosen in the add-item chooser opens.
    void chooseConditionKind(const JVSceneItemTypeModel& item);
    void addAction();
    void editName();
    void chooseMatchType();
    void deleteRow(const std::string& identifier);
    // Reordering the actions: the reorder button of an action row's swipe
    // begins it, the right item ("finish") ends it; meanwhile each action
    // is dragged by its handle.
    void beginReorder();
    void finishReorder();
    bool isReordering() const { return m_reordering; }
    // Moves the action of row `fromRow` of the action rows to the place of
    // the action of row `toRow`.
    bool moveActionRow(std::size_t fromRow, std::size_t toRow);
    const std::vector<JVSceneEditRow>& actionRows() const;
    // The table builder moved a dragged row of this screen's table: the
    // action of its first row moves to the action it was let go on; the
    // rows are laid out again from the session either way.
    void JVtableView_moveRowAtIndexPath_toIndexPath(UITableView& tableView, const NSIndexPath& from,
        const NSIndexPath& to) override;
    // The handlers of a condition's or action's row, set on its item (the
    // item returned): its swipe's delete and, but for an action the app
    // cannot show, its tap, which opens the kind's picker. Both hold the
    // screen weakly and find their row by the item's place and name.
    std::shared_ptr<JVTableViewCellItem> weatherConditionItem(std::shared_ptr<JVTableViewCellItem> item) { return installRowBlocks(std::move(item), true); }
    std::shared_ptr<JVTableViewCellItem> notifyActionItem(std::shared_ptr<JVTableViewCellItem> item) { return installRowBlocks(std::move(item), true); }
    std::shared_ptr<JVTableViewCellItem> sceneOrAutoActionItem(std::shared_ptr<JVTableViewCellItem> item) { return installRowBlocks(std::move(item), true); }
    std::shared_ptr<JVTableViewCellItem> deviceActionItem(std::shared_ptr<JVTableViewCellItem> item) { return installRowBlocks(std::move(item), true); }
    std::shared_ptr<JVTableViewCellItem> delayActionItem(std::shared_ptr<JVTableViewCellItem> item) { return installRowBlocks(std::move(item), true); }
    std::shared_ptr<JVTableViewCellItem> emptyActionItem(std::shared_ptr<JVTableViewCellItem> item) { return installRowBlocks(std::move(item), false); }
    // The section builders: each lays its section out again from the
    // session's rule, in its place; loadData the whole table in its order.
    void addConditionSection() { rebuildSections({ "conditions" }); }
    void addValidTimeSection() { rebuildSections({ "switch_or_valid" }); }
    void addSwitchSection() { rebuildSections({ "switch_or_valid" }); }
    void addNameSection() { rebuildSections({ "name" }); }
    void addStyleSection() { rebuildSections({ "style" }); }
    void addActionSection() { rebuildSections({ "action_head", "actions", "action_end" }); }
    void addDeleteSection() { rebuildSections({ "delete" }); }
    void addLoaclSceneIndicatorSection() { rebuildSections({ "local_note" }); }
    void loadData() { rebuild(); }
    // The home-page switch stands in the period's place.
    bool shouldShowSceneSwitch() const;
    // The gateway-local step of the save, and the delete.
    const std::shared_ptr<JVLocalSceneSave>& localSave() const { return m_localSave; }

    // Called by the session's observer.
    void sessionChanged(const std::string& what);
    // "New automation" or "New scene", "Edit ..." for a rule that exists.
    void updateTitle();

    // The card of the scene tab grows into the rows; the editor has no
    // header controls of its own, so the way back drops the card in.
    std::shared_ptr<UIView> animationView() const override;
    // The transition shows the whole page at its end.
    std::shared_ptr<UIView> bgImageView() const override;
    std::shared_ptr<UIView> animateMainView() const override { return nullptr; }
    // The navigation delegate while the editor is on its stack.
    const std::shared_ptr<JVSceneTransitionAnimation>& transitionAnimation() const { return m_animator; }

private:
    class Listener;
    class SaverHost;

    void backItemAction(JVNavigationBarItem& item);
    // "scene_recommend_add_to_smart" for a template, else "save".
    static std::string saveTitle();
    // The Save bar of a new rule.
    void showBottomLargeSaveButton();
    void updateRightButtonWithReorder(bool reordering);
    void observeReordering();
    void remindSave();
    // The cells' part names, the head's match type off while reordering.
    void nameFrameCellParts(JVTableViewCell& cell, const JVSceneEditRow& row);
    // The add flow's customData: "type", "add_title" (by `titleKey`, none
    // for ""), and a gateway scene's "parentId" and "allowAllDevice".
    Value addActionData(const std::string& titleKey) const;
    void makeTableManager();
    const JVSceneEditRow* rowAt(const NSIndexPath& at) const;
    std::shared_ptr<JVTableViewCellItem> tableItem(const JVSceneEditRow& row);
    void dressCell(JVTableViewCell& cell, const JVSceneEditRow& row);
    void saveItemAction(JVNavigationBarItem& item);
    bool initData();
    // The whole table, in the plan's order.
    void rebuild();
    // Only the named sections, each in its place.
    void rebuildSections(const std::set<std::string>& names);
    // The sections a change left to be laid out, flags cleared.
    void takeChangeFlags(std::set<std::string>& into);
    std::shared_ptr<JVTableViewSectionItem> tableSection(const JVSceneEditSection& planned);
    std::shared_ptr<JVTableViewCellItem> installRowBlocks(std::shared_ptr<JVTableViewCellItem> item, bool tap);
    void setRowTap(JVTableViewCellItem& item);
    void setRowDelete(JVTableViewCellItem& item);
    // `saved`: after a save, which also closes an add-smart page below.
    void close(bool saved = false);
    // What the editor's end undoes, once, however it goes: its own close,
    // or a stack that drops it (a home change pops the tab to its root);
    // dropped, it undoes nothing where a newer editor took the session.
    void endEditing(bool closing);
    void tapRow(const JVSceneEditRow& row);
    void openConditionPicker(const JVSceneEditRow& row);
    void editAction(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t position);

    std::shared_ptr<JarvoSmartSceneModel> m_existing;
    bool m_hasExisting { false };
    std::shared_ptr<JarvoSmartSceneModel> m_guide;
    std::uint64_t m_sceneType { 0 };
    std::string m_zigBeeDevId;
    bool m_allowAll { false };
    std::vector<std::shared_ptr<JarvoSmartSceneConditionModel>> m_defaultConditions;
    std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> m_defaultActions;
    AddSuccess m_addSuccess;

    bool m_changed { false };
    bool m_opened { false };
    bool m_leaving { false };
    bool m_ended { false };
    // The session's rule while this editor held it.
    std::weak_ptr<JarvoSmartSceneModel> m_sessionModel;
    int m_rebuilds { 0 };
    // Changed by the session while a picker covered the editor.
    bool m_conditionChanged { false };
    bool m_preConditionChanged { false };
    bool m_actionChanged { false };
    std::vector<JVSceneEditSection> m_sections;
    std::shared_ptr<Listener> m_listener;
    std::shared_ptr<SaverHost> m_host;
    std::shared_ptr<JVSceneSaver> m_saver;
    std::shared_ptr<JVLocalSceneSave> m_localSave;
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JVSceneEditTableManager> m_manager;
    // The classes of rows without a key, registered with the table so far.
    std::set<std::string> m_registered;
    std::shared_ptr<UIView> m_saveBar;
    std::shared_ptr<JVButton> m_saveButton;
    std::shared_ptr<NSObject> m_reorderObserver;
    bool m_reordering { false };
    JVNavigationBarItemPtr m_saveItem;
    JVNavigationBarItemPtr m_backItem;
    std::shared_ptr<JVSceneTransitionAnimation> m_animator;
    // The style panel the last tap on the style row opened.
};
