#pragma once
// JVSHShareRemarkViewController: edits the remark of one share relation,
// a name the user gives the other account, kept by the cloud. Type 1
// renames someone who shares with the user, type 0 someone the user shares
// with. "Save" sends the field's text as typed (it may be empty); on
// success `success` hears it, "Saved" shows and the page closes; a failure
// shows the error and keeps the text.
//
//   auto page = std::make_shared<JVSHShareRemarkViewController>();
//   page->setRemarkType(1); page->setMemberId(id); page->setRemarkName(current);
//   page->setSuccess([](const std::string& remark) { ... });
//   nav->pushViewController(page, true);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartHomeDeviceShare;
class UILabel;
class UITextField;

class JVSHShareRemarkViewController : public JXBaseViewController {
    JV_CLASS(JVSHShareRemarkViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr unsigned kSharedWithMe = 1, kSharedByMe = 0;

    void setRemarkType(unsigned v) { m_remarkType = v; }
    void setMemberId(std::int64_t v) { m_memberId = v; }
    void setRemarkName(std::string v) { m_remarkName = std::move(v); }
    void setSuccess(std::function<void(const std::string&)> block) { m_success = std::move(block); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void initViews();
    void rightBtnAction();
    void saveSuccess();

    std::shared_ptr<UITextField> remarkTextField() const { return m_remarkTextField; }
    std::shared_ptr<UIView> contentView() const { return m_contentView; }

private:
    unsigned m_remarkType { kSharedWithMe };
    std::int64_t m_memberId { 0 };
    std::string m_remarkName;
    std::function<void(const std::string&)> m_success;
    std::shared_ptr<JarvoSmartHomeDeviceShare> m_deviceShare;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UILabel> m_remarkDesLabel;
    std::shared_ptr<UITextField> m_remarkTextField;
    bool m_saving { false };
};
