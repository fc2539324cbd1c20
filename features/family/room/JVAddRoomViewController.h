#pragma once
// JVAddRoomViewController: the name of a new room, typed or taken from
// the cloud's recommended names (tags under the field). Done adds the room
// to the home through the room facade, or, for a home still being made
// (setAddNewRoomBlock), hands the name back without a cloud call. The name
// is the screen's own model, kept on every edit and tag tap, trimmed and
// checked (blank or too long) before it leaves.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/base/api/JVResendableWrite.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIButton;
class UILabel;
class UITextField;

class JVAddRoomViewController : public JXBaseViewController {
    JV_CLASS(JVAddRoomViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    std::int64_t homeId() const { return m_homeId; }
    void setHomeId(std::int64_t homeId) { m_homeId = homeId; }
    void setRightTitle(std::string title) { m_rightTitle = std::move(title); }
    const std::string& rightTitle() const { return m_rightTitle; }
    // The add-home page's mode: the name goes to the block, nothing is sent.
    void setAddNewRoomBlock(std::function<void(const std::string&)> block) { m_addNewRoomBlock = std::move(block); }
    bool isNewAdd() const { return static_cast<bool>(m_addNewRoomBlock); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    const std::string& name() const { return m_name; }
    void setName(const std::string& name);
    const std::vector<std::string>& rooms() const { return m_rooms; }
    std::shared_ptr<UITextField> textField() const { return m_textField; }
    void done();
    // True from an add whose answer did not come until the next answer.
    bool addOutcomeUnknown() const { return m_addRoom.outcomeUnknown(); }

    // Where each tag goes, flowing left to right and wrapping, in a row
    // `width` wide: (x, y, width, height) per name width.
    static std::vector<CGRect> tagFrames(const std::vector<double>& textWidths, double width);

private:
    void showRecommendations(const std::vector<std::string>& names);

    std::int64_t m_homeId { 0 };
    std::string m_rightTitle;
    std::function<void(const std::string&)> m_addNewRoomBlock;
    std::string m_name;
    std::vector<std::string> m_rooms;
    std::shared_ptr<UIView> m_nameRow;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UITextField> m_textField;
    std::shared_ptr<UILabel> m_recommendLabel;
    std::shared_ptr<UIView> m_tagsView;
    std::vector<std::shared_ptr<UIButton>> m_tags;
    bool m_saving { false };
    JVResendableWrite m_addRoom;
};
