#pragma once
// The face service's two table rows. JVAIServiceDetailTableViewCell shows a
// bought instance (name, state, end date "yyyy/MM/dd"); the one-line
// JVAIServiceStateTableViewCell shows only the state, with an arrow unless
// told not to. Both read the state by one rule: a running instance with
// more than three days (259 200 s) left is active, with three days or less
// (also past its end) expiring; "expire" is expired; anything else, or no
// instance, inactive. The text is fixed when the model is set.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/camera/face/JVAIServiceDetailModel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"

// The end in whole seconds: the millisecond text divided by 1000 (0 when empty).
std::int64_t jvAIServiceEndSeconds(const JVAIServiceDetailModel& model);
// The localisation key of the instance's state at `now` (seconds since 1970).
std::string jvAIServiceStateKey(const JVAIServiceDetailModel* model, double now);

class JVAIServiceDetailTableViewCell : public UITableViewCell {
    JV_CLASS(JVAIServiceDetailTableViewCell, UITableViewCell)
public:
    JVAIServiceDetailTableViewCell();
    JVAIServiceDetailTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void setModel(const std::shared_ptr<JVAIServiceDetailModel>& model);
    const std::shared_ptr<JVAIServiceDetailModel>& model() const { return m_model; }
    const std::shared_ptr<UILabel>& serviceNameLabel() const { return m_names[0]; }
    const std::shared_ptr<UILabel>& serviceStateLabel() const { return m_names[1]; }
    const std::shared_ptr<UILabel>& serviceExpireLabel() const { return m_names[2]; }
    const std::shared_ptr<UILabel>& serviceNameValueLabel() const { return m_values[0]; }
    const std::shared_ptr<UILabel>& serviceStateValueLabel() const { return m_values[1]; }
    const std::shared_ptr<UILabel>& serviceExpireValueLabel() const { return m_values[2]; }

    void layoutSubviews() override;

private:
    void setUpUI();

    std::shared_ptr<JVAIServiceDetailModel> m_model;
    std::shared_ptr<UIView> m_rows[3];
    std::shared_ptr<UILabel> m_names[3];
    std::shared_ptr<UILabel> m_values[3];
};

class JVAIServiceStateTableViewCell : public UITableViewCell {
    JV_CLASS(JVAIServiceStateTableViewCell, UITableViewCell)
public:
    JVAIServiceStateTableViewCell();
    JVAIServiceStateTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void setModel(const std::shared_ptr<JVAIServiceDetailModel>& model);
    const std::shared_ptr<JVAIServiceDetailModel>& model() const { return m_model; }
    bool showRightArrow() const { return m_showRightArrow; }
    void setShowRightArrow(bool show);
    const std::shared_ptr<UILabel>& nameLabel() const { return m_name; }
    const std::shared_ptr<UILabel>& stateLabel() const { return m_state; }
    const std::shared_ptr<UIImageView>& arrowImageView() const { return m_arrow; }

    void layoutSubviews() override;

private:
    void setUpUI();

    bool m_showRightArrow { false };
    std::shared_ptr<JVAIServiceDetailModel> m_model;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UILabel> m_state;
    std::shared_ptr<UIImageView> m_arrow;
};
