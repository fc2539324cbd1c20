#pragma once
// JVInlandRegisterViewController: a registration container of one page,
// of the brand's login kind (phone, e-mail or either). A country change on
// the page derives the account region again; the region goes to the page.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/account/login/JVBaseRegisterViewController.h"
#include "features/account/login/JVRegisterViewController.h"

class JVInlandRegisterViewController : public JVBaseRegisterViewController {
    JV_CLASS(JVInlandRegisterViewController, JVBaseRegisterViewController)
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void registerRegionDidChanged() override;
    void countryAbbDidChanged(const std::string& abb) override;

    // Made on first use, of the brand's login kind, with the container's
    // country and account.
    std::shared_ptr<JVRegisterViewController> registerVC();

private:
    std::shared_ptr<JVRegisterViewController> m_registerVC;
};
