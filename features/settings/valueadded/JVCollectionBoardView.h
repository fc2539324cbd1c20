#pragma once
// JVCollectionBoardView: a group of partner services as a board of three
// columns that never scrolls (each item an icon, a name and, when asked,
// a "new" badge). A tap opens the service by its kind: phone-call and SMS
// notices need a bound phone number (else an alert offers the binding
// screen), Amazon Alexa opens the linking screen (its address is the help
// page there), everything else opens its final address in the web container.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAlexaLinkService;
class UIButton;
class UIImageView;
class UILabel;

struct JVBoardCollectionCellModel {
    std::string iconUrl;
    std::string iconName;
    std::string name;
    std::string url;
    std::string nameKey;
    bool showNewIcon { false };
};

class JVBoardCollectionCell : public UIControl {
    JV_CLASS(JVBoardCollectionCell, UIControl)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void setModel(const JVBoardCollectionCellModel& model, std::size_t index);
    void layoutSubviews() override;
    std::shared_ptr<UIImageView> iconImageView();
    std::shared_ptr<UILabel> nameLabel();
    std::shared_ptr<UIButton> newLabel();

private:
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UIButton> m_new;
};

class JVCollectionBoardView : public UIView {
    JV_CLASS(JVCollectionBoardView, UIView)
public:
    static constexpr double kItemHeight = 112;

    JVCollectionBoardView() = default;
    explicit JVCollectionBoardView(float totalWidth);
    void setDataSource(std::vector<JVBoardCollectionCellModel> models);
    const std::vector<JVBoardCollectionCellModel>& dataArray() const { return m_dataArray; }
    // rows × 113 + 22, rows = the count in threes, rounded up.
    static float caculateHeightWithItemCount(long count);
    // The item width for a board: (total / 3 − 1) in float arithmetic.
    static float itemWidth(float totalWidth);

    void layoutSubviews() override;
    void didSelectItem(std::size_t index);
    void gotoBindingViewController();

    // The analytics service's identifier of a tap on the Alexa item; it must stay as it is.
    static constexpr const char* kAlexaEvent = "84dd2aead73558e6501eee6a32b6c5e1";
    static constexpr const char* kCallServiceEvent = "4tsDNeVZ7lGTJU4J9j8rU";
    static constexpr const char* kBodyDetectionEvent = "43GL3P4fhAgjKrYjqM3Nz";
    static constexpr const char* kCloudStorageEvent = "40AcdtBQlxFOM6wJpT1u7";
    static constexpr const char* kOrderListEvent = "4ovkyonGokhLGe4OWY8zg";
    // Whether the cloud offers linking in the app, and whether the account is linked.
    bool alexaSupport() const { return m_alexaSupport; }
    bool alexaBinded() const { return m_alexaBinded; }

private:
    void openPage(const JVBoardCollectionCellModel& model);
    void askForPhone(const std::string& title, const std::string& message);
    // The Alexa item: the linking screen when the cloud offers it, else asked
    // again, else the partner page.
    void openAlexa(const JVBoardCollectionCellModel& model);
    void openAlexaLink(const JVBoardCollectionCellModel& model);
    void askAlexaStatus(std::function<void(bool answered)> done);

    bool m_alexaSupport { false };
    bool m_alexaBinded { false };
    bool m_alexaAsked { false };
    std::shared_ptr<JVAlexaLinkService> m_alexaService;

    float m_totalWidth { 0 };
    std::vector<JVBoardCollectionCellModel> m_dataArray;
    std::vector<std::shared_ptr<JVBoardCollectionCell>> m_cells;
};
