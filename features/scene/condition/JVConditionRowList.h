#pragma once
// JVConditionRowList: the rows of the condition pickers, laid out in one
// scroll view below the navigation bar: section headers, rows with a title
// and a detail on the right and an arrow (JVSceneLeftRightLabelTableViewCell),
// rows with a detail under the title and a tick (JVSceneSubTitleTableViewCell),
// rows with a switch (JVSceneSimpleSwitchTableViewCell), and free views (a
// time wheel). A picker rebuilds its list whole after each change.
//
//   JVConditionRowList rows(view());
//   rows.clear();
//   rows.header(jv_localized("scene_valid_time"), 48);
//   rows.arrowRow("Repeat", tip, "autoset_time_repeat", [weak] { ... });
//   rows.tickRow("All day", "24 hours", true, "time_period_allday", [weak] { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/scene/edit/JVSceneSimpleSwitchTableViewCell.h"

class UIControl;
class UIScrollView;
class UIView;


class JVConditionRowList {
public:
    explicit JVConditionRowList(const std::shared_ptr<UIView>& host);

    void clear();
    void header(const std::string& title, double height);
    std::shared_ptr<UIControl> arrowRow(const std::string& title, const std::string& detail, const std::string& identifier,
        std::function<void()> tap, double height = 50);
    std::shared_ptr<UIControl> tickRow(const std::string& title, const std::string& detail, bool ticked,
        const std::string& identifier, std::function<void()> tap, double height = 50);
    // A title and a switch; each change posts kSimpleSwitchValueChanged with
    // {"switchOn": the new state}. The row keeps no state: a rebuild shows `enable`.
    // A week day of the repeat picker (JVSceneSelectWeekdayTableViewCell).
    std::shared_ptr<UIControl> weekdayRow(const std::string& day, bool selected, const std::string& identifier,
        std::function<void()> tap, double height = 50);
    std::shared_ptr<UIControl> switchRow(const std::string& title, bool enable, const std::string& identifier,
        double height = 50);
    void view(const std::shared_ptr<UIView>& view, double height);
    const std::shared_ptr<UIScrollView>& scroll() const { return m_scroll; }

private:
    std::shared_ptr<UIControl> baseRow(const std::string& identifier, std::function<void()> tap, double height);
    void place(const std::shared_ptr<UIView>& view, double height);

    std::shared_ptr<UIScrollView> m_scroll;
    std::vector<std::shared_ptr<UIView>> m_views;
    double m_y { 0 };
};
