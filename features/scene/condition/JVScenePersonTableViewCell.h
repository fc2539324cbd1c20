#pragma once
// JVScenePersonTableViewCell: the row of someone a condition watches for
// (a face, a lock's member): a round picture, the name in 18 points and
// the tick on the right (a yellow tick, or an empty ring). The face and
// member rows fill it from their own records. On reuse the name and the
// picture are cleared.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;

class JVScenePersonTableViewCell : public JVTableViewCell {
    JV_CLASS(JVScenePersonTableViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static double cellHeight() { return 72; }

    void initView() override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }

    const std::shared_ptr<UIImageView>& pictureView() const { return m_pictureView; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<UIImageView>& checkImageView() const { return m_checkImageView; }

protected:
    // Shows the name and the picture: at `url` (placeholder meanwhile and
    // without one), or the bundle picture `placeholder` alone.
    void show(const std::string& name, const std::string& url, const std::string& placeholder);
    // How far the tick sits from the right edge.
    virtual double tickInset() const { return 16; }

private:
    std::shared_ptr<UIImageView> m_pictureView;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UIImageView> m_checkImageView;
    bool m_checked { false };
};
