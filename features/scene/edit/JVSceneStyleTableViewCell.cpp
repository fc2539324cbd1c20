#include "features/scene/edit/JVSceneStyleTableViewCell.h"

#include <algorithm>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneStyleTableViewCell);

void JVSceneStyleTableViewCell::initView()
{
    setBackgroundColor(UIColor::clearColor());
}

void JVSceneStyleTableViewCell::cellWillAppear()
{
    // Drawn at the row's size once the table has placed it.
    m_drawnSize.reset();
    setNeedsLayout();
}

void JVSceneStyleTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    if (m_drawnSize && *m_drawnSize == bounds().size)
        return;
    m_drawnSize = bounds().size;
    draw();
}

void JVSceneStyleTableViewCell::draw()
{
    // A reused cell starts again from its new item.
    auto content = contentView();
    for (const auto& sub : std::vector(content->subviews()))
        sub->removeFromSuperview();
    const Value data = item() ? item()->customData() : Value();
    double width = bounds().size.width, height = bounds().size.height;
    auto title = std::make_shared<UILabel>();
    title->setFrame(CGRect::make(20, 0, std::max(0.0, width - 20 - 16), height));
    title->setFont(UIFont::boldSystemFontOfSize(15));
    title->setTextColor(JV_HexColor(0x22242C));
    title->setText(data["title"].stringValue());
    content->addSubview(title);
    addPreview(width, height, data);
}

void JVSceneStyleTableViewCell::addPreview(double width, double height, const Value& data)
{
    auto content = contentView();
    double mid = height / 2;
    auto arrow = std::make_shared<UIImageView>();
    arrow->setFrame(CGRect::make(width - 22 - 8, mid - 7, 8, 14));
    arrow->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
    content->addSubview(arrow);
    double dotRight = width - 22 - 8 - 10;
    const std::string cover = data["cover"].stringValue();
    if (!cover.empty()) {
        auto view = std::make_shared<UIImageView>();
        view->setFrame(CGRect::make(dotRight - 42, mid - 13, 42, 26));
        view->layer()->setCornerRadius(3);
        view->setClipsToBounds(true);
        view->setContentMode(UIViewContentMode::ScaleAspectFill);
        view->setAccessibilityIdentifier("scene_style_cover_preview");
        jv_setImageWithURL(view, cover);
        content->addSubview(view);
        dotRight -= 42 + 12;
    }
    auto dot = std::make_shared<UIView>();
    dot->setFrame(CGRect::make(dotRight - 26, mid - 13, 26, 26));
    dot->layer()->setCornerRadius(13);
    dot->setBackgroundColor(jv_colorWithHexString(data["swatch"]));
    dot->setAccessibilityIdentifier("scene_style_dot");
    content->addSubview(dot);
    const std::string iconUrl = data["iconUrl"].stringValue();
    if (iconUrl.empty())
        return;
    auto icon = std::make_shared<UIImageView>();
    icon->setFrame(dot->bounds());
    icon->setTintColor(JV_HexColor(0xFFFFFF));
    icon->setAccessibilityIdentifier("scene_style_icon_preview");
    std::weak_ptr<UIImageView> weak = icon;
    // White on the dot: drawn as a template.
    jv_setImageWithURL(icon, iconUrl, nullptr, 0, [weak](UIImagePtr image, const std::optional<NSError>&, JVWebImageCacheType) {
        if (auto view = weak.lock(); view && image)
            view->setImage(image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
    });
    dot->addSubview(icon);
}
