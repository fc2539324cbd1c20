/*
 * Builds and shows the menu, then fills its rows as the table asks for them. Each request takes a
 * reused cell or makes a new one, and sets its icon, title and accessibility identifier from the
 * item at that row.
 */
#include "features/scene/tab/JVScenePopOptionView.h"

#include "features/scene/list/UIImageJVSceneDefaultSkin.h"

JV_REGISTER_CLASS(JVScenePopOptionTableViewCell);
JV_REGISTER_CLASS(JVScenePopOptionView);

JVScenePopOptionTableViewCell::JVScenePopOptionTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : JVPopOptionTableViewCell(style, std::move(reuseIdentifier))
{
}

std::shared_ptr<JVScenePopOptionTableViewCell> JVScenePopOptionTableViewCell::cellWithTableView(UITableView& tableView)
{
    // A dequeued cell of another class casts to null and is passed over for a new one.
    if (auto reused = std::dynamic_pointer_cast<JVScenePopOptionTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return reused;
    return std::make_shared<JVScenePopOptionTableViewCell>(UITableViewCellStyle::Default, kReuseIdentifier);
}

void JVScenePopOptionTableViewCell::setImageName(const std::string& name)
{
    // The base runs first, so the picture chosen below is the one left on the image view.
    JVPopOptionTableViewCell::setImageName(name);
    auto image = jv_scene_default_skin_imageNamed(name);
    imaView()->setImage(image ? image : UIImage::imageNamed(name));
}

std::shared_ptr<JVScenePopOptionView> JVScenePopOptionView::showWithItems(std::vector<JVScenePopOptionItemModel> items,
    CGPoint triangleLocation, std::shared_ptr<JVScenePopOptionAppearance> appearance, Action action)
{
    auto menu = std::make_shared<JVScenePopOptionView>(std::move(items), triangleLocation, std::move(appearance), std::move(action));
    menu->show();
    return menu;
}

std::shared_ptr<UITableViewCell> JVScenePopOptionView::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& indexPath)
{
    // Both ends are tested before indexing: with 2 items, rows -1 and 2 get null.
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= dataArr().size())
        return nullptr;
    const auto& item = dataArr()[std::size_t(indexPath.row())];
    auto cell = JVScenePopOptionTableViewCell::cellWithTableView(table);
    cell->setImageName(item.imageName);
    // Must follow setImageName, which would otherwise replace the item's own picture.
    if (item.image)
        cell->imaView()->setImage(item.image);
    cell->setTitle(item.title);
    cell->setAccessibilityIdentifier(item.accessibilityID);
    return cell;
}
