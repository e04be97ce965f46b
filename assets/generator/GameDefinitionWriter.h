#pragma once

#include <QSize>
#include <QString>
#include <vector>

class SkinOutput;

// The game definitions of the skin: the field list and field files with their cell pictures,
// the game types, the object bitmaps, kinds, allotments and sprite files, and the placement
// button pictures of every kind.
class GameDefinitionWriter {
public:
    static constexpr int CellSize = 32;
    static constexpr int Rows = 10;
    static constexpr int Columns = 21;
    static constexpr int SeparatorColumn = 10;
    // Cells of the separator belong to nobody: no player has this id.
    static constexpr int NoPlayerId = -1;
    static QSize PlacementButtonCell() { return QSize(72, 56); }

    explicit GameDefinitionWriter(SkinOutput& output);
    void WriteAll();

private:
    struct Kind {
        QString name;
        int type;  // 0 ship, 1 mine, 2 animation
        int cells;
        QString resource;
        bool turns;
    };
    struct Allotment {
        QString kind;
        int copies;
    };

    void WriteCells();
    void WriteField(const QString& fileName, const std::vector<std::pair<int, int>>& shoals);
    void WriteObjectPictures();
    void WriteGameType(const QString& typeFile, const QString& kindsFile, const QString& allotFile,
                       const std::vector<Kind>& kinds, const std::vector<Allotment>& fleet);
    QString ShapeText(int cells, bool turned) const;

    SkinOutput& out_;
    std::vector<std::pair<int, int>> shoalCells_;  // all shoal pictures written so far
};
