// A member's head picture through the facade against the local cloud: the
// sheet (Cancel, album), the photo library's picker over the screen, the
// picture stored for the member, one answer in all; a viewer who may not
// change it, and a choice left, send nothing.

#include "tests/features/family/FamilyScreenFixture.h"

#include <filesystem>

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/biz/JVSmartFamilyBiz.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/pickers/UIImagePickerController.h"
#include "uikit/core/JVProgressHUD.h"

namespace {

class FamilyHeadPictureCloudTest : public FamilyScreenFixture {
protected:
    void SetUp() override
    {
        FamilyScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        auto pictures = PHPhotoLibrary::picturesDirectory();
        std::filesystem::remove_all(pictures);
        std::filesystem::create_directories(pictures);
        std::filesystem::copy_file(testsupport::sourceDir() / "tests/features/account/me/fixtures/portrait.png",
            pictures / "portrait.png");
    }

    struct Outcome {
        int successes { 0 };
        std::vector<long> errors;
        int calls() const { return successes + int(errors.size()); }
    };

    std::shared_ptr<Outcome> start(bool isAdmin)
    {
        auto outcome = std::make_shared<Outcome>();
        JVSmartFamilyBiz::sharedInstance()->updateHomeMemberHeadPicWithisAdmin(isAdmin, kMemberNumber, false,
            [outcome] { ++outcome->successes; }, [outcome](const NSError& error) { outcome->errors.push_back(error.code()); });
        settle();
        return outcome;
    }

    std::shared_ptr<UIImagePickerController> openAlbum()
    {
        EXPECT_TRUE(tapId("member_details_album"));
        auto picker = top<UIImagePickerController>();
        EXPECT_TRUE(picker) << "the photo library opens over the screen";
        return picker;
    }

    std::string storedPicture() { return (*store().memberRecord(homeId, "member-uid"))["headPic"].stringValue(); }
};

} // namespace

TEST_F(FamilyHeadPictureCloudTest, APictureFromTheAlbumIsStoredForTheMemberAndAnsweredOnce)
{
    auto outcome = start(true);
    EXPECT_TRUE(shows(jv_localized("headportrait_change_select")));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("member_details_cancel"));
    ASSERT_TRUE(openAlbum());
    ASSERT_TRUE(tapSending("portrait.png", "jarvo.m.group.member.update"));
    ASSERT_TRUE(arrived([&] { return outcome->calls() > 0; }));
    settle();
    EXPECT_EQ(outcome->successes, 1);
    EXPECT_TRUE(outcome->errors.empty());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.storage.upload.sign"), 1u) << "uploaded first";
    EXPECT_FALSE(storedPicture().empty()) << "the member has the picture";
    EXPECT_TRUE(until([&] { return !top<UIImagePickerController>(); })) << "the picker closes";
    EXPECT_FALSE(JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow())) << "the loading indicator goes";
    EXPECT_EQ(outcome->calls(), 1);
}

TEST_F(FamilyHeadPictureCloudTest, AViewerWhoMayNotOrAChoiceLeftSendsNothing)
{
    enum class Leave { Nothing, SheetCancel, PickerCancel };
    struct Case {
        const char* what;
        bool isAdmin;
        Leave leave;
        long error;
    } cases[] = {
        { "a viewer who may not", false, Leave::Nothing, JVFamilyErrors::kNotAllowed },
        { "the sheet cancelled", true, Leave::SheetCancel, JVFamilyErrors::kCancelled },
        { "the picker cancelled", true, Leave::PickerCancel, JVFamilyErrors::kCancelled },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto outcome = start(c.isAdmin);
        EXPECT_EQ(static_cast<bool>(UITestDriver::findViewWithAccessibilityIdentifier("member_details_album")), c.isAdmin);
        if (c.leave == Leave::SheetCancel) {
            ASSERT_TRUE(tapId("member_details_cancel"));
        }
        if (c.leave == Leave::PickerCancel) {
            auto picker = openAlbum();
            ASSERT_TRUE(picker);
            picker->cancel();
            EXPECT_TRUE(until([&] { return !top<UIImagePickerController>(); })) << "the picker closes itself";
        }
        settle();
        EXPECT_EQ(outcome->errors, std::vector<long> { c.error });
        EXPECT_EQ(outcome->successes, 0);
    }
    EXPECT_EQ(cloud->receivedCount("jarvo.m.group.member.update"), 0u);
    EXPECT_TRUE(storedPicture().empty());
}

// The plain choice hands the picture to its caller and stores nothing.
TEST_F(FamilyHeadPictureCloudTest, ThePlainChoiceHandsThePictureOverAndClosesThePicker)
{
    std::vector<UIImagePtr> chosen;
    JVSmartFamilyBiz::sharedInstance()->showImagePickerControllerWithSuccess([&](const UIImagePtr& image) { chosen.push_back(image); });
    settle();
    ASSERT_TRUE(openAlbum());
    ASSERT_TRUE(tapId("portrait.png"));
    ASSERT_TRUE(until([&] { return !top<UIImagePickerController>(); })) << "the picker closes";
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_TRUE(chosen.front() && chosen.front()->size().width > 0);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.group.member.update") + cloud->receivedCount("jarvo.m.storage.upload.sign"), 0u);
}
