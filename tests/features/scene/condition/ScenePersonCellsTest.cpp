// The rows of the face and lock-member pickers as cells: each entry's
// picture (its address, the placeholder meanwhile and without one, the
// stranger's own), the round picture's place, the tick's pictures, and a
// reused row starting without name or picture.

#include <gtest/gtest.h>

#include <optional>

#include "features/scene/action/JVSelectSceneTableViewCell.h"
#include "features/scene/condition/JVSelectFaceTableViewCell.h"
#include "features/scene/condition/JVSelectLockMemberTableViewCell.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "tests/support/AppResources.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

namespace {

template<class Cell> std::shared_ptr<Cell> shown(std::any model, Value data = Value::dict())
{
    auto item = std::make_shared<JVTableViewCellItem>();
    item->setRawModel(std::move(model));
    item->setCustomData(std::move(data));
    auto cell = std::make_shared<Cell>();
    cell->setFrame(CGRect::make(0, 0, 375, Cell::cellHeight()));
    cell->setAccessibilityIdentifier("row");
    cell->setItem(item);
    cell->jv_initViewIfNeeded();
    cell->cellWillAppear();
    cell->layoutIfNeeded();
    return cell;
}

JarvoFaceModel face(JarvoFaceModel::Type type, const char* url, bool selected)
{
    JarvoFaceModel f;
    f.faceId = "7";
    f.name = "Ann";
    f.type = type;
    f.iconUrl = url;
    f.selected = selected;
    return f;
}

class PersonCells : public ::testing::Test {
protected:
    void SetUp() override { resources.emplace(); }
    void TearDown() override { resources.reset(); }
    std::optional<testsupport::ScopedAppResources> resources;
};

TEST_F(PersonCells, AFaceShowsItsPictureTheDefaultOrTheStrangersOwn)
{
    struct Case {
        const char* name;
        JarvoFaceModel::Type type;
        const char* url;
        const char* picture;
    };
    // An address that does not answer leaves the placeholder.
    const Case cases[] = {
        { "person without a picture", JarvoFaceModel::Person, "", JVSelectFaceTableViewCell::kDefaultFace },
        { "group with an address", JarvoFaceModel::Group, "http://127.0.0.1:9/face.png", JVSelectFaceTableViewCell::kDefaultFace },
        { "the stranger", JarvoFaceModel::Stranger, "http://127.0.0.1:9/face.png", JVSelectFaceTableViewCell::kStranger },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = shown<JVSelectFaceTableViewCell>(face(c.type, c.url, false));
        EXPECT_EQ(cell->nameLabel()->text(), "Ann");
        ASSERT_TRUE(cell->pictureView()->image());
        EXPECT_EQ(cell->pictureView()->image(), UIImage::imageNamed(c.picture));
        EXPECT_EQ(cell->pictureView()->frame(), CGRect::make(16, 12, 48, 48));
        EXPECT_DOUBLE_EQ(cell->pictureView()->layer()->cornerRadius(), 24);
        EXPECT_TRUE(cell->pictureView()->clipsToBounds());
        EXPECT_EQ(cell->pictureView()->accessibilityIdentifier(), "row_icon");
        EXPECT_DOUBLE_EQ(cell->nameLabel()->frame().origin.x, 16 + 48 + 12);
        EXPECT_DOUBLE_EQ(cell->nameLabel()->font()->pointSize(), 18);
        EXPECT_DOUBLE_EQ(cell->checkImageView()->frame().maxX(), 375 - 16);
    }
}

TEST_F(PersonCells, AMemberShowsItsPictureOrTheDefaultPersonAndItsTick)
{
    for (bool checked : { true, false }) {
        SCOPED_TRACE(checked);
        JarvoSmartHomeMemberModel member;
        member.memberId = 8001;
        member.name = "Bo";
        auto cell = shown<JVSelectLockMemberTableViewCell>(member, Value::dict({ { "checked", checked } }));
        EXPECT_EQ(cell->nameLabel()->text(), "Bo");
        EXPECT_EQ(cell->pictureView()->image(), UIImage::imageNamed(JVSelectLockMemberTableViewCell::kDefaultPerson));
        EXPECT_EQ(cell->isChecked(), checked);
        EXPECT_EQ(cell->checkImageView()->frame(), CGRect::make(375 - 15 - 22, 25, 22, 22));
        EXPECT_DOUBLE_EQ(cell->nameLabel()->frame().maxX(), cell->checkImageView()->frame().origin.x - 8);
        auto tick = cell->checkImageView()->image();
        ASSERT_TRUE(tick);
        if (checked) {
            // The ticked picture, drawn in yellow wherever it has ink.
            auto plain = UIImage::imageNamed(JVSelectSceneTableViewCell::kChecked);
            ASSERT_TRUE(plain);
            bool yellow = false;
            for (int y = 0; y < int(tick->size().height * tick->scale()) && !yellow; ++y)
                for (int x = 0; x < int(tick->size().width * tick->scale()); ++x)
                    if ((tick->pixelAt(x, y) >> 24) == 0xFF) {
                        EXPECT_EQ(tick->pixelAt(x, y), 0xFFFFC400u);
                        yellow = true;
                        break;
                    }
            EXPECT_TRUE(yellow);
        } else {
            EXPECT_EQ(tick, UIImage::imageNamed(JVSelectSceneTableViewCell::kUnchecked));
        }
    }
}

TEST_F(PersonCells, AReusedRowStartsWithoutNameOrPicture)
{
    auto faceCell = shown<JVSelectFaceTableViewCell>(face(JarvoFaceModel::Person, "", true));
    EXPECT_TRUE(faceCell->isChecked()) << "a face shows its own tick";
    faceCell->prepareForReuse();
    EXPECT_EQ(faceCell->nameLabel()->text(), "");
    EXPECT_FALSE(faceCell->pictureView()->image());
}

} // namespace
