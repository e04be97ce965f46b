#include "players/TBoardCursor.h"

#include "field/TKVPole.h"
#include "players/TKVHumanPlayer.h"

namespace karvel {

TBoardCursor::TBoardCursor(TKVHumanPlayer& human) : human_(human) {}

TKVPole* TBoardCursor::Field() const {
    TKVPole* field = human_.Field();
    return field && field->Width() > 0 && field->Height() > 0 ? field : nullptr;
}

bool TBoardCursor::OnOwnSide() const {
    const TPlayerStage stage = human_.GetStage();
    return stage == psSetShips || stage == psKillOwnShip;
}

bool TBoardCursor::Shown(int row, int column) const {
    const TKVPole* field = Field();
    return field && field->Cell(row, column) && row >= field->TopCoord() && row <= field->BottomCoord() &&
           column >= field->LeftCoord() && column <= field->RightCoord();
}

bool TBoardCursor::OnSide(int row, int column, bool ownSide) const {
    if (!Shown(row, column)) return false;
    const TKVPole* field = Field();
    const TFieldOwner* owner = field->Cell(row, column)->Owner();
    return owner && owner == field->Player(ownSide ? 0 : 1);
}

bool TBoardCursor::IsOnCell() const { return Shown(row_, column_); }

void TBoardCursor::MoveTo(int row, int column) {
    row_ = row;
    column_ = column;
    TKVPole* field = Field();
    if (!field) return;
    for (int side = 0; side < 2; ++side)
        if (OnSide(row, column, side == 0)) {
            lastRow_[side] = row;
            lastColumn_[side] = column;
        }
    field->PointAtCell(row, column);
}

bool TBoardCursor::Home() {
    const TKVPole* field = Field();
    if (!field) return false;
    const bool own = OnOwnSide();
    for (int row = field->TopCoord(); row <= field->BottomCoord(); ++row)
        for (int column = field->LeftCoord(); column <= field->RightCoord(); ++column)
            if (OnSide(row, column, own)) {
                MoveTo(row, column);
                return true;
            }
    return false;
}

bool TBoardCursor::ComeToSide() { return Field() && EnsureOnSide(); }

bool TBoardCursor::EnsureOnSide() {
    const bool own = OnOwnSide();
    if (OnSide(row_, column_, own)) return true;
    const int side = own ? 0 : 1;
    if (OnSide(lastRow_[side], lastColumn_[side], own)) {
        MoveTo(lastRow_[side], lastColumn_[side]);
        return true;
    }
    return Home();
}

bool TBoardCursor::Step(int rowStep, int columnStep) {
    if (!Field()) return false;
    const bool own = OnOwnSide();
    if (!OnSide(row_, column_, own)) return EnsureOnSide();
    // Over cells of nobody to the next cell of the side; the other side's cells and the end of
    // the shown window are the edge.
    for (int row = row_ + rowStep, column = column_ + columnStep; Shown(row, column);
         row += rowStep, column += columnStep) {
        if (OnSide(row, column, own)) {
            MoveTo(row, column);
            return true;
        }
        if (Field()->Cell(row, column)->Owner()) break;
    }
    return true;
}

void TBoardCursor::Act() {
    TKVPole* field = Field();
    if (!field || (!IsOnCell() && !EnsureOnSide())) return;
    const int row = row_, column = column_;
    // As a release of the left button over the cell: the preview goes, then the move.
    field->ReleasePointer();
    human_.Move(row, column, 0);
    Refresh();
}

void TBoardCursor::Turn() {
    // Only turning is asked for: outside placement a right click would shoot.
    TKVPole* field = Field();
    if (!field || human_.GetStage() != psSetShips || (!IsOnCell() && !EnsureOnSide())) return;
    field->ReleasePointer();
    human_.Move(row_, column_, 1);
    Refresh();
}

void TBoardCursor::PointAt(int row, int column) {
    if (!Shown(row, column)) return;
    row_ = row;
    column_ = column;
    for (int side = 0; side < 2; ++side)
        if (OnSide(row, column, side == 0)) {
            lastRow_[side] = row;
            lastColumn_[side] = column;
        }
}

void TBoardCursor::Refresh() {
    // The move may have ended the game, and a new one may have rebuilt the field meanwhile.
    if (TKVPole* field = Field(); field && IsOnCell()) field->PointAtCell(row_, column_);
}

}  // namespace karvel
