#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <optional>

namespace karvel {

enum class TPeerMessageKind {
    Request,        // StartNewGame=<type>|PlayerName=<name>|
    Approval,       // ApprovedPlayerName=<name>|
    Refusal,        // NotApproved=<name>|
    Probe,          // NeedAlreadyHaveConnectionMessage
    Confirmation,   // AlreadyHaveConnectionWithClient
    Leave,          // CloseGame
    Cells,          // <ccrdxy>...</ccrdxy>
    Chat,           // chatmsg=<name>::<text>
    FirstShotRule,  // FirstShotRule=1|: the peer settles a tie of the first shot as we do
    PlacementDone,  // PlacementDone=<0|1>|: the peer's fleet is placed; 1 when ours was already
    Charset,        // Charset=UTF-8|: the peer reads and writes chat in UTF-8
};

struct TPeerMessage {
    TPeerMessageKind kind;
    // Request: the game type character; Approval, Refusal: the name; Cells: the block's inside;
    // Chat: name "::" text; PlacementDone, Charset: the value. Texts are read as Windows-1252.
    QString text;
    QString name;      // Request only
    QByteArray bytes;  // Chat only: name "::" text as it came, for a peer that writes UTF-8
};

// One action of a coordinate block.
struct TCellMove {
    int row = 0;
    int column = 0;
    int actionKind = 0;
    QString objectName;
    int orientation = 0;
};

// Cuts the byte stream of one connection into whole messages, in order. The wire has no
// delimiters: fixed texts end with their text, the named messages with their closing "|", a block
// with "</ccrdxy>", and a chat message at the start of the next block, named message or chat line,
// or at the end of what has arrived (a chat text may hold the fixed texts and stays chat). Text
// that starts no known message is skipped.
class TPeerFramer {
public:
    static constexpr int MaxPending = 64 * 1024;

    void Append(const QByteArray& bytes);
    // The next whole message, or nothing until more has arrived.
    std::optional<TPeerMessage> Next();
    // More than MaxPending bytes wait without making a whole message, or a message is longer than
    // that: the peer is not speaking our protocol.
    bool Overflowed() const { return overflowed_; }
    void Clear();
    int Pending() const { return static_cast<int>(buffer_.size()); }
    // Drops what is left of the read (the Append) that held the end of the last message taken: a
    // block that does not parse ends the handling of its read. Later reads stay.
    void DropRestOfRead();

    // Reads the fields of a block's inside; raises EConvertError for a number that does not parse.
    static TCellMove ParseCells(const QString& block);
    // The texts as they go on the wire, in Windows-1252.
    static QByteArray RequestText(int gameType, const QString& name);
    // A named message: the opening ("ApprovedPlayerName="), the name and the closing "|".
    static QByteArray NamedText(const char* opening, const QString& name);
    static QByteArray CellsText(int row, int column, int actionKind, const QString& name, int orientation);

private:
    // Drops text at the front that starts no message; true when something was dropped.
    bool SkipUnknown();

    QByteArray buffer_;
    // The end of a chat line that ran to the end of what had arrived, when it may be the start of a
    // message cut by the network: the next read that goes on with that message gets it back.
    QByteArray chatTail_;
    bool overflowed_ = false;
    // Where each read that is not wholly taken yet ends, counted in bytes appended since Clear.
    std::deque<qint64> readEnds_;
    qint64 appended_ = 0;
};

}  // namespace karvel
