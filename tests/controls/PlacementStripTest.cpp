/*
 * Takes a TPlacementStrip through entering, scrolling, choosing and leaving a placement stage,
 * with real controls that paint into one shared TMainGraphics. The strip asks callbacks for its
 * entries, and these read the fixture's fleet. A test therefore fills the fleet before
 * EnterPlacement, and calls LayoutObjectButtons after it changes what is placed. Results are read
 * from button state, from pixels, and from the lists and counters that the strip's other callbacks
 * update.
 */
#include <gtest/gtest.h>
#include <memory>

#include "ControlsTestSupport.h"
#include "presentation/TDigitsIndicator.h"
#include "presentation/TMainGraphics.h"
#include "presentation/TPictureButton.h"
#include "presentation/TPlacementStrip.h"
#include "presentation/TProgressIndicator.h"

using namespace karvel;
using namespace controls_test;

namespace {

// Background and panel differ in colour, so one pixel tells whether the panel overlay is in place.
const QRgb kBack = qRgb(0, 0, 120), kPanel = qRgb(230, 230, 0), kKey = qRgb(255, 255, 255);
// In cell order: normal, hot, pressed, disabled. The tests below read index 0 for a usable button
// and index 3 for a spent one.
const std::vector<QRgb> kStates{qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(128, 128, 128)};

// Stands in for the human player's placement entries.
struct FakeFleet {
    // Parallel lists: the same index in both describes one object button.
    QStringList names, pictures;
    // Types listed here have nothing left to place; the source's second callback answers false for
    // them.
    QStringList placedTypes;
};

class PlacementStrip : public ::testing::Test {
protected:
    // Builds the controls first and then wires the strip to them, since the strip receives plain
    // pointers. The background is painted at the start, so a kBack pixel later means that nothing
    // covers it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        graphics.LoadBackground(SaveBmp(dir, "back.bmp", Filled(400, 100, kBack)));
        graphics.RepaintAll();
        const QImage strip = Strip(4, 10, 10, kStates, kKey);
        SaveBmp(dir, "ship.bmp", strip);
        panelFile = SaveBmp(dir, "panel.bmp", Filled(400, 30, kPanel));
        const QString buttonFile = dir.filePath("ship.bmp");

        hidden = std::make_unique<TPictureButton>(graphics, &area, "", 4, buttonFile, 0, 300);
        // Tag 1 marks a control that goes away during placement. The button `kept` has no tag set
        // and must stay visible and enabled.
        hidden->SetTag(1);
        kept = std::make_unique<TPictureButton>(graphics, &area, "", 4, buttonFile, 0, 320);
        scrollLeft = std::make_unique<TPictureButton>(graphics, &area, "", 4, buttonFile, 70, 0);
        scrollRight = std::make_unique<TPictureButton>(graphics, &area, "", 4, buttonFile, 70, 380);
        // The scroll buttons start hidden: EnterPlacement shows them and LeavePlacement hides them
        // again.
        scrollLeft->SetVisible(false);
        scrollRight->SetVisible(false);
        digits = std::make_unique<TDigitsIndicator>(graphics, 4, buttonFile, 0, 200);
        digits->SetTag(1);
        bar = std::make_unique<TProgressIndicator>(graphics, panelFile, 40, 0, 0);
        bar->SetTag(1);

        // The three callbacks list the entries and return their count, tell whether a type can
        // still be placed, and report the current selection. The last is left empty here; the test
        // of ChooseNext supplies one.
        strip_.SetEntrySource({[this](QStringList& n, QStringList& p) {
                                   n = fleet.names;
                                   p = fleet.pictures;
                                   return static_cast<int>(n.size());
                               },
                               [this](const QString& type) { return !fleet.placedTypes.contains(type); },
                               {}});
        strip_.SetPackageFolder(dir.path());
        std::array<QPoint, 8> positions;
        // Slots start at x = 20, 60, up to 300, with their top at 75, which is inside the panel's
        // rows 70 to 99.
        for (int i = 0; i < 8; ++i) positions[static_cast<size_t>(i)] = QPoint(20 + i * 40, 75);
        strip_.SetSlots(positions);
        strip_.SetPanel(0, 70, panelFile);
        strip_.SetMainButtons({hidden.get(), kept.get(), scrollLeft.get(), scrollRight.get()});
        strip_.SetScrollButtons(scrollLeft.get(), scrollRight.get());
        strip_.SetDisplays({digits.get()}, {bar.get()});
        strip_.SetOnLabelsVisible([this](bool visible) { labelsShown.push_back(visible); });
        strip_.SetOnRepaintField([this] { ++fieldRepaints; });
        strip_.SetOnObjectClick([this](int index) { clicked.push_back(index); });
    }

    void Entries(int count) {
        // This clears placedTypes too, so in a new set of entries every type can be placed.
        fleet = {};
        for (int i = 0; i < count; ++i) {
            // Entries 2 and 3 both become type1. An odd count leaves the last type with one entry:
            // with 5, type2 appears once.
            fleet.names << QString("type%1").arg(i / 2);          // pairs, as turning types give
            fleet.pictures << (i % 2 ? "SHIP.BMP" : "ship.bmp");  // names match without regard to case
        }
    }
    // Indexes of the object buttons shown, in slot order.
    std::vector<int> Shown() const {
        // Finds buttons by where they really are, not by the scroll offset. Two visible buttons in
        // one slot would both be listed and make the comparison fail.
        std::vector<int> shown;
        for (int slot = 0; slot < 8; ++slot)
            for (int i = 0; i < strip_.ObjectButtonCount(); ++i) {
                const TPictureButton* b = strip_.ObjectButton(i);
                if (b->Visible() && b->Left() == 20 + slot * 40 && b->Top() == 75) shown.push_back(i);
            }
        return shown;
    }
    // Sends move, press and release at one point through the strip, so the press is not cancelled
    // by leaving the button.
    void Click(int x, int y) {
        strip_.MouseMove(x, y);
        strip_.MouseDown(x, y, 0);
        strip_.MouseUp(x, y, 0);
    }
    QRgb Screen(int x, int y) const { return Rgb(graphics.ScreenImage(), x, y); }

    QTemporaryDir dir;
    FakeArea area;
    TMainGraphics graphics{&area, 100, 400};
    QString panelFile;
    std::unique_ptr<TPictureButton> hidden, kept, scrollLeft, scrollRight;
    std::unique_ptr<TDigitsIndicator> digits;
    std::unique_ptr<TProgressIndicator> bar;
    FakeFleet fleet;
    // Declared after the graphics and the controls, so it is destroyed before the objects it
    // points to.
    TPlacementStrip strip_{graphics, &area};
    std::vector<bool> labelsShown;
    int fieldRepaints = 0;
    std::vector<int> clicked;
};

}  // namespace

TEST_F(PlacementStrip, EnteringSwapsTheMarkedControlsForTheStrip) {
    Entries(10);
    // Drops the rectangles recorded during SetUp, so the loop below sees only what entering
    // changes.
    area.changed.clear();
    strip_.EnterPlacement();
    EXPECT_EQ(strip_.ObjectButtonCount(), 10);
    // Entries 8 and 9 were never shown: they erase nothing at their starting place (0, 0).
    for (const QRect& rect : area.changed) EXPECT_FALSE(rect.contains(1, 1)) << rect.x() << "," << rect.y();
    // On an object button the tag is the entry's index, unlike the 0 or 1 of the main controls.
    EXPECT_EQ(strip_.ObjectButton(3)->Tag(), 3);
    EXPECT_FALSE(hidden->Visible());
    EXPECT_FALSE(hidden->Enabled());
    EXPECT_TRUE(kept->Visible());
    EXPECT_TRUE(kept->Enabled());
    EXPECT_FALSE(digits->Visible());
    EXPECT_FALSE(bar->Visible());
    EXPECT_EQ(labelsShown, std::vector<bool>{false});
    EXPECT_TRUE(graphics.HasOverlay());
    // Point (10, 90) lies in the panel, left of the first slot, so no button can cover it.
    EXPECT_EQ(Rgb(graphics.GetBackground(), 10, 90), kPanel);
    EXPECT_TRUE(scrollLeft->Visible());
    // Ten entries in eight slots allow offsets 0 to 2. At offset 0 only the right button has
    // somewhere to go.
    EXPECT_FALSE(scrollLeft->Enabled());
    EXPECT_TRUE(scrollRight->Enabled());
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Slot 0 starts at (20, 75), so this reads pixel (5, 5) of its button, away from the
    // see-through corner.
    EXPECT_EQ(Screen(25, 80), kStates[0]);

    strip_.LeavePlacement();
    EXPECT_FALSE(graphics.HasOverlay());
    EXPECT_EQ(Rgb(graphics.GetBackground(), 10, 90), kBack);
    EXPECT_EQ(Screen(25, 80), kBack);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(scrollLeft->Visible());
    EXPECT_FALSE(scrollRight->Visible());
    EXPECT_TRUE(hidden->Visible());
    EXPECT_TRUE(hidden->Enabled());
    EXPECT_TRUE(digits->Visible());
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(labelsShown, (std::vector<bool>{false, true}));
    // The counter runs over the whole stage: entering and leaving together ask for one repaint of
    // the field.
    EXPECT_EQ(fieldRepaints, 1);
}

TEST_F(PlacementStrip, ScrollingTenEntries) {
    Entries(10);
    strip_.EnterPlacement();
    strip_.ScrollObjectsRight();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(scrollRight->Enabled());
    strip_.ScrollObjectsRight();
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(scrollRight->Enabled());
    EXPECT_TRUE(scrollLeft->Enabled());
    strip_.ScrollObjectsRight();  // already at the end
    // The offset stops at 10 - 8 = 2, so a further call changes nothing.
    EXPECT_EQ(strip_.ObjectScroll(), 2);

    // Slot 0 now holds entry 2; entry 0 is hidden and cannot be clicked.
    Click(25, 80);
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_FALSE(strip_.ObjectButton(0)->HitTest(25, 80));

    strip_.ScrollObjectsLeft();
    strip_.ScrollObjectsLeft();
    EXPECT_EQ(strip_.ObjectScroll(), 0);
    EXPECT_FALSE(scrollLeft->Enabled());
    EXPECT_TRUE(scrollRight->Enabled());
    strip_.ScrollObjectsLeft();
    EXPECT_EQ(strip_.ObjectScroll(), 0);
}

TEST_F(PlacementStrip, ASecondStageStartsAtTheFirstEntry) {
    Entries(10);
    strip_.EnterPlacement();
    strip_.ScrollObjectsRight();
    strip_.LeavePlacement();

    Entries(5);
    strip_.EnterPlacement();
    // If the offset of 1 survived from the first stage, entry 0 would be missing from the strip.
    EXPECT_EQ(strip_.ObjectScroll(), 0);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(scrollRight->Enabled());
    strip_.ScrollObjectsRight();  // nothing to scroll to
    EXPECT_EQ(strip_.ObjectScroll(), 0);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(PlacementStrip, LayoutDisablesTypesWithNothingLeftToPlace) {
    Entries(4);
    strip_.EnterPlacement();
    // Spends entries 2 and 3. Their buttons follow once LayoutObjectButtons has asked the source
    // again.
    fleet.placedTypes << "type1";
    strip_.LayoutObjectButtons();
    EXPECT_TRUE(strip_.ObjectButton(1)->Enabled());
    EXPECT_FALSE(strip_.ObjectButton(2)->Enabled());
    EXPECT_FALSE(strip_.ObjectButton(3)->Enabled());
    // Slot 2 starts at 20 + 2 * 40 = 100, so the click lands at x = 105, on the disabled entry 2.
    Click(20 + 2 * 40 + 5, 80);
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(Screen(20 + 2 * 40 + 5, 80), kStates[3]);
}

TEST_F(PlacementStrip, NoMoreThanFifteenButtons) {
    Entries(20);
    strip_.EnterPlacement();
    // The count stops at 15 although the source offers 20 entries.
    EXPECT_EQ(strip_.ObjectButtonCount(), 15);
}

// The keyboard's choice: Tab's next usable button wraps round and skips the types with nothing
// left, the strip scrolls to it, and the button of the object being placed carries the mark.
TEST_F(PlacementStrip, ChoosingTheNextButtonSkipsSpentTypesScrollsAndMarks) {
    Entries(10);  // type0 .. type4, two buttons each
    QString selectedType = "type0";
    int selectedOrientation = 0;
    TPlacementStrip::TEntrySource source{[this](QStringList& n, QStringList& p) {
                                             n = fleet.names;
                                             p = fleet.pictures;
                                             return static_cast<int>(n.size());
                                         },
                                         [this](const QString& type) { return !fleet.placedTypes.contains(type); },
                                         [&](QString& type, int& orientation) {
                                             type = selectedType;
                                             orientation = selectedOrientation;
                                             return true;
                                         }};
    // The source has to be in place before EnterPlacement, which already marks the selected
    // button.
    strip_.SetEntrySource(source);
    // A click selects what the button stands for, as the main window does.
    strip_.SetOnObjectClick([&](int index) {
        clicked.push_back(index);
        selectedType = fleet.names[index];
        // Both entries of a pair share a type name, so the orientation is needed to tell entry 0
        // from entry 1.
        selectedOrientation = strip_.EntryOrientation(index);
    });
    strip_.EnterPlacement();
    EXPECT_EQ(strip_.SelectedIndex(), 0);
    EXPECT_TRUE(strip_.ObjectButton(0)->Marked());

    // The mark is drawn round the button, inside it, and over its picture.
    const TPictureButton* first = strip_.ObjectButton(0);
    EXPECT_EQ(Screen(first->Left() + 1, first->Top() + 1), qRgb(255, 214, 0));
    EXPECT_EQ(Screen(first->Left() + 5, first->Top() + 5), kStates[0]);

    // These two types own entries 2 to 5, so the step after entry 1 lands on 6.
    fleet.placedTypes = {"type1", "type2"};
    strip_.LayoutObjectButtons();
    EXPECT_EQ(strip_.ChooseNext(1), 1) << "the same type turned";
    EXPECT_EQ(strip_.ChooseNext(1), 6) << "type1 and type2 have nothing left";
    EXPECT_EQ(strip_.ObjectScroll(), 0);
    EXPECT_EQ(strip_.ChooseNext(1), 7);
    // Offset 0 shows entries 0 to 7. Entry 8 needs 8 - 7 = 1, and entry 9 needs 2.
    EXPECT_EQ(strip_.ChooseNext(1), 8);
    EXPECT_EQ(strip_.ObjectScroll(), 1) << "scrolled just enough to show it";
    EXPECT_TRUE(scrollLeft->Enabled());
    EXPECT_EQ(strip_.ChooseNext(1), 9);
    EXPECT_EQ(strip_.ObjectScroll(), 2);
    EXPECT_FALSE(scrollRight->Enabled());
    EXPECT_EQ(strip_.ChooseNext(1), 0) << "round to the first";
    EXPECT_EQ(strip_.ObjectScroll(), 0);
    EXPECT_FALSE(scrollLeft->Enabled());
    EXPECT_EQ(strip_.ChooseNext(-1), 9) << "and back";
    // Each successful choice runs the click callback once, so this list equals the results of
    // ChooseNext in order.
    EXPECT_EQ(clicked, (std::vector<int>{1, 6, 7, 8, 9, 0, 9}));
    for (int i = 0; i < strip_.ObjectButtonCount(); ++i) EXPECT_EQ(strip_.ObjectButton(i)->Marked(), i == 9) << i;

    // Nothing usable: no choice and no click.
    for (int t = 0; t < 5; ++t) fleet.placedTypes << QString("type%1").arg(t);
    strip_.LayoutObjectButtons();
    EXPECT_EQ(strip_.ChooseNext(1), -1);
    EXPECT_EQ(clicked.size(), 7u);
}
