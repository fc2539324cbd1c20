#pragma once
// The editor's row of an action that sets points on a device or a group:
// the icon, then a column (title, the action's line: the entry's text with
// the colour it sets beside it, and for a device that cannot be reached the
// offline tag under it); the row of a device or group the home no longer
// has is dimmed. One row per actionDisplayNew entry (its key is
// the item's JVSceneEditActionEntry::actionShowKey). The class methods give
// the row plan its texts and heights before any row exists.
//
//   auto item = std::make_shared<JVSceneActionDeviceTableViewCellItem>();
//   item->setRawModel(JVSceneEditActionEntry { action, "1" });
//
// Thread-safety: main thread only (they read the home's caches).

#include <memory>
#include <string>

#include "features/scene/edit/JVSceneEditSceneBaseTableViewCell.h"
#include "platform/foundation/Value.h"
#include "uikit/table/JVTableViewCellItem.h"

class JVLabel;
class JarvoSmartDeviceModel;
class JarvoSmartGroupModel;

class JVSceneActionDeviceTableViewCellItem : public JVTableViewCellItem {
    JV_CLASS(JVSceneActionDeviceTableViewCellItem, JVTableViewCellItem)
public:
    JVSceneActionDeviceTableViewCellItem();
};

class JVSceneActionDeviceTableViewCell : public JVSceneEditSceneBaseTableViewCell {
    JV_CLASS(JVSceneActionDeviceTableViewCell, JVSceneEditSceneBaseTableViewCell)
public:
    // The offline tag's line under the action: 14 high, 8 above it.
    static constexpr double kBadgeHeight = 14, kBadgeGap = 8;
    static constexpr double kColorSide = 16;

    static bool isGroupAction(const JarvoSmartSceneActionModel& action);
    static std::shared_ptr<JarvoSmartGroupModel> getGroupModelFromActionModel(const JarvoSmartSceneActionModel& action);
    static std::shared_ptr<JarvoSmartDeviceModel> deviceModelFromActionModel(const JarvoSmartSceneActionModel& action);
    // A node of the proprietary mesh is reachable through the cloud's gateway.
    static bool deviceIsOnlineWithActionModel(const JarvoSmartSceneActionModel& action);
    static std::string deviceNotOnlineTextWithActionModel(const JarvoSmartSceneActionModel& action);
    // The offline tag's text; "" for a group, or a device that is reachable.
    static std::string offlineTextWithActionModel(const JarvoSmartSceneActionModel& action);
    // "Lamp[Kitchen]", "Group:Lights[Hall]"; the stored name for one that is gone.
    static std::string getTitleStringFromActionModel(const JarvoSmartSceneActionModel& action);
    // The entries the rows show: actionDisplayNew, except that a colour or
    // white light action without its colour entry (one the cloud kept)
    // shows one entry, "<actionId>COLOR_KEY": ["Colour", its "rgba"].
    static Value shownEntries(const JarvoSmartSceneActionModel& action);
    // One entry's text: "name:value", "name", or "name:" for a colour.
    static std::string entryText(const std::string& key, const Value& entry);
    // The row's action text and its colour ("#RRGGBB", "" for none): the
    // entry `showKey` names, or a point the product's schema names when the
    // rule came without texts; for the action as a whole ("" key), its last
    // entry's, or its stored text.
    static std::string getActionShowStringFromActionModel(const JarvoSmartSceneActionModel& action,
        const std::string& showKey = "");
    static std::string getColorFromActionModel(const JarvoSmartSceneActionModel& action, const std::string& showKey = "");
    // The icon (a URL or the device placeholder) and whether the row is dimmed.
    static std::string iconOfActionModel(const JarvoSmartSceneActionModel& action);
    static bool isGoneActionModel(const JarvoSmartSceneActionModel& action);
    // Title, 30 + 6 points, the row's action text (a swatch's 16 when it
    // stands alone) and, for a device that cannot be reached, the tag's
    // line; never below 72.
    static double calculateHeightWithActionModel(const JarvoSmartSceneActionModel* action,
        double textWidth = defaultTextWidth(), const std::string& showKey = "");

    const std::shared_ptr<UIImageView>& iconImageView();
    const std::shared_ptr<UILabel>& titleLabel();
    // The title over the action's line, the offline tag under it while the
    // device cannot be reached.
    const std::shared_ptr<UIStackView>& centerContainerView();
    // The action's text and, while the action sets one, its colour after it.
    const std::shared_ptr<UIStackView>& actionContainerView();
    const std::shared_ptr<UILabel>& actionShowLabel();
    const std::shared_ptr<UIView>& colorView();
    const std::shared_ptr<JVLabel>& stateLabel();
    std::shared_ptr<JarvoSmartSceneActionModel> actionModel() const;

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

private:
    // The icon and the column in this row's place; the wrap widths of the
    // column's texts (the action's less a swatch beside it).
    void makeConstraints();
    void setDatas(const JarvoSmartSceneActionModel& action, const std::string& showKey);

    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIStackView> m_center;
    std::shared_ptr<UIStackView> m_actionLine;
    std::shared_ptr<UILabel> m_actionShow;
    std::shared_ptr<UIView> m_color;
    std::shared_ptr<JVLabel> m_state;
};
