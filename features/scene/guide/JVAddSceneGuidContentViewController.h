#pragma once
// JVAddSceneGuidContentViewController: one step of the add-smart guide, a
// list of categories drawn as cards: the conditions (type 0: tap-to-run
// in a card of its own, the other kinds in one card below it) or the
// tasks (each in its own card). A tap posts the page's notification with
// the category; the guide screen decides what it opens. While the guide's
// condition is tap-to-run the send-notice task shows dimmed with a warning.
//
//   auto page = std::make_shared<JVAddSceneGuidContentViewController>(0);
//   page->initData();           // defaults now, the cloud's kinds after
//
// Thread-safety: main thread only.

#include "features/scene/edit/JVSceneEditManagerHelper.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modulekit/paging/JVTabPagingContainerProtocols.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIControl;
class UIScrollView;

inline constexpr const char* kJVSceneGuidSelectConditionNotification = "JVSceneGuidSelectConditionNotification";
inline constexpr const char* kJVSceneGuidSelectActionNotification = "JVSceneGuidSelectActionNotification";

class JVAddSceneGuidContentViewController : public JXBaseViewController, public JVTabPagingContainerItemProtocol {
    JV_CLASS(JVAddSceneGuidContentViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    using Section = std::vector<JVSceneItemTypeModel>;
    static constexpr double kRowHeight = 72;
    static constexpr double kSectionGap = 16;

    explicit JVAddSceneGuidContentViewController(std::uint64_t type = 0) : m_type(type) { }
    void viewDidLoad() override;

    std::uint64_t type() const { return m_type; }
    // H - N - 109 - the folded sheet's strip (when there is one).
    void setTableHeight(double height) { m_tableHeight = height; }
    const std::vector<Section>& categorySections() const { return m_sections; }
    // The categories of this step, defaults first, the cloud's after.
    void initData();
    void setConditionItems(const std::vector<JVSceneItemTypeModel>& items);
    void refreshTableView();
    static bool actionCategoryAvailable(const JVSceneItemTypeModel& item);

    // The defaults of each step.
    static std::vector<JVSceneItemTypeModel> defaultConditions();
    static std::vector<JVSceneItemTypeModel> tasks();

    // The row controls on screen (tests).
    const std::vector<std::shared_ptr<UIControl>>& rows() const { return m_rows; }
    // The page's posting of a row tap.
    void selectRow(std::size_t section, std::size_t row);

    std::shared_ptr<UIView> itemMainView() override;
    std::shared_ptr<UIScrollView> itemScrollView() override;

private:
    std::uint64_t m_type { 0 };
    double m_tableHeight { 0 };
    std::vector<Section> m_sections;
    std::shared_ptr<UIScrollView> m_table;
    std::vector<std::shared_ptr<UIControl>> m_rows;
};
