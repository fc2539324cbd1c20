#pragma once
// JVShareAlertController: the share sheet: a dimmed background and a panel
// rising from the bottom with one row of share targets and a Cancel
// button. A tap on a target shares the request through
// JVSocialShareService; a success slides the sheet away, a failure shows
// the error and leaves it open. A tap on the background or Cancel closes
// it without sharing.
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "modulekit/JVSocialShareModel.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/controllers/UIViewController.h"

class UIButton;

class JVShareAlertController : public UIViewController {
    JV_CLASS(JVShareAlertController, UIViewController)
public:
    static constexpr double kPanelHeight = 188;

    explicit JVShareAlertController(std::shared_ptr<JVSocialShareModel> model = nullptr);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void show();
    void hide();
    void shareWithType(std::uint64_t type);

    const std::vector<Value>& dataSource() const { return m_dataSource; }
    std::shared_ptr<UIView> contentView() const { return m_contentView; }

private:
    std::shared_ptr<JVSocialShareModel> m_shareModel;
    std::shared_ptr<UIView> m_backgroundView;
    std::shared_ptr<UIView> m_contentView;
    std::vector<Value> m_dataSource;
};
