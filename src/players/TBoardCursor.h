#pragma once

namespace karvel {

class TKVHumanPlayer;
class TKVPole;

// The human's cell cursor for playing by keys. It walks the side of the field the current stage
// acts on (the own area while placing and after a mine, the opponent's otherwise) and acts there
// through the human's Move, exactly as a click on that cell does: a network peer cannot tell the
// two apart. The mouse moves it too, so pointer and keys share one cursor.
class TBoardCursor {
public:
    explicit TBoardCursor(TKVHumanPlayer& human);

    // The field the human plays on now, or none.
    TKVPole* Field() const;
    // Whether the keys act on the human's own area in the current stage.
    bool OnOwnSide() const;

    // One cell over the current side, stopping at its edges (cells of nobody in between are
    // passed over). From a cell off that side the cursor first goes back to the side, where it was
    // last, or to its first cell. Returns whether the cursor stands on a cell afterwards.
    bool Step(int rowStep, int columnStep);
    // The current side's first cell, row by row within the shown window.
    bool Home();
    // Back to the current side, where the cursor was last on it or to its first cell, when it
    // stands elsewhere (the stage changed sides). Returns whether it stands on the side.
    bool ComeToSide();
    // A left click on the cursor's cell; while placing, a right click there (turns the object).
    void Act();
    void Turn();
    // The pointer is over (row, column): the cursor goes there, on either side.
    void PointAt(int row, int column);
    // The selected object is previewed at the cursor again (after a new choice of object).
    void Refresh();

    // False until the cursor stands on a cell of the current field.
    bool IsOnCell() const;
    int Row() const { return row_; }
    int Column() const { return column_; }

private:
    bool OnSide(int row, int column, bool ownSide) const;
    bool Shown(int row, int column) const;
    // Puts the cursor on the current side when it is not there; false when the side has no cell.
    bool EnsureOnSide();
    void MoveTo(int row, int column);

    TKVHumanPlayer& human_;
    int row_ = -1;
    int column_ = -1;
    // Where the cursor last stood on each side (0 own, 1 opponent's).
    int lastRow_[2] = {-1, -1};
    int lastColumn_[2] = {-1, -1};
};

}  // namespace karvel
