#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace karvel {

class TDigitsIndicator;
class TDrawingArea;
class TMainGraphics;
class TPictureButton;
class TKVPlayer;
class TProgressIndicator;

// The placement stage of the main window: while the human player places its objects, the controls
// marked hide-while-placing give way to the placement panel and a strip of object buttons, eight
// at a time, scrolled by the two scroll buttons.
class TPlacementStrip {
public:
    static constexpr int kSlotCount = 8;
    static constexpr int kMaxObjectButtons = 15;

    // What the strip asks of the human player (TPlayer's placement entries).
    struct TEntrySource {
        // Fills type names and button pictures (a type that can turn gives two entries).
        std::function<int(QStringList& names, QStringList& pictures)> getEntries;
        std::function<bool(const QString& typeName)> hasUnplacedObject;
        // The object being placed: false when there is none.
        std::function<bool(QString& typeName, int& orientation)> selectedObject;
    };
    static TEntrySource SourceFor(const TKVPlayer& player);

    // Neither is owned; `area` may be null.
    TPlacementStrip(TMainGraphics& graphics, TDrawingArea* area);
    ~TPlacementStrip();
    TPlacementStrip(const TPlacementStrip&) = delete;
    TPlacementStrip& operator=(const TPlacementStrip&) = delete;

    // The skin's part, given anew by every skin load. Controls are not owned and must outlive the
    // strip or be replaced before they go. Button pictures are resolved below `packageDir`;
    // `panelPath` is a full path.
    void SetEntrySource(TEntrySource source) { source_ = std::move(source); }
    void SetPackageFolder(const QString& packageDir) { packageDir_ = packageDir; }
    void SetSlots(const std::array<QPoint, kSlotCount>& positions) { slots_ = positions; }
    void SetPanel(int left, int top, const QString& panelPath);
    void SetMainButtons(std::vector<TPictureButton*> buttons) { mainButtons_ = std::move(buttons); }
    void SetScrollButtons(TPictureButton* scrollLeft, TPictureButton* scrollRight);
    void SetDisplays(std::vector<TDigitsIndicator*> digits, std::vector<TProgressIndicator*> bars);
    // Hides (false) or shows (true) the main window's labels marked hide-while-placing.
    void SetOnLabelsVisible(std::function<void(bool visible)> handler) { onLabelsVisible_ = std::move(handler); }
    // Repaints the field's visible window when the stage ends.
    void SetOnRepaintField(std::function<void()> handler) { onRepaintField_ = std::move(handler); }
    // The action of object button `index` (the main window's PlacementButtonClick).
    void SetOnObjectClick(std::function<void(int index)> handler) { onObjectClick_ = std::move(handler); }

    void EnterPlacement();
    void LeavePlacement();
    void LayoutObjectButtons();
    void ScrollObjectsLeft();
    void ScrollObjectsRight();

    // The button of the object being placed (its type, and its orientation when the type has
    // two buttons), or -1.
    int SelectedIndex() const;
    // Marks that button and no other.
    void MarkSelected();
    // The next (direction 1) or previous (-1) usable button after the selected one, wrapping
    // round, scrolled into view and clicked. Returns its index, or -1 when no button is usable.
    int ChooseNext(int direction);
    // 1 for the second button of a type that turns, else 0.
    int EntryOrientation(int index) const;

    // Drops the object buttons (a skin load; the old skin's pictures are gone).
    void DestroyObjectButtons();

    // The object buttons' share of the paint box's mouse and of a repaint.
    bool MouseMove(int x, int y);
    void MouseDown(int x, int y, int button);
    void MouseUp(int x, int y, int button);
    void Paint();

    int ObjectButtonCount() const { return static_cast<int>(objectButtons_.size()); }
    TPictureButton* ObjectButton(int index) const;
    int ObjectScroll() const { return objectScroll_; }
    const QStringList& EntryNames() const { return entryNames_; }

private:
    TMainGraphics& graphics_;
    TDrawingArea* area_;
    TEntrySource source_;
    QString packageDir_;
    std::array<QPoint, kSlotCount> slots_{};
    int panelLeft_ = 0;
    int panelTop_ = 0;
    QString panelPath_;
    std::vector<TPictureButton*> mainButtons_;
    TPictureButton* scrollLeft_ = nullptr;
    TPictureButton* scrollRight_ = nullptr;
    std::vector<TDigitsIndicator*> digits_;
    std::vector<TProgressIndicator*> bars_;
    std::function<void(bool)> onLabelsVisible_;
    std::function<void()> onRepaintField_;
    std::function<void(int)> onObjectClick_;

    std::vector<std::unique_ptr<TPictureButton>> objectButtons_;
    QStringList entryNames_;
    int objectScroll_ = 0;
};

}  // namespace karvel
