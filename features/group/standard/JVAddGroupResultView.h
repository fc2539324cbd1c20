#pragma once
// JVAddGroupResultView: the card a gateway-group save ends with when some
// devices failed: the title, first the devices whose removal failed
// ("group_device_delete_fail"), then those whose adding failed
// ("group_device_add_fail"), and a confirm button. The button or a touch on
// the dimmed backdrop closes it; the done block then runs once.
//
//   auto card = std::make_shared<JVAddGroupResultView>();
//   card->showWithTitle(title, addFailures, deleteFailures, [weak] { ... });
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/view/UIView.h"
#include "sdk/device/Service/JVDeviceGroupService.h"

class UIControl;

class JVAddGroupResultView : public UIView {
    JV_CLASS(JVAddGroupResultView, UIView)
public:
    // 114 + 67 a device up to five devices, 449 from six on (the list scrolls).
    static double cardHeightFor(std::size_t failures);

    void showWithTitle(const std::string& title, const std::vector<JarvoSmartGroupDevListModel>& addFailures,
        const std::vector<JarvoSmartGroupDevListModel>& deleteFailures, std::function<void()> done);
    void hide();
    bool isShowing() const { return m_showing; }
    const std::vector<JarvoSmartGroupDevListModel>& failureAddList() const { return m_failureAddList; }
    const std::vector<JarvoSmartGroupDevListModel>& failureDeleteList() const { return m_failureDeleteList; }

private:
    std::vector<JarvoSmartGroupDevListModel> m_failureAddList, m_failureDeleteList;
    std::function<void()> m_doneBlock;
    bool m_showing { false };
};
