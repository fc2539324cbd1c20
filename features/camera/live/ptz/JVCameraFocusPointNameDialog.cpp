/*
 * Asks for a memory point's name in an alert with one text field and hands it on once it passes
 * the check. The check runs after "save", and a refused name shows its message and ends there
 * without calling `chosen`.
 */
#include "features/camera/live/ptz/JVCameraFocusPointNameDialog.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Utf8.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"

namespace JVCameraFocusPointNameDialog {

namespace {
// UTF-16 code units of UTF-8 text: four-byte sequences count two.
std::size_t utf16Length(const std::string& text)
{
    std::size_t units = 0;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a character whose lead byte was already counted.
        if ((c & 0xC0) == 0x80)
            continue;
        // A lead byte of 0xF0 or more opens a four-byte sequence, a surrogate pair in UTF-16.
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}
} // namespace

std::optional<std::string> refusalOfName(const std::string& name)
{
    // Bytes that are not text are no name.
    if (name.empty() || !isValidUTF8(name))
        return "ipc_memory_point_name_is_null";
    // Counted after the UTF-8 check, since the count relies on well-formed lead bytes. Five
    // four-byte emoji make 10 units and pass; a sixth makes 12.
    if (utf16Length(name) > kMaxLength)
        return "ipc_memory_point_name_length_limit";
    return std::nullopt;
}

void showInputNameWithOriginName(const std::string& origin, std::function<void(const std::string&)> chosen)
{
    std::string title = jv_localized(origin.empty() ? "ipc_memory_point_name_add" : "ipc_memory_point_name_update");
    JVAlertView::showTextFieldAlertViewWithTitle(title, "", 1,
        [origin](const std::shared_ptr<JVAlertViewTextField>& field, std::size_t) {
            field->setText(origin);
            field->setPlaceholder(jv_localized("ipc_memory_point_name"));
        },
        { jv_localized("save") }, jv_localized("cancel"), [chosen](const JVAlertView::Ptr& alert, long index) {
            // Index 1 is "save"; any other index ends without a name.
            if (index != 1 || !alert || alert->textFieldsArray().empty())
                return;
            std::string name = alert->textFieldsArray().front()->text();
            if (auto refusal = refusalOfName(name)) {
                JXProgressUtils::showError(jv_localized(*refusal));
                return;
            }
            if (chosen)
                chosen(name);
        });
}

} // namespace JVCameraFocusPointNameDialog
