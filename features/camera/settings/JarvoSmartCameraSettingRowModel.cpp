/*
 * Builds the rows and sections of a settings list and runs a row's handler. The plain text rows
 * all come from one four-argument factory, while switch, slider and centre-title rows are made as
 * their own type and filled in afterwards. Sections measure a title at the moment it is set, so
 * reading a height later does no text measuring. A stored height of 0 is replaced by a default on
 * read.
 */
#include "features/camera/settings/JarvoSmartCameraSettingRowModel.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "foundation/helpers/NSStringJVMeasure.h"
#include "uikit/core/JVUIKitFunctions.h"

JarvoSmartCameraSettingRowModel::RowPtr JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText_bottomText_accessoryType(std::optional<std::string> left,
    std::optional<std::string> right, std::optional<std::string> bottom, JarvoSmartCameraAccessoryType accessory)
{
    auto row = makeSettingRow<JarvoSmartCameraSettingRowModel>();
    row->m_leftText = std::move(left);
    row->m_rightText = std::move(right);
    row->m_bottomText = std::move(bottom);
    row->m_accessoryType = accessory;
    // Switch rows opt out, as their handler is run by the switch's value change through
    // switchValuedChanged().
    row->m_autoPerformAction = accessory != JarvoSmartCameraAccessoryType::Switch;
    return row;
}

JarvoSmartCameraSettingRowModel::RowPtr JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText(std::optional<std::string> left,
    std::optional<std::string> right)
{
    return modelWithLeftText_rightText_bottomText_accessoryType(std::move(left), std::move(right), std::nullopt,
        JarvoSmartCameraAccessoryType::None);
}

JarvoSmartCameraSettingRowModel::RowPtr JarvoSmartCameraSettingRowModel::arrowModelWithLeftText_rightText_bottomText(std::optional<std::string> left,
    std::optional<std::string> right, std::optional<std::string> bottom)
{
    return modelWithLeftText_rightText_bottomText_accessoryType(std::move(left), std::move(right), std::move(bottom),
        JarvoSmartCameraAccessoryType::Arrow);
}

JarvoSmartCameraSettingRowModel::RowPtr JarvoSmartCameraSettingRowModel::arrowModelWithLeftText_rightText(
    std::optional<std::string> left, std::optional<std::string> right)
{
    return arrowModelWithLeftText_rightText_bottomText(std::move(left), std::move(right), std::nullopt);
}

JarvoSmartCameraSettingRowModel::RowPtr JarvoSmartCameraSettingRowModel::selectionModelWithLeftText(std::optional<std::string> left)
{
    return modelWithLeftText_rightText_bottomText_accessoryType(std::move(left), std::nullopt, std::nullopt,
        JarvoSmartCameraAccessoryType::Selection);
}

double JarvoSmartCameraSettingRowModel::rowHeight()
{
    // The member starts at 56, so this only acts after setRowHeight(0); a row cannot report a
    // height of exactly 0.
    if (m_rowHeight == 0)
        m_rowHeight = kDefaultRowHeight;
    return m_rowHeight;
}

// Shared by both action slots. performAction() and performAction2() pass a null control, so a
// handler of the row-and-control shape must cope with null when its row is run that way.
void JarvoSmartCameraSettingRowModel::run(const Action& action, const ControlPtr& control)
{
    // Keep the row alive while its handler may rebuild the list that owns it.
    auto self = weak_from_this().lock();
    std::visit(
        [&](const auto& f) {
            using F = std::decay_t<decltype(f)>;
            // The handler's type is settled at compile time for each variant alternative;
            // monostate matches no branch, so a row without an action does nothing.
            if constexpr (std::is_same_v<F, std::function<void()>>)
                f();
            else if constexpr (std::is_same_v<F, std::function<void(JarvoSmartCameraSettingRowModel&)>>)
                f(*this);
            else if constexpr (!std::is_same_v<F, std::monostate>)
                f(*this, control);
        },
        action);
}

std::shared_ptr<JarvoSmartCameraSwitchRowModel> JarvoSmartCameraSwitchRowModel::switchModelWithLeftText_bottomText_switchOn(
    std::optional<std::string> left, std::optional<std::string> bottom, bool on)
{
    auto row = makeSettingRow<JarvoSmartCameraSwitchRowModel>();
    row->setLeftText(std::move(left));
    row->setBottomText(std::move(bottom));
    row->setAccessoryType(JarvoSmartCameraAccessoryType::Switch);
    // This factory does not pass through the four-argument one, so it has to turn the flag off
    // itself; the member's default is true.
    row->setAutoPerformAction(false);
    row->switchOn = on;
    return row;
}

// minValue and maxValue stay 0 until the caller sets them, and the value is stored as given,
// without being limited to that range.
std::shared_ptr<JarvoSmartCameraSliderRowModel> JarvoSmartCameraSliderRowModel::sliderModelWithTitle_value(
    std::optional<std::string> title, double value)
{
    auto row = makeSettingRow<JarvoSmartCameraSliderRowModel>();
    row->setLeftText(std::move(title));
    row->value = value;
    return row;
}

// The title goes into centerTitle and leftText() stays nil. The reuse identifier still reads as
// the base cell until the caller sets another.
std::shared_ptr<JarvoSmartCameraCenterTitleRowModel> JarvoSmartCameraCenterTitleRowModel::modelWithCenterTitleText(std::string title)
{
    auto row = makeSettingRow<JarvoSmartCameraCenterTitleRowModel>();
    row->centerTitle = std::move(title);
    return row;
}

JarvoSmartCameraSettingSectionModel::SectionPtr JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(
    std::optional<std::string> headerTitle, std::vector<JarvoSmartCameraSettingRowModel::RowPtr> rows)
{
    auto section = std::make_shared<JarvoSmartCameraSettingSectionModel>();
    // Going through the setter rather than the member is what gets the header height measured.
    section->setHeaderTitle(std::move(headerTitle));
    section->rowModels = std::move(rows);
    return section;
}

JarvoSmartCameraSettingSectionModel::SectionPtr JarvoSmartCameraSettingSectionModel::modelWithHeaderLeftTitle_headerRightTitle_rowModels(std::optional<std::string> left,
    std::optional<std::string> right, std::vector<JarvoSmartCameraSettingRowModel::RowPtr> rows)
{
    // Only the left title decides the header height; the right one is stored without being
    // measured.
    auto section = modelWithHeaderTitle_rowModels(std::move(left), std::move(rows));
    section->m_headerRightTitle = std::move(right);
    return section;
}

// Used for headers and footers alike. The result depends on the font size and screen width at the
// time of the call: a screen 390 wide leaves 358 for the text.
double JarvoSmartCameraSettingSectionModel::measuredTextHeight(const std::string& text)
{
    auto font = UIFont::systemFontOfSize(double(JarvoSmartCameraSettingPanelConfig::sharedConfig()->sectionHeaderFontSize()));
    return jv_boundingHeightWithFont(text, font, JV_ScreenWidth() - 32);
}

void JarvoSmartCameraSettingSectionModel::setHeaderTitle(std::optional<std::string> title)
{
    m_headerTitle = std::move(title);
    // A text measured at 17 gives a header of 53. This overwrites an earlier setHeaderHeight(), so
    // a custom height must be set after the title; a nil or empty title leaves the height as it
    // was.
    if (m_headerTitle && !m_headerTitle->empty())
        m_headerHeight = measuredTextHeight(*m_headerTitle) + 36;
}

void JarvoSmartCameraSettingSectionModel::setFooterTitle(std::optional<std::string> title)
{
    m_footerTitle = std::move(title);
    // A text measured at 17 gives a footer of 25; as with the header, a nil or empty title does
    // not touch the height.
    if (m_footerTitle && !m_footerTitle->empty())
        m_footerHeight = measuredTextHeight(*m_footerTitle) + 8;
}

double JarvoSmartCameraSettingSectionModel::headerHeight()
{
    if (m_headerHeight == 0)
        m_headerHeight = kDefaultHeaderHeight;
    return m_headerHeight;
}

double JarvoSmartCameraSettingSectionModel::footerHeight()
{
    // Setting 0 therefore yields 0.01, never a true zero; headerHeight() turns 0 into 26 in the
    // same way.
    if (m_footerHeight == 0)
        m_footerHeight = kDefaultFooterHeight;
    return m_footerHeight;
}
