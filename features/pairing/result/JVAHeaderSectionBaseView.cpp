#include "features/pairing/result/JVAHeaderSectionBaseView.h"

JV_REGISTER_CLASS(JVAHeaderSectionBaseView);

JVAHeaderSectionBaseView::JVAHeaderSectionBaseView()
    : UITableViewHeaderFooterView(kClassName)
{
}

JVAHeaderSectionBaseView::JVAHeaderSectionBaseView(std::string reuseIdentifier)
    : UITableViewHeaderFooterView(std::move(reuseIdentifier))
{
}
