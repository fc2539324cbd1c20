#pragma once
// JVLogDetailTableViewCell: one action of a run in the log's detail
// pop-up: its picture, its name and what the cloud said of it. A message
// of an action not done is red; when the cloud lists the action's
// sub-results it is underlined too, and a tap on it calls showDetail.
// The row is as high as its texts.
//
//   cell->render(action);
//   cell->setShowDetail([weak, i] { ... open the sub-results ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "sdk/scene/Model/JarvoSmartSceneLogModel.h"

class UIImageView;
class UILabel;

class JVLogDetailTableViewCell : public UITableViewCell {
    JV_CLASS(JVLogDetailTableViewCell, UITableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kReuseIdentifier = "logDetailCell";
    static constexpr const char* kDeviceEmpty = "DURezadIviverirArovudeVir.bundle/jv_device_empty";

    JVLogDetailTableViewCell();

    void render(const JarvoSmartSceneLogDetailModel& action);
    // Where an action's picture comes from: the log's own address, else the
    // device's or group's picture (a bundle placeholder meanwhile), else
    // the bundle picture of its kind.
    struct Icon {
        std::string url;
        std::string bundleImage;
    };
    static Icon fetchIcon(const JarvoSmartSceneLogDetailModel& action);
    // The cloud marks an action 1 when done; every other status counts as
    // not done (failed, not sent, cut short).
    static bool isFailed(const JarvoSmartSceneLogDetailModel& action) { return action.execStatus != 1; }
    static bool isActionable(const JarvoSmartSceneLogDetailModel& action) { return isFailed(action) && !action.detail.empty(); }
    // The cloud's message; empty when it gave none.
    static std::string messageOf(const JarvoSmartSceneLogDetailModel& action);

    void setShowDetail(std::function<void()> block) { m_showDetail = std::move(block); }
    void showDetailAction();

    const std::shared_ptr<UIImageView>& iconImageView() const { return m_iconImageView; }
    const std::shared_ptr<UILabel>& titleLable() const { return m_titleLable; }
    const std::shared_ptr<UILabel>& subTitleLabel() const { return m_subTitleLabel; }

    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;

private:
    void configExecStatus(const std::string& message, bool isActionable);
    struct Frames {
        CGRect icon, title, subtitle;
        double height;
    };
    Frames framesFor(CGSize size) const;

    std::function<void()> m_showDetail;
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_titleLable;
    std::shared_ptr<UILabel> m_subTitleLabel;
};
