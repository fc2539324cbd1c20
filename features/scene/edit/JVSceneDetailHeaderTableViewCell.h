#pragma once
// JVSceneDetailHeaderTableViewCell: the rule being edited as a picture card. Its
// cover fills the card (dimmed so white type stays readable); over it the
// name with a pencil, a line saying a tap runs it, the badge of a scene
// its gateway runs, and a picture button. The name and the pencil rename
// the rule, the picture button opens the cover screen, the badge explains
// itself. It reads the edit session's rule at every appearance and writes
// its dialogs straight back there; it keeps no copy. The scene transitions
// reach its controls through JVSceneEditAnimationViewProtocol. Its item's
// customData says what the rule is, each a boolean, absent for NO: "isAdd"
// (never saved), "isAuto" (an automation), "is_auto" (the same, read only
// for the picture button's event), "isLocalScene", "isLocalLinkage".
//
//   item->setCustomData(Value::dict({ { "isAdd", true } }));
//   card->setItem(item); card->jv_initViewIfNeeded();
//   card->setFrame(CGRect::make(0, 0, width, width * 0.5625));
//   card->cellWillAppear();
//
// Main thread only.

#include <memory>
#include <string>

#include "modulekit/transition/JVSceneEditAnimationViewProtocol.h"
#include "uikit/table/JVTableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;

class JVSceneDetailHeaderTableViewCell : public JVTableViewCell, public JVSceneEditAnimationViewProtocol {
    JV_CLASS(JVSceneDetailHeaderTableViewCell, JVTableViewCell)
public:
    bool isAdd() const { return flag("isAdd"); }
    bool isAuto() const { return flag("isAuto"); }
    bool isLocalScene() const { return flag("isLocalScene"); }
    bool isLocalLinkage() const { return flag("isLocalLinkage"); }

    void initView() override;
    void cellWillAppear() override;
    void editName();
    void editBackground();
    void showSceneInfoDetail();

    // The badge and its explanation; "" when the scene runs in the cloud.
    std::string sceneInfoIndicatorString() const;
    std::string sceneInfoDetailString() const;

    std::shared_ptr<UILabel> nameLabel() const override { return m_name; }
    std::shared_ptr<UILabel> subNameLabel() const override { return m_subName; }
    std::shared_ptr<UIView> editNameButton() const override;
    std::shared_ptr<UIView> editImageButton() const override;
    std::shared_ptr<UIView> sceneInfoIndicator() const override;
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return m_background; }

    void layoutSubviews() override;

private:
    bool flag(const char* key) const;
    void setCornerRadius();
    void updateNameLabel(const std::string& name);
    void loadDefaultBackgroundIfNeeded();
    void updateCoverWithUrl(const std::string& url);

    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<UIView> m_dim;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UIButton> m_editName;
    std::shared_ptr<UILabel> m_subName;
    std::shared_ptr<UILabel> m_badge;
    std::shared_ptr<UIButton> m_editImage;
};
