#pragma once

#include <QString>
#include <vector>

namespace karvel::test {

// One kind of object of a generated skin and how many each side gets.
struct SkinKind {
    QString name;
    int type = 0;   // 0 ship, 1 mine, 2 splash
    QString shape;  // "0,1,2"
    int parts = 1;
    bool canTurn = false;  // both button pictures
    int leftCopies = 0;
    int rightCopies = 0;
};

// A small skin written into folder (which must exist, ending with "/"): 10 rows of 21 columns,
// the left area columns 0-9, the right 11-20, column 10 owned by nobody; 8-pixel cells; cell
// type 1 everywhere except that column, which has type 2 (never placeable, still marked).
// Every side also gets one splash that plays on relief 0.
void WriteTestSkin(const QString& folder, const std::vector<SkinKind>& kinds);

// The usual fleet: one 4-cell, two 3-cell, three 2-cell and four 1-cell ships a side, and, when
// mines is set, two mines a side.
std::vector<SkinKind> StandardFleet(bool mines);

}  // namespace karvel::test
