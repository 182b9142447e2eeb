/*
 * Lays out the complete profile screen and checks the world rectangles of its cards and controls,
 * first for viewing and then with two sections in edit mode. Frames are stepped before each round
 * of measuring so that the layout has settled, and the layout is captured at both points. The
 * helpers turn an object into its rectangle and compare two rectangles. Coordinates grow
 * downwards, so a later card has a larger y.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LayoutCapture.h"
#include "ProfileScreenFixture.h"
#include "data/ImageUrl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "profile/AttachmentImage.h"

namespace {

// The object must carry a RectTransform, because the component is used without a null check.
platform::Rect RectOf(const platform::Object& object) {
    return object.GetComponent<platform::RectTransform>()->WorldRect();
}

// Each edge may stick out by half a unit, which absorbs rounding: an inner x of -0.4 still counts
// as inside an outer x of 0.
bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one spanning
// 0 to 10 and one starting at 10 give false.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(ProfileLayoutTest, CardsAndControlsSitInsideAPhoneScreenWithoutOverlapping) {
    ProfileModel profile = ProfileScreen::SampleProfile();
    // Four photos are the fewest that show the wrap, as the fourth is expected to open the second
    // row.
    for (int i = 1; i <= 4; ++i) {
        profile.uploads.push_back(ProfileScreen::SampleUpload(i));
    }
    ProfileScreen screen(profile);
    ProfileUI& view = *screen.view;
    screen.app.StepFrames(3);
    CaptureLayout("profile-view.png");

    const platform::Rect phone{0, 0, 390, 844};
    const platform::Rect info = RectOf(*view.infoSection.infoView->Parent());
    EXPECT_TRUE(Inside(info, phone));
    const platform::Rect photo = RectOf(view.infoSection.imagePhoto->GetObject());
    // 195 is half of the phone's width of 390.
    EXPECT_NEAR(photo.x + photo.width / 2, 195, 1) << "the photo is centred";
    EXPECT_EQ(photo.width, photo.height);
    EXPECT_TRUE(Inside(photo, info));
    EXPECT_FALSE(Overlap(RectOf(view.infoSection.editButton->GetObject()), photo));
    EXPECT_FALSE(Overlap(RectOf(view.infoSection.imageInfoButton->GetObject()), photo));

    // The sections follow one another down the column.
    const platform::Object* cards[] = {view.infoSection.infoView->Parent(),
                                       view.balanceSection.sectionObject.Get(),
                                       view.organizationSection.organizationSearch->Parent(),
                                       view.attachmentsSection.contentAttachment->Parent()};
    for (std::size_t i = 1; i < std::size(cards); ++i) {
        EXPECT_GE(RectOf(*cards[i]).y, RectOf(*cards[i - 1]).y + RectOf(*cards[i - 1]).height)
            << cards[i]->Name();
        // 358 of the 390 units leave 32 for the side margins.
        EXPECT_NEAR(RectOf(*cards[i]).width, 358, 1);
    }

    // The photos: a grid of four inside the section, the badge a pill around its text.
    const platform::Rect attachments = RectOf(*cards[3]);
    std::vector<platform::Rect> entries;
    for (const auto& child : view.attachmentsSection.contentAttachment->Children()) {
        entries.push_back(RectOf(*child));
        EXPECT_TRUE(Inside(entries.back(), attachments));
    }
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_FALSE(Overlap(entries[0], entries[1]));
    EXPECT_GT(entries[3].y, entries[0].y) << "the fourth photo starts a second row";
    const platform::Rect badge =
        RectOf(view.attachmentsSection.alertAttachmentBackground->GetObject());
    const float textWidth = view.attachmentsSection.alertAttachmentText->PreferredWidth();
    // The badge has to hold its text and may add at most 40 units of padding; a badge stretched
    // across the card would fail the upper bound.
    EXPECT_GE(badge.width, textWidth);
    EXPECT_LE(badge.width, textWidth + 40);

    // Both sections go into edit mode before the second measuring, since the add, camera and
    // delete buttons belong to editing.
    screen.app.Click(view.attachmentsSection.editButton);
    screen.app.Click(view.infoSection.editButton);
    screen.app.StepFrames(3);
    CaptureLayout("profile-edit.png");
    const platform::Rect add = RectOf(view.attachmentsSection.addAttachment->GetObject());
    const platform::Rect camera = RectOf(view.attachmentsSection.cameraButton->GetObject());
    EXPECT_FALSE(Overlap(add, camera));
    EXPECT_NEAR(add.width, camera.width, 1);
    // The card is measured again instead of reusing the earlier rectangle, because edit controls
    // can change its size.
    EXPECT_TRUE(Inside(add, RectOf(*cards[3])));
    for (const auto& child : view.attachmentsSection.contentAttachment->Children()) {
        auto* entry = child->GetComponent<AttachmentImage>();
        EXPECT_TRUE(Inside(RectOf(*entry->deleteButton), RectOf(*child)));
    }
}

}  // namespace
