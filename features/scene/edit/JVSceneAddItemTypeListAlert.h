#pragma once
// JVSceneAddItemTypeListAlert: the panel that slides up over a dimmed
// screen to pick what kind of condition or action to add. It opens at once
// with the default kinds and grows in place when the cloud's catalogue
// answers (JVSceneEditManagerHelper). Kinds the scene cannot take are
// dimmed with a warning sign; choosing one still reaches the chooser's
// owner, which says why nothing happens. A tap outside the rows closes it.
//
//   JVSceneAddItemTypeListAlert::sharedInstance()->showAddItemConditionAlert(
//       [](const JVSceneItemTypeModel& item) { ... });
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <vector>

#include "features/scene/edit/JVSceneEditManagerHelper.h"
#include "features/scene/run/JVSceneSheetView.h"

class UIScrollView;
class UILabel;

class JVSceneAddItemTypeListAlert : public JVSceneSheetView {
    JV_CLASS(JVSceneAddItemTypeListAlert, JVSceneSheetView)
public:
    using Choose = std::function<void(const JVSceneItemTypeModel& item)>;
    static constexpr double kRowHeight = 64;
    static constexpr double kTitleHeight = 56;
    static constexpr double kHeight = 338, kTallHeight = 357.2;
    static constexpr double kCloseSeconds = 0.25;
    static constexpr double kHighlightSeconds = 0.2;
    static constexpr double kFadeHeight = 40;

    static std::shared_ptr<JVSceneAddItemTypeListAlert> sharedInstance();

    void showAddItemConditionAlert(Choose choose);
    void showAddItemActionAlert(Choose choose);
    void hideAlert();

    // 0 conditions, 1 actions.
    int listType() const { return m_listType; }
    const std::vector<JVSceneItemTypeModel>& items() const { return m_listType == 0 ? m_conditions : m_actions; }
    // 338, or 357.2 for more than four kinds of condition; within the
    // screen less 20, never under 338.
    double alertHeight() const;
    static double alertHeightFor(int listType, std::size_t count, double screenHeight);
    // Whether the scene being edited can take this kind now.
    static bool available(int listType, const JVSceneItemTypeModel& item);

private:
    void showOnKeyWindow();
    void reloadAlert();
    void layoutRows();
    void choose(std::size_t row);

    int m_listType { 0 };
    std::vector<JVSceneItemTypeModel> m_conditions, m_actions;
    Choose m_choose;
    std::shared_ptr<UIView> m_panel;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIScrollView> m_list;
    std::vector<std::shared_ptr<UIView>> m_rows;
    std::shared_ptr<UIView> m_fade;
    // Bumped by every show and hide, so a late catalogue answer of an
    // earlier opening changes nothing on screen.
    std::uint64_t m_opening { 0 };
};
