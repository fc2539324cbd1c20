#pragma once
// JVVerificationTableViewCell: one line of a gateway-local scene's write
// result: the outcome's mark (a tick or a cross), the line's text
// ("<room> <device> <name> : <value>", or the scene's own text for a line
// of no device) and, for a device's line, the outcome in words.
//
//   cell->render(line);   // or setSuccess(...) alone for the mark
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIImageView;
class UILabel;
struct JvDeviceDpModel;

class JVVerificationTableViewCell : public UITableViewCell {
    JV_CLASS(JVVerificationTableViewCell, UITableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kReuseIdentifier = "addSceneCell";
    static constexpr double kHeight = 50;
    static constexpr const char* kSuccessIcon = "JVSmartSceneModule.bundle/scene/jv_scene_local_ver_success";
    static constexpr const char* kFailIcon = "JVSmartSceneModule.bundle/scene/jv_scene_local_ver_fail";

    JVVerificationTableViewCell();

    void render(const JvDeviceDpModel& line);
    // A line's text: "<room> <device> <name> : <value>".
    static std::string lineTitle(const JvDeviceDpModel& line);

    bool success() const { return m_success; }
    void setSuccess(bool success);

    const std::shared_ptr<UILabel>& titleLable() const { return m_titleLable; }
    const std::shared_ptr<UILabel>& titleLable1() const { return m_titleLable1; }
    const std::shared_ptr<UIImageView>& arrowImageView() const { return m_arrowImageView; }

private:
    bool m_success { true };
    std::shared_ptr<UILabel> m_titleLable;
    std::shared_ptr<UILabel> m_titleLable1;
    std::shared_ptr<UIImageView> m_arrowImageView;
};
