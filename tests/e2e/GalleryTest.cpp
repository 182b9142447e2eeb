// The widget gallery driven through the real binary: every protocol command that acts on a
// widget, screenshots, and a comparison with the approved picture of the gallery.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AppProcess.h"

namespace {

using nlohmann::json;

AppProcess::Options GalleryOptions() {
    AppProcess::Options options;
    options.args = {"--gallery"};
    return options;
}

// The first active node (depth first) that satisfies `match`.
std::optional<json> FindNode(const json& node, const std::function<bool(const json&)>& match) {
    // An inactive node is passed over, but its children are still searched, because each node is
    // judged by its own flag. A node without the flag counts as inactive.
    if (node.value("active", false) && match(node)) {
        return node;
    }
    for (const json& child : node.value("children", json::array())) {
        if (auto found = FindNode(child, match)) {
            return found;
        }
    }
    return std::nullopt;
}

// Gives a copy of the first component of that type, so the result outlives the node it came from.
// A node without a component list is treated as having none and gives nullopt.
std::optional<json> Summary(const json& node, const std::string& type) {
    for (const json& c : node.value("components", json::array())) {
        if (c.value("type", "") == type) {
            return c;
        }
    }
    return std::nullopt;
}

// Turns a node from the tree back into a command target. A path singles out one object where a
// name may be shared, as with list entries. The node must carry a "path" string.
json PathOf(const json& node) {
    return AppProcess::Path(node["path"].get<std::string>());
}

// Pixels are stored row by row with no padding, four bytes each in the order R, G, B, A. Pixel (x,
// y) therefore starts at byte (y * width + x) * 4.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Returns nullopt when the file can't be read or converted. The two smart pointers free their
// surfaces on every way out.
std::optional<Picture> LoadPng(const std::filesystem::path& file) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(file.c_str()),
                                                                SDL_FreeSurface);
    if (!loaded) {
        return std::nullopt;
    }
    // A PNG may load in one of several pixel layouts. RGBA32 names the byte order in memory, so
    // the bytes read R, G, B, A on little and big endian machines alike.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) {
        return std::nullopt;
    }
    Picture picture{rgba->w, rgba->h, {}};
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y) {
        // SDL may pad its rows, so pitch can be larger than width * 4. Copying row by row drops
        // the padding; one copy of the whole block would shift the rows after the first.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + picture.width * 4,
                  picture.rgba.begin() + static_cast<std::ptrdiff_t>(y) * picture.width * 4);
    }
    return picture;
}

// Share of pixels whose largest channel difference exceeds `tolerance`.
double DifferingFraction(const Picture& a, const Picture& b, int tolerance) {
    // Both pictures must have the same size, since b is indexed by the pixel count of a. Alpha
    // counts as a channel. With a tolerance of 48, differences of 10, 48, 0, 0 leave a pixel
    // equal, while 10, 49, 0, 0 make it differ.
    std::size_t differing = 0;
    std::size_t pixels = a.rgba.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            worst = std::max(worst, std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c])));
        }
        if (worst > tolerance) {
            ++differing;
        }
    }
    // Empty pictures count as fully different, so a comparison of nothing can't pass; it also
    // avoids dividing by zero.
    return pixels == 0 ? 1.0 : double(differing) / double(pixels);
}

// Looks at every 97th pixel and ignores alpha, so the result is a lower bound on the real number
// of colours. At a width of 390, four steps cover 388 pixels, so the sampled columns drift by two
// from row to row instead of staying in fixed stripes. An empty picture gives 0.
std::size_t DistinctColours(const Picture& p) {
    std::vector<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4 * 97) {
        std::uint32_t c = p.rgba[i] | p.rgba[i + 1] << 8 | p.rgba[i + 2] << 16;
        if (std::find(colours.begin(), colours.end(), c) == colours.end()) {
            colours.push_back(c);
        }
    }
    return colours.size();
}

// Googletest builds a new fixture for each test, so each has its own AppProcess and scrolling or
// typing in one test doesn't reach the next. SetUp checks the start and stores the tree; the
// helpers below ask the app for its present state.
class GalleryTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may rely on a started
    // app and a filled tree.
    void SetUp() override {
        ASSERT_TRUE(app.Started()) << app.StartError();
        // Two frames: the first lays out, the second settles anything laid out late.
        json answer = app.Frames(2);
        ASSERT_EQ(answer["ok"], true) << answer;
        json treeAnswer = app.Tree();
        ASSERT_EQ(treeAnswer["ok"], true) << treeAnswer;
        // A snapshot from the start of the test. It does not follow later scrolling or edits; use
        // Node for current values.
        tree = treeAnswer["tree"];
    }

    // Asks the app anew on each call. EXPECT is used because ASSERT can't return from a function
    // with a result; after a failure the test goes on with whatever "node" holds, null if it is
    // absent.
    json Node(const json& target) {
        json answer = app.Get(target);
        EXPECT_EQ(answer["ok"], true) << answer;
        return answer["node"];
    }

    // A missing component becomes a null json, so comparing one of its fields with an expected
    // value fails the check instead of dereferencing an empty optional.
    json Component(const json& target, const std::string& type) {
        return Summary(Node(target), type).value_or(json());
    }

    // Scrolls the gallery page until the target's centre is well inside the screen.
    bool BringIntoView(const json& target) {
        // Walks from 1, the top of the page, towards 0 in steps of 0.05. The position is checked
        // before each scroll, so a target already in view leaves the page where it is.
        for (int step = 20; step >= 0; --step) {
            json rect = Node(target)["rect"];
            double centre = rect[1].get<double>() + rect[3].get<double>() / 2;
            // Keeps the centre 100 away from both ends of the 844 high screen. A target at y 700
            // with height 60 has its centre at 730 and passes; at y 720 the centre is 750 and the
            // page scrolls on.
            if (centre > 100 && centre < 744) {
                return true;
            }
            json answer = app.Send({{"cmd", "scroll"}, {"target", kPage}, {"to", step / 20.0}});
            EXPECT_EQ(answer["ok"], true) << answer;
        }
        return false;
    }

    const json kPage = AppProcess::Name("Gallery");
    AppProcess app{GalleryOptions()};
    json tree;
};

TEST_F(GalleryTest, TreeShowsTheGalleryAndItsWidgets) {
    ASSERT_FALSE(tree["children"].empty());
    EXPECT_EQ(tree["children"][0]["name"], "WidgetGallery");
    struct Expected {
        const char* name;
        const char* type;
    };
    // The first entry spells out Expected to fix the element type of the list; the braced pairs
    // after it convert to that type.
    for (const Expected& e : {Expected{"getSmsButton", "Button"},
                              {"editName", "InputField"},
                              {"policyToggle", "Toggle"},
                              {"countryDropdown", "Dropdown"},
                              {"scrollRect", "ScrollRect"},
                              {"Gallery", "ScrollRect"}}) {
        auto node = FindNode(tree, [&](const json& n) { return n["name"] == e.name; });
        ASSERT_TRUE(node) << e.name;
        EXPECT_TRUE(Summary(*node, e.type)) << e.name << " has no " << e.type;
        // The path in the tree names the same object again.
        EXPECT_EQ(Node(PathOf(*node))["path"], (*node)["path"]);
    }
    json first = tree["children"][0];
    for (const char* field :
         {"name", "path", "active", "activeSelf", "rect", "components", "children"}) {
        EXPECT_TRUE(first.contains(field)) << field;
    }
    EXPECT_EQ(app.Quit(), 0);
}

TEST_F(GalleryTest, TapHitsWhatLiesUnderThePointer) {
    json button = AppProcess::Name("getSmsButton");
    // Must come before BringIntoView: the refusal is expected because the button is still outside
    // the screen.
    json offScreen = app.Tap(button);
    EXPECT_EQ(offScreen["ok"], false) << "the button starts below the fold";
    ASSERT_TRUE(BringIntoView(button));
    // Asking for zero frames reads the counter. It is read after the scrolling, so the difference
    // checked below belongs to the tap alone.
    long long frame = app.Frames(0)["frame"];
    json answer = app.Tap(button);
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(answer["hit"], Node(button)["path"]);
    EXPECT_EQ(answer["frame"].get<long long>(), frame + 2) << "down in one frame, up in the next";

    // Entries of a list share their names; the answer still names the one that was hit.
    json list = AppProcess::Name("scrollRect");
    ASSERT_TRUE(BringIntoView(list));
    // Searches a fresh answer, not the stored tree. The search is depth first, so a button is
    // found before anything nested in it whose path contains the same text.
    auto entry = FindNode(Node(list), [](const json& n) {
        return n["path"].get<std::string>().find("Entry[1]/button") != std::string::npos;
    });
    ASSERT_TRUE(entry) << "no second list entry with a button";
    answer = app.Tap(PathOf(*entry));
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(answer["hit"], (*entry)["path"]);
    EXPECT_EQ(app.Quit(), 0);
}

TEST_F(GalleryTest, TypedTextReadsBackWithItsCaret) {
    json target = AppProcess::Name("editName");
    ASSERT_TRUE(BringIntoView(target));
    // Removes the text the field starts with, so the length and caret checks below count from
    // zero.
    ASSERT_EQ(app.SetText(target, "")["ok"], true);
    json field = Component(target, "InputField");
    EXPECT_EQ(field["text"], "");
    EXPECT_EQ(field["caret"], 0);

    json answer = app.Type(target, "Анна 42");
    ASSERT_EQ(answer["ok"], true) << answer;
    // Counts characters, not bytes: four Cyrillic letters, a space and two digits make 7, while
    // the same text takes 11 bytes in UTF-8. The caret is measured the same way.
    EXPECT_EQ(answer["typed"], 7);
    field = Component(target, "InputField");
    EXPECT_EQ(field["text"], "Анна 42");
    EXPECT_EQ(field["caret"], 7);
    EXPECT_EQ(field["focused"], true);

    // Three steps back remove "2", "4" and the space, which takes the caret from 7 to 4.
    ASSERT_EQ(app.Send({{"cmd", "backspace"}, {"target", target}, {"n", 3}})["ok"], true);
    field = Component(target, "InputField");
    EXPECT_EQ(field["text"], "Анна");
    EXPECT_EQ(field["caret"], 4);
    ASSERT_EQ(app.Send({{"cmd", "end_edit"}, {"target", target}})["ok"], true);
    EXPECT_EQ(Component(target, "InputField")["focused"], false);
    // The label the field shows follows the text.
    EXPECT_TRUE(FindNode(Node(target), [](const json& n) {
        auto text = Summary(n, "Text");
        return text && (*text)["text"] == "Анна";
    }));
    EXPECT_EQ(app.Quit(), 0);
}

TEST_F(GalleryTest, ToggleSelectAndScrollChangeTheirWidgets) {
    json toggle = AppProcess::Name("policyToggle");
    bool wasOn = Component(toggle, "Toggle")["isOn"];
    // Asks for the opposite of the state just read, so the check means a real change whichever way
    // the toggle starts.
    ASSERT_EQ(app.Send({{"cmd", "toggle"}, {"target", toggle}, {"on", !wasOn}})["ok"], true);
    EXPECT_EQ(Component(toggle, "Toggle")["isOn"], !wasOn);

    json dropdown = AppProcess::Name("countryDropdown");
    json summary = Component(dropdown, "Dropdown");
    ASSERT_GE(summary["options"].size(), 2u);
    // Wraps past the last option: with 3 options and value 2 the next is 0. At least two options
    // are needed, or next would equal the current value and prove nothing.
    int next = (summary["value"].get<int>() + 1) % static_cast<int>(summary["options"].size());
    ASSERT_EQ(app.Send({{"cmd", "select"}, {"target", dropdown}, {"index", next}})["ok"], true);
    EXPECT_EQ(Component(dropdown, "Dropdown")["value"], next);
    // Options count from 0, so the size is the first index past the end. The command must fail and
    // leave the earlier selection alone.
    json outOfRange =
        app.Send({{"cmd", "select"}, {"target", dropdown}, {"index", summary["options"].size()}});
    EXPECT_EQ(outOfRange["ok"], false);
    EXPECT_EQ(Component(dropdown, "Dropdown")["value"], next);

    // The page moves its content: what was at the top goes up and off the screen.
    json heading = AppProcess::Name("Heading");
    double top = Node(heading)["rect"][1];
    ASSERT_EQ(app.Send({{"cmd", "scroll"}, {"target", kPage}, {"to", 0}})["ok"], true);
    EXPECT_NEAR(Component(kPage, "ScrollRect")["vertical"].get<double>(), 0, 0.01);
    // Smaller y is higher up, so the heading must have risen by more than one full screen height
    // of 844.
    EXPECT_LT(Node(heading)["rect"][1].get<double>(), top - 844);
    ASSERT_EQ(app.Send({{"cmd", "scroll"}, {"target", kPage}, {"to", 1}})["ok"], true);
    EXPECT_NEAR(Node(heading)["rect"][1].get<double>(), top, 0.5);

    json list = AppProcess::Name("scrollRect");
    ASSERT_EQ(app.Send({{"cmd", "scroll"}, {"target", list}, {"to", 0}})["ok"], true);
    EXPECT_NEAR(Component(list, "ScrollRect")["vertical"].get<double>(), 0, 0.01);
    // Scroll positions run from 0 to 1; one outside that range is expected to be refused.
    EXPECT_EQ(app.Send({{"cmd", "scroll"}, {"target", list}, {"to", 1.5}})["ok"], false);
    EXPECT_EQ(app.Quit(), 0);
}

TEST_F(GalleryTest, ProtocolAnswersEveryLineAndFailsCleanly) {
    // SendLine is used because this text isn't valid JSON and so can't be built as a json value.
    // Even this failure must carry the frame and time.
    json garbage = app.SendLine("{not json", 10);
    EXPECT_EQ(garbage["ok"], false);
    EXPECT_TRUE(garbage.contains("frame") && garbage.contains("time"));
    json unknown = app.Send({{"cmd", "fly"}});
    EXPECT_EQ(unknown["ok"], false);
    json missing = app.Tap(AppProcess::Name("NoSuchObjectAnywhere"));
    EXPECT_EQ(missing["ok"], false);
    EXPECT_EQ(missing["frame"], garbage["frame"]) << "a failed command ran frames";

    json advanced = app.Advance(2);
    ASSERT_EQ(advanced["ok"], true);
    // The failed tap gives the starting time, as it is the last answer before the advance.
    EXPECT_NEAR(advanced["time"].get<double>() - missing["time"].get<double>(), 2, 1e-6);

    json idle = app.WaitFor({{"idle", true}}, 5);
    EXPECT_EQ(idle["ok"], true) << idle;
    json log = app.Send({{"cmd", "log"}, {"since", 0}});
    ASSERT_EQ(log["ok"], true);
    EXPECT_TRUE(log["lines"].is_array());
    EXPECT_TRUE(app.Prefs()["prefs"].is_object());
    json keys = app.Send({{"cmd", "credential_keys"}});
    ASSERT_EQ(keys["ok"], true) << keys;
    EXPECT_TRUE(keys["keys"].is_array());
    json pick = app.Send({{"cmd", "pick"}, {"fail", "cancelled"}});
    EXPECT_EQ(pick["ok"], false);

    // Back last: the gallery may take it as a request to close.
    long long frame = pick["frame"];
    json back = app.Send({{"cmd", "key"}, {"key", "back"}});
    ASSERT_EQ(back["ok"], true) << back;
    EXPECT_EQ(back["frame"].get<long long>(), frame + 1);
    EXPECT_EQ(app.Quit(), 0);
    EXPECT_EQ(app.ExitCode(), 0);
}

TEST_F(GalleryTest, TheDesktopCommandsWalkAFieldAButtonAndAWiderWindow) {
    const json name = AppProcess::Name("editName");
    json answer = app.Send({{"cmd", "click"}, {"target", name}, {"count", 3}});
    ASSERT_EQ(answer["ok"], true) << answer;
    // The starting text "Иван Петров" has 4 + 1 + 6 = 11 characters, so the range from 0 to 11
    // covers all of it.
    EXPECT_EQ(Component(name, "InputField")["selection"], json::array({0, 11}))
        << "a triple click selects the line";
    // The order matters from here: copying needs the selection from the triple click, and Tab must
    // move the focus to the email field before the paste. The key answers aren't checked; their
    // effects are.
    app.Send({{"cmd", "key"}, {"key", "c"}, {"mods", {"ctrl"}}});
    // Headless there is no system clipboard: the run's own one holds what was copied.
    EXPECT_EQ(app.Send({{"cmd", "clipboard"}})["text"], "Иван Петров");
    app.Send({{"cmd", "key"}, {"key", "tab"}});
    EXPECT_EQ(app.Send({{"cmd", "focused"}})["path"],
              "WidgetGallery/Gallery/Viewport/Content/InputCard/emailField");
    app.Send({{"cmd", "key"}, {"key", "v"}, {"mods", {"ctrl"}}});
    EXPECT_EQ(Component(AppProcess::Name("emailField"), "InputField")["text"], "Иван Петров");

    ASSERT_TRUE(BringIntoView(AppProcess::Name("getSmsButton")));
    answer = app.Send({{"cmd", "hover"}, {"target", AppProcess::Name("getSmsButton")}});
    EXPECT_EQ(answer["cursor"], "hand") << answer;

    answer = app.Send({{"cmd", "resize"}, {"width", 1280}, {"height", 900}});
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(answer["width"], 480);
    std::filesystem::path file = app.TempDir() / "wide.png";
    answer = app.Screenshot(file);
    EXPECT_EQ(answer["width"], 1280) << "the offscreen picture follows the window";
    auto picture = LoadPng(file);
    ASSERT_TRUE(picture);
    // The column stands in the middle; beside it is only the background.
    auto pixel = [&](int x, int y) {
        // Finds the pixel in the packed rows and leaves out alpha. In a picture 1280 wide, (100,
        // 450) is pixel 450 * 1280 + 100 = 576100.
        const std::uint8_t* p =
            &picture->rgba[(static_cast<std::size_t>(y) * picture->width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The two points mirror each other, each 100 pixels from its edge. The extra parentheses keep
    // the macro from splitting the array at its commas.
    EXPECT_EQ(pixel(100, 450), (std::array<int, 3>{245, 248, 255}));
    EXPECT_EQ(pixel(1180, 450), (std::array<int, 3>{245, 248, 255}));
    EXPECT_GT(DistinctColours(*picture), 3u);
}

TEST_F(GalleryTest, ScreenshotShowsTheGallery) {
    std::filesystem::path file = app.TempDir() / "gallery.png";
    json answer = app.Screenshot(file);
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(answer["width"], 390);
    EXPECT_EQ(answer["height"], 844);
    auto picture = LoadPng(file);
    ASSERT_TRUE(picture) << "unreadable PNG: " << IMG_GetError();
    EXPECT_EQ(picture->width, 390);
    EXPECT_EQ(picture->height, 844);
    EXPECT_GT(DistinctColours(*picture), 3u) << "the screenshot is (nearly) one colour";

    // The golden picture is compared with a per-pixel tolerance and a share of pixels
    // allowed to differ, so font hinting and anti-aliasing differences between machines
    // do not fail it, while a missing or moved widget does.
    constexpr int kTolerance = 48;
    // Of 390 * 844 = 329160 pixels, 0.5 percent is 1645.8, so up to 1645 may differ.
    constexpr double kAllowedFraction = 0.005;
    std::filesystem::path golden =
        std::filesystem::path(MEDLEARN_SOURCE_DIR) / "tests/e2e/golden/gallery.png";
    std::filesystem::path candidate =
        std::filesystem::path(MEDLEARN_BINARY).parent_path() / "golden-candidates/gallery.png";
    // Puts the new picture beside the binary, so the approved one in the source tree is not
    // touched. An earlier candidate is replaced; without that option the copy would fail once one
    // exists.
    auto keepCandidate = [&] {
        std::filesystem::create_directories(candidate.parent_path());
        std::filesystem::copy_file(file, candidate,
                                   std::filesystem::copy_options::overwrite_existing);
    };
    // Comes before the skip and the comparison so that the exit is checked on either path. The
    // screenshot file must outlast the app, since keepCandidate still copies it afterwards.
    EXPECT_EQ(app.Quit(), 0);
    if (!std::filesystem::exists(golden)) {
        keepCandidate();
        GTEST_SKIP() << "no approved gallery picture yet; look at " << candidate.string()
                     << " and approve it with: cp " << candidate.string() << " " << golden.string();
    }
    auto expected = LoadPng(golden);
    ASSERT_TRUE(expected) << "unreadable " << golden.string();
    // The sizes must match before DifferingFraction runs, because it reads both pictures with one
    // pixel index.
    ASSERT_EQ(expected->width, picture->width);
    ASSERT_EQ(expected->height, picture->height);
    double differing = DifferingFraction(*expected, *picture, kTolerance);
    // Saves the picture before the failing check, whose message tells the reader where to find it.
    if (differing > kAllowedFraction) {
        keepCandidate();
    }
    EXPECT_LE(differing, kAllowedFraction)
        << "the gallery looks different from " << golden.string() << "; the new picture is "
        << candidate.string() << " (cp it over the golden one if the change is intended)";
}

}  // namespace
