#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "definitions/TObjectConfigurationParameters.h"
#include "definitions/TPlajerObjectsConfigurationParameters.h"
#include "definitions/ValueConversions.h"
#include "field/FieldTypes.h"
#include "field/TPoleCell.h"

namespace karvel {

class TAnimationGameObject;
class TBitmapResource;
class TFieldHost;
class TFieldOwner;
class TKVShipGameObject;
class TPoleGraphics;
struct TPoleConfigurationParameters;
class TScheduler;

// The battlefield: one grid of up to 100 x 100 cells holding both players' areas. It builds itself
// from a field file and the object definitions, owns the cells and bitmaps, turns drawing
// requests into work for the field drawing, tracks the pointer for the placement preview and sets
// the cursor by the owner of the cell under it.
class TPole {
public:
    // skinFolder ends with "/". Object timers run on scheduler.
    TPole(TFieldHost& host, TScheduler& scheduler, const QString& skinFolder);
    virtual ~TPole();
    TPole(const TPole&) = delete;
    TPole& operator=(const TPole&) = delete;

    virtual bool CanPreviewAt(int row, int column) = 0;

    // fieldFile is relative to the skin folder; the three definition files are full paths;
    // (originX, originY) is where the shown window starts on the paint box and where the field
    // picture is taken from the background. Raises the file and conversion errors of the readers.
    void BuildField(const QString& fieldFile, const QImage& background, const QString& bitmapsFile,
                    const QString& kindsFile, const QString& allotmentsFile, int originX, int originY);
    void ClearField();

    // The skin folder may change between games (a new skin).
    void SetSkinFolder(const QString& folder) { skinFolder_ = folder; }
    const QString& SkinFolder() const { return skinFolder_; }
    // Off: no field picture is kept and nothing is drawn (headless simulation).
    void SetDrawingEnabled(bool enabled) { drawingEnabled_ = enabled; }
    bool DrawingEnabled() const { return drawingEnabled_; }

    bool ReadFieldFile(const QString& path);
    void ReadObjectBitmaps(const QString& path);
    bool ReadObjectKinds(const QString& path);
    bool ReadAllotments(const QString& path);
    void CreateAllottedObjects();
    // Shows the "can't found resource" message and returns none when no slot holds the name.
    const TBitmapResource* FindObjectBitmap(const QString& name);

    const TBitmapResource* GetCellBitmap(const QString& name, int n);
    void DrawCell(int mode, const TBitmapResource* frames, int row, int column, int frame);
    void DrawAllReliefs();
    void RedrawField();

    bool IsOwnOrFreeCell(const TFieldOwner* player, int row, int column) const;
    bool HasObjectAt(int row, int column) const;
    int ReliefTypeAt(int row, int column) const;
    void PlaceAnimation(TAnimationGameObject* animation, int row, int column);
    void PreviewObject(TKVShipGameObject* object, int row, int column);
    void PlaceObject(TKVShipGameObject* object, int row, int column);
    bool CellsAroundObject(int row, int column, QStringList& list);

    bool CellAtPoint(int y, int x, int& row, int& column) const;
    void TrackPointer(int y, int x);
    // The keys' share of TrackPointer: the cell becomes the pointer's, and the selected object is
    // previewed there afresh, also when the cell was the last one (after a move or a new choice).
    void PointAtCell(int row, int column);
    void ReleasePointer();
    void ClearPreview();
    void SetCursors(int ownCellCursor, int enemyCellCursor);
    void UpdateCursor(bool inside, int row, int column);

    // The cell at (row, column), or none outside the grid.
    TPoleCell* Cell(int row, int column) const {
        if (row < 0 || column < 0 || row >= height_ || column >= width_) return nullptr;
        return cells_[row * kMaxFieldSide + column];
    }
    // "row,column"
    static QString CellText(int row, int column);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int LeftCoord() const { return left_; }
    int TopCoord() const { return top_; }
    int RightCoord() const { return right_; }
    int BottomCoord() const { return bottom_; }
    int OriginX() const { return originX_; }
    int OriginY() const { return originY_; }
    int PreviewCount() const { return previewCount_; }
    int LastPointerRow() const { return lastRow_; }
    int LastPointerColumn() const { return lastColumn_; }
    int OwnCellCursor() const { return ownCursor_; }
    int EnemyCellCursor() const { return enemyCursor_; }

    TFieldOwner* Player(int index) const { return index == 0 || index == 1 ? players_[index] : nullptr; }
    void SetPlayers(TFieldOwner* player0, TFieldOwner* player1);
    TFieldOwner* ActiveHumanPlayer() const { return activeHuman_; }
    TKVShipGameObject* SelectedObject() const { return selected_; }

    TFieldHost& Host() const { return host_; }
    TScheduler& Scheduler() const { return scheduler_; }
    const TPoleGraphics* Graphics() const { return graphics_.get(); }
    const TPoleConfigurationParameters* Configuration() const { return configuration_.get(); }
    const TObjectConfigurationParameters* Kind(int k) const;
    const TPlajerObjectsConfigurationParameters* Allotment(int k) const;
    const TBitmapResource* ObjectBitmap(int slot) const;

protected:
    TFieldOwner* activeHuman_ = nullptr;
    TKVShipGameObject* selected_ = nullptr;

private:
    void BuildCells();

    TFieldHost& host_;
    TScheduler& scheduler_;
    int left_ = 0;
    int top_ = 0;
    int right_ = -1;
    int bottom_ = -1;
    std::array<TPoleCell*, kMaxObjectParts> previewCells_{};
    int previewCount_ = 0;
    TObjectKindTable kinds_;
    TAllotmentTable allotments_;
    int lastColumn_ = -1;
    int lastRow_ = -1;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int ownCursor_ = crBlocked;
    int enemyCursor_ = crBlocked;
    int width_ = 0;
    int height_ = 0;
    int originX_ = 0;
    int originY_ = 0;
    std::array<TFieldOwner*, 2> players_{};
    std::deque<TPoleCell> cellStore_;  // cells never move once made
    std::array<TPoleCell*, kMaxFieldSide * kMaxFieldSide> cells_{};
    std::unique_ptr<TPoleConfigurationParameters> configuration_;
    std::vector<std::shared_ptr<TBitmapResource>> objectBitmaps_;  // slot = line of the list
    // The sheets of the last game, kept so an unchanged file is not cut again at every new game.
    struct TLoadedSheet {
        QString path;
        int frameWidth = 0, frameHeight = 0;
        TColour maskColour = 0;
        qint64 size = -1;
        qint64 modified = -1;
        std::shared_ptr<TBitmapResource> bitmap;
    };
    std::vector<TLoadedSheet> loadedSheets_;
    std::vector<std::unique_ptr<TBitmapResource>> cellBitmaps_;  // the cache, up to kMaxCells
    std::unique_ptr<TPoleGraphics> graphics_;
    QString skinFolder_;
    bool drawingEnabled_ = true;
    // Preview work tables, sized once: up to 8 neighbours for each of 100 parts.
    std::array<TPoleCell*, kMaxObjectParts * 8> neighbours_{};
};

}  // namespace karvel
