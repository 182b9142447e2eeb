/*
 * Drives a container of pooled catalogue entries through start, render and view switch, checking
 * after each step where the entries sit, which look they show and what the preference store holds.
 * Entries come from the section pool through Take, go to the container through Render or
 * RenderPermanent, and are then compared with the layout expected for the current view. The view
 * choice lives in the preference store and outlasts a single Start, so the tests set or delete its
 * key before calling Start. Start has to come before Render, because it picks the view that
 * decides the target layout.
 */
#include <gtest/gtest.h>

#include "app/content/CatalogueFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace {

constexpr const char* kStoreKey = "ViewType_HASHED_viewType";

class ViewContainerTest : public CatalogueFixture {
protected:
    ViewContainer& Container() { return home->viewContainer; }

    // Numbers the sections upwards from `first`: Take(10, 1) gives one entry filled with
    // SectionOf(10). The handles are weak, so the returned vector does not keep the entries alive.
    std::vector<platform::Weak<PoolObject>> Take(std::uint32_t first, int count) {
        std::vector<platform::Weak<PoolObject>> taken;
        for (int i = 0; i < count; ++i) {
            PoolObject* entry = PoolManager::Get(PoolManager::kSectionPool);
            // An entry can carry several looks, and each gets the same section, so the content is
            // there whichever look the view turns on.
            for (SectionPanel* panel : Looks<SectionPanel>(entry)) {
                panel->Init(SectionOf(first + static_cast<std::uint32_t>(i)));
            }
            taken.emplace_back(entry);
        }
        return taken;
    }

    static std::string Stored() {
        return platform::PreferenceStore::Instance().GetString(kStoreKey, "<none>");
    }

    // Every entry sits in `layout` in order, showing the look of `view`.
    void ExpectPlaced(const std::vector<platform::Weak<PoolObject>>& entries,
                      const platform::Weak<platform::Object>& layout, ViewType view) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            platform::Object& object = entries[i]->GetObject();
            EXPECT_EQ(object.Parent(), layout.Get()) << i;
            // Also means that nothing else may stand before the entries in the layout: three
            // entries must hold the sibling places 0, 1 and 2.
            EXPECT_EQ(object.SiblingIndex(), static_cast<int>(i));
            EXPECT_EQ(object.FindChild("listView")->ActiveSelf(), view == ViewType::List);
            EXPECT_EQ(object.FindChild("gridView")->ActiveSelf(), view == ViewType::Grid);
            EXPECT_EQ(object.GetComponent<ViewChangable>()->View(), view);
        }
    }

    const platform::Sprite* ButtonIcon() { return Container().viewButton->sprite.get(); }
};

TEST_F(ViewContainerTest, NothingStoredStartsInTheListAndTheButtonSwitchesBackAndForth) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        ViewType expected;
        const char* storedAfterStart;
    };
    // The lower-case "grid" does not count as a view name: the container falls back to the list
    // and overwrites the stored text with "List".
    for (const Case& c :
         {Case{nullptr, ViewType::List, "List"}, Case{"grid", ViewType::List, "List"},
          Case{"Grid", ViewType::Grid, "Grid"}}) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "nothing");
        auto& store = platform::PreferenceStore::Instance();
        // Start writes its choice back, so the key is cleared before each case decides whether to
        // seed it.
        store.DeleteKey(kStoreKey);
        if (c.stored != nullptr) {
            store.SetString(kStoreKey, c.stored);
        }
        Container().Start();
        EXPECT_EQ(Stored(), c.storedAfterStart);
        EXPECT_TRUE(Container().loader->GetObject().ActiveSelf()) << "loader until the render";
        // The icon shows the view a tap would lead to, not the current one: in the grid it is the
        // list icon.
        EXPECT_EQ(ButtonIcon(), c.expected == ViewType::Grid ? Container().listViewSprite.get()
                                                             : Container().gridViewSprite.get());

        auto entries = Take(1, 3);
        Container().Render(entries);
        EXPECT_FALSE(Container().loader->GetObject().ActiveSelf());
        const auto& layout =
            c.expected == ViewType::Grid ? Container().gridLayout : Container().listLayout;
        ExpectPlaced(entries, layout, c.expected);
        if (c.expected == ViewType::List) {
            // The row height is read after a frame has passed, because it is the layout that sets
            // it.
            harness.StepFrames(1);
            EXPECT_FLOAT_EQ(
                entries[0]->GetObject().GetComponent<platform::RectTransform>()->Size().y, 96);
        }
    }

    // Tapping moves every registered entry, in order, and swaps the icon; again restores.
    platform::PreferenceStore::Instance().DeleteKey(kStoreKey);
    // The last case left "Grid" stored; with the key deleted this start begins in the list again,
    // which the first tap below relies on.
    Container().Start();
    auto entries = Take(1, 3);
    Container().Render(entries);
    platform::Weak<platform::Button> button =
        Container().viewButton->GetObject().GetComponent<platform::Button>();
    AppTestHarness::Click(button);
    ExpectPlaced(entries, Container().gridLayout, ViewType::Grid);
    EXPECT_EQ(Stored(), "Grid");
    EXPECT_EQ(ButtonIcon(), Container().listViewSprite.get());
    AppTestHarness::Click(button);
    ExpectPlaced(entries, Container().listLayout, ViewType::List);
    EXPECT_EQ(Stored(), "List");
    EXPECT_EQ(ButtonIcon(), Container().gridViewSprite.get());
    // Start has run four times on this container by now. A listener left over from each run would
    // switch the view several times per tap.
    EXPECT_EQ(button->onClick.ListenerCount(), 1u) << "each start binds the button once";
}

TEST_F(ViewContainerTest, PermanentEntriesStayWhenTheViewChangesAndAStartReturnsTheRegisteredOnes) {
    platform::PreferenceStore::Instance().DeleteKey(kStoreKey);
    Container().Start();
    // Two groups are used: entries 1 and 2 go through Render and are registered, entry 10 goes
    // through RenderPermanent and is not.
    auto registered = Take(1, 2);
    Container().Render(registered);
    auto permanent = Take(10, 1);
    Container().RenderPermanent(permanent);
    EXPECT_EQ(permanent[0]->GetObject().Parent(), Container().listLayout.Get());

    Container().viewButton->GetObject().GetComponent<platform::Button>()->onClick.Invoke();
    EXPECT_EQ(permanent[0]->GetObject().Parent(), Container().listLayout.Get());
    EXPECT_TRUE(permanent[0]->GetObject().FindChild("listView")->ActiveSelf())
        << "the template's look stays";
    ExpectPlaced(registered, Container().gridLayout, ViewType::Grid);

    // Placing an entry again keeps one registration; a new start returns the registered.
    Container().Render(registered);
    // The count stays 2 after the second Render, and it does not include the permanent entry
    // either.
    EXPECT_EQ(Container().childrens->size(), 2u);
    Container().Start();
    // `free` marks an entry handed back to the pool. The permanent one is still in use after the
    // new start, since the container returns what it registered.
    EXPECT_TRUE(registered[0]->free);
    EXPECT_TRUE(registered[1]->free);
    EXPECT_FALSE(permanent[0]->free);
    EXPECT_TRUE(Container().loader->GetObject().ActiveSelf());
}

}  // namespace
