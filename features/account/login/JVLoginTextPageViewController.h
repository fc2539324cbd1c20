#pragma once
// JVLoginTextPageViewController: a titled page of plain text, the
// agreement pages of the minimal consent service.
//
// Thread-safety: main thread only.

#include <string>

#include "uikit/base/JXBaseViewController.h"

class JVLoginTextPageViewController : public JXBaseViewController {
    JV_CLASS(JVLoginTextPageViewController, JXBaseViewController)
public:
    JVLoginTextPageViewController(std::string title, std::string text);
    void viewDidLoad() override;

private:
    std::string m_pageTitle;
    std::string m_text;
};
