#pragma once
// JVSceneDeleteTableViewCell: the scene editor's last row: one centred
// "delete" button (hidden for a scene never saved; the row keeps its
// height). A tap records the tap, then the deleting service asks and
// deletes; on success the scene leaves the cache, the lists (or the
// template lists) and a panel showing it are told, the editor closes and,
// for the user's own scene, a word says it is gone. Its item names the
// scene (rawModel) and "buttonHidden" (customData).
//
//   auto item = std::make_shared<JVSceneDeleteTableViewCellItem>();
//   item->setRawModel(scene);
//   item->setCustomData(Value::dict({ { "buttonHidden", false } }));
//   cell->setDidDelete([weak] { ... close the editor ... });   // else it pops or dismisses itself
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"
#include "uikit/table/JVTableViewCellItem.h"

class JVDelLocalSceneService;
class UIButton;
struct JarvoSmartSceneModel;

class JVSceneDeleteTableViewCellItem : public JVTableViewCellItem {
    JV_CLASS(JVSceneDeleteTableViewCellItem, JVTableViewCellItem)
public:
    static constexpr double kHeight = 46;
    JVSceneDeleteTableViewCellItem();
};

class JVSceneDeleteTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneDeleteTableViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    // JV_EVENT_10000109 and JV_EVENT_10000120: a tap-to-run scene's and an automation's delete tap.
    static constexpr const char* kEventDeleteScene = "JV_EVENT_10000109";
    static constexpr const char* kEventDeleteAutomation = "JV_EVENT_10000120";

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void deleteScene();

    void setDidDelete(std::function<void()> block) { m_didDelete = std::move(block); }
    const std::shared_ptr<UIView>& backView() const { return m_backView; }
    const std::shared_ptr<UIButton>& deleteButton() const { return m_deleteButton; }
    const std::shared_ptr<JVDelLocalSceneService>& delLocalSceneService() const { return m_delLocalSceneService; }

private:
    std::shared_ptr<UIView> m_backView;
    std::shared_ptr<UIButton> m_deleteButton;
    std::shared_ptr<JVDelLocalSceneService> m_delLocalSceneService;
    std::function<void()> m_didDelete;
};
