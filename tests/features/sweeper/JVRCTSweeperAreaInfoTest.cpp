/*
 * Checks how a sweeper area record is read from JSON, archived, copied, compared and merged, along
 * with the change counter and label measuring used beside it. The area tests build a record with
 * `fromJSON`; the archive and copy tests then set by hand the geometry that JSON does not fill.
 * Those two compare `toJSON` of both sides to cover many fields at once, and so check size, centre
 * and origin separately. The tests share no objects, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "features/sweeper/util/JVRCTSweeperAreaInfo.h"
#include "features/sweeper/util/JVRCTSweeperChangeModel.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"

namespace areainfo {

TEST(SweeperAreaInfo, ReadsItsKeysButNeverGeometry)
{
    // `customize`, `center` and `size` get values unlike their defaults, so the expectations below
    // show that the keys are ignored and not merely absent.
    Value json = Value::fromJSON(R"({"id":"z1","type":3,"customize":true,"center":{"x":5,"y":5},
        "size":{"width":9,"height":9},"angle":0.5,"points":[{"x":1,"y":2}],"viewType":"active","extend":"kitchen",
        "box":{"bgColor":"","borderColor":""},"content":{"text":"Rug","textSize":14},"minSize":-2,
        "cropSettings":{"enableRotateHandle":true}})").value();
    auto info = JVRCTSweeperAreaInfo::fromJSON(json);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->areaId, "z1");
    EXPECT_EQ(info->type, 3u);
    EXPECT_FALSE(info->customize) << "set by code only";
    EXPECT_EQ(info->center, (CGPoint {}));
    EXPECT_EQ(info->size, (CGSize {}));
    EXPECT_DOUBLE_EQ(info->angle, 0.5);
    EXPECT_EQ(info->points.count(), 1u);
    EXPECT_EQ(info->viewType, "active");
    EXPECT_EQ(info->extend, "kitchen");
    // The JSON gave -2. The limit is "above 0", not "at least 1": the 0.5 set next is read back
    // unchanged.
    EXPECT_DOUBLE_EQ(info->minSize(), 1) << "not positive reads 1";
    info->setMinSize(0.5);
    EXPECT_DOUBLE_EQ(info->minSize(), 0.5);
    EXPECT_FALSE(info->boxBgColor()) << "an empty fill is none";
    ASSERT_TRUE(info->boxBorderColor());
    EXPECT_EQ(info->boxBorderColor()->argb(), 0xFFFFFFFFu) << "an empty border is white";
    EXPECT_FALSE(info->textColor()) << "an absent label colour is none";
    EXPECT_TRUE(info->cropSettings.enableRotateHandle);
    EXPECT_TRUE(info->cropSettings.enableCloseHandle) << "defaults for what is not given";
    EXPECT_TRUE(info->cropSettings.enableResizeHandle);
    EXPECT_FALSE(info->line);
    EXPECT_FALSE(info->factor);
}

// An archived zone comes back whole, its geometry included (which JSON
// never carries), without `customize`.
TEST(SweeperAreaInfo, AnArchivedZoneComesBackWithItsGeometry)
{
    auto info = JVRCTSweeperAreaInfo::fromJSON(Value::fromJSON(R"({"id":"z1","type":3,"angle":0.25,
        "points":[{"x":1,"y":2},{"x":3,"y":2}],"viewType":"active","extend":"kitchen","viewEnable":true,"minSize":4,
        "line":{"bgColor":"#FF0000","lineWidth":2},"box":{"bgColor":"#40C05621","borderColor":""},
        "content":{"text":"Rug","textSize":14,"textColor":"#FFFFFF"},"factor":{"factor":0.05,"fontSize":11},
        "cropSettings":{"enableRotateHandle":true,"enableCloseHandle":false}})").value());
    ASSERT_TRUE(info);
    // Set to true so that the false expected after unarchiving shows the flag was dropped on the
    // way.
    info->customize = true;
    // Fractions and a negative value are used here so that rounding or clamping in the archive
    // would show.
    info->size = { 100, 60 };
    info->center = { 150.5, 80 };
    info->origin = { -3, 7.25 };
    // Archiving returns a value or an error, so the ASSERT must come before the dereference;
    // otherwise a failure would crash the test instead of printing its message.
    auto data = NSKeyedArchiver::archivedDataWithRootObject(*info);
    ASSERT_TRUE(data) << data.error().message();
    auto back = NSKeyedUnarchiver::unarchivedObjectFromData<JVRCTSweeperAreaInfo>(*data);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(back->areaId, "z1");
    // One comparison covers the fields that JSON carries. It would still pass if the geometry were
    // lost, which is why the next three lines are needed.
    EXPECT_EQ(back->toJSON(), info->toJSON()) << back->toJSON().toJSON();
    EXPECT_EQ(back->size, (CGSize { 100, 60 }));
    EXPECT_EQ(back->center, (CGPoint { 150.5, 80 }));
    EXPECT_EQ(back->origin, (CGPoint { -3, 7.25 }));
    EXPECT_FALSE(back->customize);
    ASSERT_TRUE(back->content);
    EXPECT_EQ(back->content->contentSize, info->content->contentSize) << "measured again";
}

// A copy carries every field but `customize`; equality and the hash look
// at every field but that one, so any other change tells two apart.
TEST(SweeperAreaInfo, ACopyCarriesEveryFieldButCustomizeAndEqualityReadsThemAll)
{
    auto info = JVRCTSweeperAreaInfo::fromJSON(Value::fromJSON(R"({"id":"z1","type":3,"angle":0.25,"width":7,
        "points":[{"x":1,"y":2},{"x":3,"y":2}],"viewType":"active","extend":"kitchen","viewEnable":true,"minSize":4,
        "line":{"bgColor":"#FF0000","lineWidth":2},"box":{"bgColor":"#40C05621","borderColor":""},
        "content":{"text":"Rug","textSize":14,"textColor":"#FFFFFF"},"factor":{"factor":0.05,"fontSize":11},
        "cropSettings":{"enableRotateHandle":true,"enableCloseHandle":false}})").value());
    ASSERT_TRUE(info);
    // The flag must differ between original and copy, or the equality check further down could not
    // show that it is left out.
    info->customize = true;
    info->size = { 100, 60 };
    info->center = { 150.5, 80 };
    info->origin = { -3, 7.25 };
    JVRCTSweeperAreaInfo copy = info->copyWithZone();
    EXPECT_FALSE(copy.customize);
    EXPECT_TRUE(info->customize) << "the original keeps its own";
    EXPECT_EQ(copy.toJSON(), info->toJSON());
    EXPECT_EQ(copy.size, info->size);
    EXPECT_EQ(copy.center, info->center);
    EXPECT_EQ(copy.origin, info->origin);
    // `isEqual` is a member function, so each side is asked in turn; a comparison that looked at
    // one side's fields alone could answer differently.
    EXPECT_TRUE(copy.isEqual(*info) && info->isEqual(copy)) << "`customize` is not compared";
    // Records that compare equal must hash alike, or a hashed collection would hold both.
    EXPECT_EQ(copy.hash(), info->hash());

    using Change = void (*)(JVRCTSweeperAreaInfo&);
    // One row per field that takes part in equality. A row's new value must differ from the one
    // set above, for example height 61 against 60 or centre x 150 against 150.5, and a field newly
    // added to the comparison needs a row here. The lambdas capture nothing, so they convert to
    // the plain function pointer type.
    const std::pair<const char*, Change> changes[] = {
        { "id", [](JVRCTSweeperAreaInfo& a) { a.areaId = "z2"; } },
        { "type", [](JVRCTSweeperAreaInfo& a) { a.type = 2; } },
        { "points", [](JVRCTSweeperAreaInfo& a) { a.points = Value::array({}); } },
        { "size", [](JVRCTSweeperAreaInfo& a) { a.size.height = 61; } },
        { "centre", [](JVRCTSweeperAreaInfo& a) { a.center.x = 150; } },
        { "angle", [](JVRCTSweeperAreaInfo& a) { a.angle = 0.5; } },
        { "origin", [](JVRCTSweeperAreaInfo& a) { a.origin.y = 7; } },
        { "width", [](JVRCTSweeperAreaInfo& a) { a.width = 8; } },
        { "line", [](JVRCTSweeperAreaInfo& a) { a.line->lineWidth = 3; } },
        { "box", [](JVRCTSweeperAreaInfo& a) { a.box->borderColor = "#000000"; } },
        { "no box", [](JVRCTSweeperAreaInfo& a) { a.box.reset(); } },
        { "content", [](JVRCTSweeperAreaInfo& a) { a.content->textColor = "#000000"; } },
        { "factor", [](JVRCTSweeperAreaInfo& a) { a.factor->factor = 0.1f; } },
        { "viewType", [](JVRCTSweeperAreaInfo& a) { a.viewType.reset(); } },
        { "viewEnable", [](JVRCTSweeperAreaInfo& a) { a.viewEnable = false; } },
        { "minSize", [](JVRCTSweeperAreaInfo& a) { a.setMinSize(5); } },
        { "extend", [](JVRCTSweeperAreaInfo& a) { a.extend = "hall"; } },
        { "cropSettings", [](JVRCTSweeperAreaInfo& a) { a.cropSettings.enableResizeHandle = false; } },
    };
    for (const auto& [name, change] : changes) {
        // A fresh copy for each row keeps the changes from adding up, so a failure points at the
        // one field named.
        JVRCTSweeperAreaInfo other = info->copyWithZone();
        // Several rows write through `line`, `box`, `content` or `factor`, so the JSON above has
        // to supply them. If a copy shared these parts with its source, the change would reach
        // both and they would still compare equal.
        change(other);
        EXPECT_FALSE(other.isEqual(*info)) << name;
        EXPECT_FALSE(info->isEqual(other)) << name;
    }
    // A minimum side not above 0 reads 1, so 0 and -2 are the same.
    JVRCTSweeperAreaInfo zero = copy, negative = copy;
    // The stored numbers may differ, so equality and hash have to go by what `minSize()` returns:
    // 1 for both.
    zero.setMinSize(0);
    negative.setMinSize(-2);
    EXPECT_TRUE(zero.isEqual(negative));
    EXPECT_EQ(zero.hash(), negative.hash());
}

TEST(SweeperAreaInfo, WrongKindsKeepDefaultsAndNonObjectsGiveNothing)
{
    auto info = JVRCTSweeperAreaInfo::fromJSON(Value::fromJSON(
        R"({"id":7,"type":"3","angle":"x","points":{"x":1},"box":"red","cropSettings":{"enableCloseHandle":"no"}})").value());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->areaId, "7") << "a numeric id is its text";
    // The text "3" is not converted to a number, although a numeric id is converted to text.
    EXPECT_EQ(info->type, 0u);
    EXPECT_DOUBLE_EQ(info->angle, 0);
    // An object in place of the list leaves nil, which is distinct from an empty list.
    EXPECT_TRUE(info->points.isNil());
    EXPECT_FALSE(info->box);
    EXPECT_TRUE(info->cropSettings.enableCloseHandle);
    // These are valid JSON texts, so parsing succeeds and the refusal comes from the record's own
    // `fromJSON`.
    for (const char* text : { "[]", "3", "\"z1\"", "null" })
        EXPECT_FALSE(JVRCTSweeperAreaInfo::fromJSON(Value::fromJSON(text).value())) << text;
}

TEST(SweeperAreaInfo, ADeepMergeChangesOnlyWhatIsGiven)
{
    auto info = JVRCTSweeperAreaInfo::fromJSON(Value::fromJSON(
        R"({"id":"z1","type":2,"box":{"bgColor":"#80FF0000","borderColor":"#FFFFFF"},"content":{"text":"Rug","textSize":13}})").value());
    ASSERT_TRUE(info);
    Value merged = info->toJSON();
    // The merge changes `merged` in place and goes down into nested objects. A shallow merge would
    // replace `box` and `content` whole and lose the border colour and the text size of 13.
    mergingWithDictionary(merged, Value::fromJSON(R"({"box":{"bgColor":"#8000FF00"},"content":{"text":"Sofa"},"viewType":"active"})").value());
    auto next = JVRCTSweeperAreaInfo::fromJSON(merged);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->box->bgColor, "#8000FF00");
    EXPECT_EQ(next->box->borderColor, "#FFFFFF") << "the box's other key stays";
    EXPECT_EQ(next->content->text, "Sofa");
    EXPECT_DOUBLE_EQ(next->content->textSize, 13);
    EXPECT_EQ(next->viewType, "active");
    EXPECT_EQ(next->type, 2u);
}

} // namespace areainfo

namespace {

TEST(SweeperChangeModel, CountsEachListAndKeepsAUsersEditWithoutCountingIt)
{
    JVRCTSweeperChangeModel model;
    EXPECT_FALSE(model.hasChanged()) << "no list yet";
    EXPECT_FALSE(model.keepEditedEntry(0, Value::array({})));
    Value first = Value::fromJSON(R"([[{"x":1,"y":2},{"x":3,"y":4}]])").value();
    model.setList(first);
    // The same list is handed over twice on purpose: the count goes up per call, not per
    // difference, giving 2 with the previous count at 1.
    model.setList(first);
    EXPECT_EQ(model.change(), 2);
    EXPECT_EQ(model.preChange(), 1);
    EXPECT_TRUE(model.hasChanged()) << "true for good once a list came";
    Value moved = Value::fromJSON(R"([{"x":5,"y":2},{"x":7,"y":4}])").value();
    EXPECT_TRUE(model.keepEditedEntry(0, moved));
    // The list has a single entry, so index 1 is out of range and the edit is refused.
    EXPECT_FALSE(model.keepEditedEntry(1, moved));
    EXPECT_EQ(model.list()[0], moved);
    EXPECT_EQ(model.change(), 2) << "the user's edit is no list from the panel";
}

} // namespace

namespace {

TEST(SweeperAreaContent, ALabelIsMeasuredWithinItsWidthAndKeepsItsLastSize)
{
    auto info = JVRCTSweeperAreaInfo::fromJSON(Value::fromJSON(R"({"id":"z1","type":3,"content":{"text":"Rug","textSize":14}})").value());
    ASSERT_TRUE(info && info->content);
    CGSize rug = info->content->contentSize;
    EXPECT_GT(rug.width, 10);
    EXPECT_LT(rug.width, JVRCTSweeperAreaContent::kMaxWidth);
    EXPECT_GT(rug.height, 10);
    // A copy is changed so that the original's one-line size stays available for comparison.
    JVRCTSweeperAreaContent label = *info->content;
    // Sixty letters without a space force a break inside the word. The result should nearly fill
    // the allowed width, within 15, and stand more than two "Rug" lines high.
    label.setText(std::string(60, 'w'));
    EXPECT_LE(label.contentSize.width, JVRCTSweeperAreaContent::kMaxWidth) << "long text wraps";
    EXPECT_GT(label.contentSize.width, JVRCTSweeperAreaContent::kMaxWidth - 15);
    EXPECT_GT(label.contentSize.height, 2 * rug.height);
    CGSize wrapped = label.contentSize;
    label.setTextSize(0);
    EXPECT_EQ(label.contentSize, wrapped) << "no size: the last measure stays";
    // A positive size measures again: twice the original 14 must make the wrapped text taller.
    label.setTextSize(28);
    EXPECT_GT(label.contentSize.height, wrapped.height);
}

} // namespace
