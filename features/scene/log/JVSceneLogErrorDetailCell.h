#pragma once
// JVSceneLogErrorDetailCell: one sub-result of a failed action (a group's
// member) on the error page: a white card with the member's picture, its
// name, the device's name now when it was renamed since the run, and the
// cloud's message, grey when done and red otherwise, on as many lines as
// it needs. The row is as high as what it shows.
//
//   cell->render(member);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "sdk/scene/Model/JarvoSmartSceneLogModel.h"

class UIImageView;
class UILabel;

class JVSceneLogErrorDetailCell : public UITableViewCell {
    JV_CLASS(JVSceneLogErrorDetailCell, UITableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr const char* kPlaceholder = "JVSmartSceneModule.bundle/images/scene_error_default";

    JVSceneLogErrorDetailCell();

    void render(const JarvoSmartSceneLogDetailData& member);
    // What a member's card reads under its name: the name its device has
    // now when that differs from the name at the run; never the member's
    // id, which means nothing to a person. Empty: no line.
    static std::string subtitleOf(const JarvoSmartSceneLogDetailData& member);

    const std::shared_ptr<UIView>& bgView() const { return m_bgView; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return m_iconImageView; }
    const std::shared_ptr<UILabel>& titleLable() const { return m_titleLable; }
    const std::shared_ptr<UILabel>& subTitleLabel() const { return m_subTitleLabel; }
    const std::shared_ptr<UILabel>& errorLabel() const { return m_errorLabel; }

    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;

private:
    struct Frames {
        CGRect title, subtitle, error;
        double height;
    };
    Frames framesFor(double width) const;

    std::shared_ptr<UIView> m_bgView;
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_titleLable;
    std::shared_ptr<UILabel> m_subTitleLabel;
    std::shared_ptr<UILabel> m_errorLabel;
};
