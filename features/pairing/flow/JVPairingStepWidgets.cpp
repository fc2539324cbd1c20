#include "features/pairing/flow/JVPairingStepWidgets.h"

#include <algorithm>
#include <filesystem>

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

std::shared_ptr<UILabel> jv_pairingStepLabel(const std::string& text, double size, std::uint32_t colour, bool bold)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    label->setTextColor(JV_HexColor(colour));
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<UIView> jv_pairingStepCard()
{
    auto card = std::make_shared<UIView>();
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(8);
    card->layer()->setShadowColor(JV_HexAlphaColor(0x000000, 0.1));
    card->layer()->setShadowOffset(CGSize { 0, 10 });
    card->layer()->setShadowOpacity(1);
    card->layer()->setShadowRadius(20);
    card->setClipsToBounds(true);
    return card;
}

CGRect jv_pairingStepCardFrame(double width)
{
    return CGRect::make(15, 4, std::max(0.0, width - 30), std::max(0.0, JV_ScreenHeight() - JV_NaviBarHeight() - 40));
}

std::shared_ptr<UIButton> jv_pairingStepButton(const std::string& title, const std::string& identifier, double corner)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    button->setBackgroundColor(JV_HexColor(0x1E6FFF));
    button->layer()->setCornerRadius(corner);
    button->setAccessibilityIdentifier(identifier);
    return button;
}

std::shared_ptr<LOTAnimationView> jv_pairingAnimation(const std::string& name)
{
    for (const auto& dir : UIImage::resourcePaths()) {
        std::error_code ec;
        auto file = dir / "Activator.bundle" / (name + ".json");
        if (std::filesystem::is_regular_file(file, ec)) {
            auto view = LOTAnimationView::animationWithFilePath(file);
            view->setLoopAnimation(true);
            view->setContentMode(UIViewContentMode::ScaleAspectFit);
            return view;
        }
    }
    return std::make_shared<LOTAnimationView>();
}
