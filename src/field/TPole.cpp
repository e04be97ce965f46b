#include "field/TPole.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "definitions/ObjectBitmapList.h"
#include "definitions/SpriteConfiguration.h"
#include "definitions/TBitmapResource.h"
#include "definitions/TPoleConfigurationParameters.h"
#include "definitions/ValueConversions.h"
#include "field/TAnimationGameObject.h"
#include "field/TFieldHost.h"
#include "field/TFieldOwner.h"
#include "field/TKVShipGameObject.h"
#include "field/TPoleGraphics.h"

namespace karvel {

TPole::TPole(TFieldHost& host, TScheduler& scheduler, const QString& skinFolder)
    : host_(host), scheduler_(scheduler), skinFolder_(skinFolder) {}

TPole::~TPole() {
    ClearField();
    cellBitmaps_.clear();
    players_ = {};
}

void TPole::SetPlayers(TFieldOwner* player0, TFieldOwner* player1) {
    players_[0] = player0;
    players_[1] = player1;
}

QString TPole::CellText(int row, int column) {
    return QString::number(row) + QLatin1Char(',') + QString::number(column);
}

void TPole::BuildField(const QString& fieldFile, const QImage& background, const QString& bitmapsFile,
                       const QString& kindsFile, const QString& allotmentsFile, int originX, int originY) {
    ClearField();
    configuration_ = std::make_unique<TPoleConfigurationParameters>();
    ReadFieldFile(SkinFileName(skinFolder_, fieldFile));
    const TPoleConfigurationParameters& config = *configuration_;
    // A file beyond the fixed tables is cut to them; a cell size that is not positive leaves a
    // grid nobody can point at or draw.
    auto clampSide = [](int v) { return v < 0 ? 0 : (v > kMaxFieldSide ? kMaxFieldSide : v); };
    width_ = clampSide(config.width);
    height_ = clampSide(config.height);
    cellWidth_ = config.cellWidth;
    cellHeight_ = config.cellHeight;
    // The shown window is kept within a bound far past any grid, so window arithmetic cannot overflow.
    auto clampWindow = [](int v) { return std::clamp(v, -kMaxWindowReach, kMaxWindowReach); };
    left_ = clampWindow(config.left);
    top_ = clampWindow(config.top);
    right_ = clampWindow(config.right);
    bottom_ = clampWindow(config.bottom);
    originX_ = originX;
    originY_ = originY;
    lastColumn_ = -1;
    lastRow_ = -1;
    if (drawingEnabled_ && cellWidth_ > 0 && cellHeight_ > 0)
        graphics_ = std::make_unique<TPoleGraphics>(host_, background, cellHeight_, cellWidth_, originY, originX,
                                                    height_, width_);
    activeHuman_ = nullptr;

    ReadObjectBitmaps(bitmapsFile);
    ReadObjectKinds(kindsFile);
    ReadAllotments(allotmentsFile);
    CreateAllottedObjects();

    BuildCells();
    selected_ = nullptr;
    DrawAllReliefs();
}

void TPole::BuildCells() {
    const TPoleConfigurationParameters& config = *configuration_;
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            // n follows the file's own width, which may exceed the table's.
            const long long n = static_cast<long long>(row) * config.width + column;
            const TPoleCellConfigurationParameters* record =
                n < TPoleConfigurationParameters::kMaxCells ? config.Cell(static_cast<int>(n)) : nullptr;
            TFieldOwner* owner = nullptr;
            std::uint8_t type = 0;
            const TBitmapResource* frames = nullptr;
            if (record) {
                owner = record->playerId == 0 || record->playerId == 1 ? players_[record->playerId] : nullptr;
                type = record->cellType;
                frames = GetCellBitmap(record->resource, static_cast<int>(n));
            }
            // A cell without record is built blank: no owner, nothing placed on it, never marked.
            TPoleCell& cell = cellStore_.emplace_back(row, column, this, owner, type, frames, 0);
            cells_[row * kMaxFieldSide + column] = &cell;
        }
    }
}

void TPole::ClearField() {
    for (int row = 0; row < height_; ++row)
        for (int column = 0; column < width_; ++column) cells_[row * kMaxFieldSide + column] = nullptr;
    cellStore_.clear();
    width_ = 0;
    height_ = 0;
    configuration_.reset();
    objectBitmaps_.clear();
    for (auto& kind : kinds_) kind.reset();
    for (auto& allotment : allotments_) allotment.reset();
    graphics_.reset();
    previewCount_ = 0;
    selected_ = nullptr;
    lastColumn_ = -1;
    lastRow_ = -1;
}

bool TPole::ReadFieldFile(const QString& path) {
    if (!configuration_) configuration_ = std::make_unique<TPoleConfigurationParameters>();
    return karvel::ReadFieldFile(path, *configuration_);
}

void TPole::ReadObjectBitmaps(const QString& path) {
    objectBitmaps_.clear();
    std::vector<TObjectBitmapEntry> entries;
    if (!ReadObjectBitmapList(path, entries)) {
        host_.ShowMessage(QStringLiteral("Can not found object resource configuration file: ") + path);
        return;
    }
    objectBitmaps_.resize(entries.size());
    // Without a usable cell size (no field file) nothing could be cut or drawn.
    if (cellWidth_ <= 0 || cellHeight_ <= 0) return;
    std::vector<TLoadedSheet> loaded;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].used) continue;
        TLoadedSheet sheet;
        sheet.path = SkinBitmapFileName(skinFolder_, entries[i].name);
        sheet.frameWidth = cellWidth_;
        sheet.frameHeight = cellHeight_;
        sheet.maskColour = entries[i].maskColour;
        const QFileInfo info(sheet.path);
        if (info.isFile()) {
            sheet.size = info.size();
            sheet.modified = info.lastModified().toMSecsSinceEpoch();
        }
        for (const TLoadedSheet& old : loadedSheets_) {
            if (old.path == sheet.path && old.frameWidth == sheet.frameWidth && old.frameHeight == sheet.frameHeight &&
                old.maskColour == sheet.maskColour && old.size == sheet.size && old.modified == sheet.modified &&
                sheet.size >= 0) {
                sheet.bitmap = old.bitmap;
                break;
            }
        }
        if (!sheet.bitmap)
            sheet.bitmap = std::make_shared<TBitmapResource>(
                TBitmapResource::FromFile(entries[i].name, sheet.path, cellWidth_, cellHeight_, entries[i].maskColour));
        objectBitmaps_[i] = sheet.bitmap;
        loaded.push_back(std::move(sheet));
    }
    loadedSheets_ = std::move(loaded);
}

bool TPole::ReadObjectKinds(const QString& path) {
    for (auto& kind : kinds_) kind.reset();
    return karvel::ReadObjectKinds(path, kinds_);
}

bool TPole::ReadAllotments(const QString& path) { return karvel::ReadAllotments(path, allotments_); }

const TBitmapResource* TPole::FindObjectBitmap(const QString& name) {
    for (const auto& bitmap : objectBitmaps_)
        if (bitmap && bitmap->Name() == name) return bitmap.get();
    host_.ShowMessage(QStringLiteral("Error: can't found resource '") + name +
                      QStringLiteral("' im memory. Possible configuration file \"objres.cfg\" or "
                                     "\"objkv.cfg\" not valid"));
    return nullptr;
}

void TPole::CreateAllottedObjects() {
    // Each kind's sprite file is read once per build; every object gets its own copy.
    std::array<std::optional<TShipSpriteConfigurationParameters>, kMaxObjectKinds> shipSprites;
    std::array<std::optional<TAnimationSpriteConfigurationParameters>, kMaxObjectKinds> bangSprites;
    std::array<int, 2> objectCount{};
    std::array<int, 2> animationCount{};
    const bool drawable = cellWidth_ > 0 && cellHeight_ > 0;
    auto spritePath = [this](const TObjectConfigurationParameters& kind) {
        return kind.resourceConfigFileName.isEmpty() ? QString()
                                                     : SkinFileName(skinFolder_, kind.resourceConfigFileName);
    };

    for (int k = 0; k < kMaxAllotments && allotments_[k]; ++k) {
        const TPlajerObjectsConfigurationParameters& allotment = *allotments_[k];
        int copies = allotment.numberOfCopies;
        if (copies <= 0 && allotment.minNumberOfCopies <= 0) continue;
        if (copies == 0) copies = allotment.minNumberOfCopies;

        int kindIndex = -1;
        for (int i = 0; i < kMaxObjectKinds && kinds_[i]; ++i) {
            if (kinds_[i]->name == allotment.objectName) {
                kindIndex = i;
                break;
            }
        }
        if (kindIndex < 0) continue;
        const TObjectConfigurationParameters& kind = *kinds_[kindIndex];
        // Objects for a player id that names no player would belong to nobody: none are made.
        const int id = allotment.playerId;
        if (id != 0 && id != 1) continue;
        TFieldOwner* owner = players_[id];
        if (!owner) continue;

        for (int copy = 0; copy < copies; ++copy) {
            if (kind.type == otShip || kind.type == otMine) {
                if (objectCount[id] >= kMaxPlayerObjects) break;
                const TBitmapResource* frames = drawable ? FindObjectBitmap(kind.resource) : nullptr;
                auto& sprite = shipSprites[kindIndex];
                if (!sprite) {
                    const QString path = spritePath(kind);
                    sprite = path.isEmpty() ? TShipSpriteConfigurationParameters{}
                                            : TShipSpriteConfigurationParameters::Read(path);
                }
                auto object = std::make_unique<TKVShipGameObject>(
                    scheduler_, kind.type, static_cast<std::uint8_t>(kind.defaultState & 0xFF), *sprite, kind.name,
                    kind.numberOfCells, kind.configurationCells, kind.pictureForSetButton,
                    kind.pictureForTurnedSetButton, owner, frames);
                owner->AddObject(std::move(object));
                ++objectCount[id];
            } else if (kind.type == otAnimation) {
                if (animationCount[id] >= kMaxPlayerObjects) break;
                const TBitmapResource* frames = drawable ? FindObjectBitmap(kind.resource) : nullptr;
                auto& sprite = bangSprites[kindIndex];
                if (!sprite) {
                    const QString path = spritePath(kind);
                    sprite = path.isEmpty() ? TAnimationSpriteConfigurationParameters{}
                                            : TAnimationSpriteConfigurationParameters::Read(path);
                }
                auto animation =
                    std::make_unique<TAnimationGameObject>(scheduler_, kind.name, kind.numberOfCells,
                                                           kind.configurationCells, *sprite, frames, kind.reliefTypes);
                owner->AddAnimation(std::move(animation));
                ++animationCount[id];
            } else {
                break;
            }
        }
    }
}

const TBitmapResource* TPole::GetCellBitmap(const QString& name, int n) {
    for (const auto& bitmap : cellBitmaps_)
        if (bitmap->Name() == name) return bitmap.get();
    if (static_cast<int>(cellBitmaps_.size()) >= kMaxCells) return nullptr;
    const TPoleCellConfigurationParameters* record = configuration_ ? configuration_->Cell(n) : nullptr;
    const TColour mask = record ? record->maskColour : 0;
    cellBitmaps_.push_back(std::make_unique<TBitmapResource>(name, cellWidth_, cellHeight_, skinFolder_, mask));
    return cellBitmaps_.back().get();
}

void TPole::DrawCell(int mode, const TBitmapResource* frames, int row, int column, int frame) {
    if (!graphics_) return;
    TPoleCell* cell = Cell(row, column);
    if (!cell) return;
    if (mode == dmRelief) {
        cell->Relief().Draw(dmBufferOnly, -1);
        return;
    }
    const bool shown = column >= left_ && column <= right_ && row >= top_ && row <= bottom_;
    if (!shown) {
        if (mode != dmBufferAndScreen && mode != dmBufferOnly) return;
        mode = dmBufferOnly;
    }
    graphics_->PaintCell(mode, frames, frame, column, row, column - left_, row - top_);
}

void TPole::DrawAllReliefs() {
    if (!graphics_) return;
    for (TPoleCell& cell : cellStore_) cell.Relief().Draw(dmBufferAndScreen, -1);
}

void TPole::RedrawField() {
    if (!graphics_) return;
    // A window reaching past the grid is clipped by the drawing.
    graphics_->PaintWindow(left_, top_, right_, bottom_);
}

bool TPole::IsOwnOrFreeCell(const TFieldOwner* player, int row, int column) const {
    const TPoleCell* cell = Cell(row, column);
    return cell && (cell->Owner() == nullptr || cell->Owner() == player);
}

bool TPole::HasObjectAt(int row, int column) const {
    const TPoleCell* cell = Cell(row, column);
    return cell && cell->Object();
}

int TPole::ReliefTypeAt(int row, int column) const {
    const TPoleCell* cell = Cell(row, column);
    return cell ? (cell->Relief().ReliefType() & 0x7F) : 0;
}

void TPole::PlaceAnimation(TAnimationGameObject* animation, int row, int column) {
    if (!animation) return;
    for (int k = 0; k < animation->ShapeEntryCount(); ++k) {
        const auto& e = animation->ShapeEntry(k);
        if (TPoleCell* cell = Cell(row + e.rowOffset, column + e.columnOffset))
            cell->AttachAnimation(animation, e.part);
        else animation->SetPartCell(e.part, nullptr);  // off the grid: that part is not drawn
    }
}

void TPole::PreviewObject(TKVShipGameObject* object, int row, int column) {
    if (!object) return;
    const bool visible = !object->IsHidden();
    if (visible) previewCount_ = 0;
    bool offField = false;
    int neighbourCount = 0;
    for (int k = 0; k < object->ShapeEntryCount(); ++k) {
        const auto& e = object->ShapeEntry(k);
        const int r = row + e.rowOffset;
        const int c = column + e.columnOffset;
        TPoleCell* cell = Cell(r, c);
        if (cell && cell->CellType() == 1) {
            object->SetPartCell(e.part, cell);
            if (visible && previewCount_ < kMaxObjectParts) previewCells_[previewCount_++] = cell;
        } else {
            object->SetPartCell(e.part, nullptr);
            offField = true;
        }
        for (int di = -1; di <= 1; ++di) {
            for (int dj = -1; dj <= 1; ++dj) {
                if ((di == 0 && dj == 0) || r + di < 0 || c + dj < 0) continue;
                TPoleCell* around = Cell(r + di, c + dj);
                if (around && neighbourCount < static_cast<int>(neighbours_.size()))
                    neighbours_[neighbourCount++] = around;
            }
        }
    }
    object->CheckPlacement(neighbours_.data(), neighbourCount, offField);
}

void TPole::PlaceObject(TKVShipGameObject* object, int row, int column) {
    if (!object) return;
    for (int k = 0; k < object->ShapeEntryCount(); ++k) {
        const auto& e = object->ShapeEntry(k);
        if (TPoleCell* cell = Cell(row + e.rowOffset, column + e.columnOffset)) cell->AttachObject(object, e.part);
    }
    object->SetState(ssIntact);
}

bool TPole::CellsAroundObject(int row, int column, QStringList& list) {
    const TPoleCell* cell = Cell(row, column);
    const TKVShipGameObject* object = cell ? cell->Object() : nullptr;
    if (!object) return false;
    const TPoleCell* first = object->PartCell(0);
    if (!first) return false;
    // The shape is laid from the box's top-left corner, which is part 0's cell less part 0's
    // place in the box (the same cell for every shape that starts with its corner).
    int originRow = first->Row();
    int originColumn = first->Column();
    for (int i = 0; i < kShapeSide; ++i)
        for (int j = 0; j < kShapeSide; ++j)
            if (object->ShapeAt(i, j) == 0) {
                originRow -= i;
                originColumn -= j;
            }
    bool added = false;
    for (int i = 0; i < kShapeSide; ++i) {
        for (int j = 0; j < kShapeSide; ++j) {
            if (object->ShapeAt(i, j) < 0) continue;
            for (int di = -1; di <= 1; ++di) {
                for (int dj = -1; dj <= 1; ++dj) {
                    if (di == 0 && dj == 0) continue;
                    const int r = originRow + i + di;
                    const int c = originColumn + j + dj;
                    if (r < 0 || c < 0) continue;
                    const TPoleCell* around = Cell(r, c);
                    if (!around || around->Object() || around->CellType() == 0) continue;
                    const QString text = CellText(r, c);
                    if (list.contains(text)) continue;
                    list.append(text);
                    added = true;
                }
            }
        }
    }
    return added;
}

bool TPole::CellAtPoint(int y, int x, int& row, int& column) const {
    if (y < originY_ || x < originX_ || cellWidth_ <= 0 || cellHeight_ <= 0) return false;
    const qint64 rowOffset = (qint64(y) - originY_) / cellHeight_;
    const qint64 columnOffset = (qint64(x) - originX_) / cellWidth_;
    if (rowOffset > bottom_ - top_ || columnOffset > right_ - left_) return false;
    if (!Cell(int(top_ + rowOffset), int(left_ + columnOffset))) return false;
    row = int(top_ + rowOffset);
    column = int(left_ + columnOffset);
    return true;
}

void TPole::TrackPointer(int y, int x) {
    int row = -1;
    int column = -1;
    const bool inside = CellAtPoint(y, x, row, column);
    if (inside) {
        if (row != lastRow_ || column != lastColumn_) {
            ClearPreview();
            lastRow_ = row;
            lastColumn_ = column;
            if (CanPreviewAt(row, column)) PreviewObject(selected_, row, column);
        }
    } else if (selected_ && (lastRow_ != -1 || lastColumn_ != -1)) {
        ClearPreview();
        lastRow_ = -1;
        lastColumn_ = -1;
    }
    UpdateCursor(inside, row, column);
}

void TPole::PointAtCell(int row, int column) {
    if (!Cell(row, column)) return;
    ClearPreview();
    lastRow_ = row;
    lastColumn_ = column;
    if (CanPreviewAt(row, column)) PreviewObject(selected_, row, column);
}

void TPole::ReleasePointer() { ClearPreview(); }

void TPole::ClearPreview() {
    if (previewCount_ <= 0) return;
    for (int i = 0; i < previewCount_; ++i) {
        const TPoleCell* cell = previewCells_[i];
        DrawCell(dmRestore, nullptr, cell->Row(), cell->Column(), -1);
    }
    previewCount_ = -1;
    host_.ReleaseMouseCapture();
}

void TPole::SetCursors(int ownCellCursor, int enemyCellCursor) {
    ownCursor_ = ownCellCursor;
    enemyCursor_ = enemyCellCursor;
    host_.NudgePointer();
}

void TPole::UpdateCursor(bool inside, int row, int column) {
    int cursor = crFieldDefault;
    if (inside) {
        const TPoleCell* cell = Cell(row, column);
        if (cell && cell->Owner()) cursor = cell->Owner() == activeHuman_ ? ownCursor_ : enemyCursor_;
    }
    if (host_.PaintBoxCursor() == cursor) return;
    host_.SetPaintBoxCursor(cursor);
    host_.NudgePointer();
}

const TObjectConfigurationParameters* TPole::Kind(int k) const {
    return k >= 0 && k < kMaxObjectKinds ? kinds_[k].get() : nullptr;
}

const TPlajerObjectsConfigurationParameters* TPole::Allotment(int k) const {
    return k >= 0 && k < kMaxAllotments ? allotments_[k].get() : nullptr;
}

const TBitmapResource* TPole::ObjectBitmap(int slot) const {
    return slot >= 0 && slot < static_cast<int>(objectBitmaps_.size()) ? objectBitmaps_[slot].get() : nullptr;
}

}  // namespace karvel
