#pragma once
// JVSceneLogListCell: one run of the execution log on the day's timeline:
// the run's status icon (success or failure) between the lines that join
// it to the runs above and below (by the run's place in its day), and a
// white card pointing at it with the rule's name, the run's time and the
// cloud's message: grey for a run that went well, red and underlined for
// one that failed, where a tap asks for what each action did.
// JVSceneLogListSectionHeader: a day's header (day, month, weekday).
//
//   table->registerClass<JVSceneLogListCell>(JVSceneLogListCell::kReuseIdentifier);
//   auto cell = std::make_shared<JVSceneLogListCell>(width);
//   cell->render(run);
//   cell->setOnTapDetail([](const std::string& eventId) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/lists/UITableViewHeaderFooterView.h"
#include "sdk/scene/Model/JarvoSmartSceneLogModel.h"

class UIImageView;
class UILabel;

class JVSceneLogListCell : public UITableViewCell {
    JV_CLASS(JVSceneLogListCell, UITableViewCell)
public:
    static constexpr double kHeight = 80;
    static constexpr const char* kReuseIdentifier = "logCell";
    static constexpr const char* kSuccessIcon = "JVSmartSceneModule.bundle/images/jv_log_success";
    static constexpr const char* kFailureIcon = "JVSmartSceneModule.bundle/images/jv_log_failure";

    JVSceneLogListCell() : JVSceneLogListCell(375) {}
    explicit JVSceneLogListCell(double width);

    // Shows the run and sizes the cell to what it shows (fittedHeight).
    void render(const JarvoSmartSceneLogData& run);
    double fittedHeight() const { return m_height; }
    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;
    void setOnTapDetail(std::function<void(const std::string& eventId)> tapped) { m_onTapDetail = std::move(tapped); }
    void detailAction();

    const std::shared_ptr<UIImageView>& statusIcon() const { return m_icon; }
    // The bundle path of the icon shown.
    const std::string& statusIconName() const { return m_iconName; }
    const std::shared_ptr<UILabel>& resultTitleLabel() const { return m_title; }
    const std::shared_ptr<UILabel>& execTimeLabel() const { return m_time; }
    const std::shared_ptr<UIButton>& execStatusLabel() const { return m_status; }
    const std::shared_ptr<UIView>& upLine() const { return m_upLine; }
    const std::shared_ptr<UIView>& downLine() const { return m_downLine; }

private:
    void configExecStatus(const std::string& message);
    struct Placement {
        CGRect title, time, status;
        double cardWidth { 0 }, height { kHeight };
    };
    Placement placement(double width) const;
    // Lays the texts out for the width and returns the row's height.
    double placeTexts(double width);

    JarvoSmartSceneLogData m_run;
    std::string m_iconName;
    std::function<void(const std::string&)> m_onTapDetail;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UIView> m_upLine, m_downLine, m_card, m_triangle;
    std::shared_ptr<UILabel> m_title, m_time;
    std::shared_ptr<UIButton> m_status;
    double m_height { kHeight };
};

class JVSceneLogListSectionHeader : public UITableViewHeaderFooterView {
    JV_CLASS(JVSceneLogListSectionHeader, UITableViewHeaderFooterView)
public:
    static constexpr double kHeight = 47;
    static constexpr const char* kReuseIdentifier = "header";
    JVSceneLogListSectionHeader();
    void render(const std::string& day, const std::string& month, const std::string& week);
    void layoutSubviews() override;
    const std::shared_ptr<UILabel>& dayLabel() const { return m_day; }

private:
    std::shared_ptr<UILabel> m_day, m_month, m_week;
};
