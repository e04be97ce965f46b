#include "network/peer/TPeerFramer.h"

#include <QByteArrayView>
#include <array>
#include <vector>

#include "definitions/ValueConversions.h"
#include "platform/TWindows1252.h"

namespace karvel {

namespace {

struct Opening {
    const char* text;
    TPeerMessageKind kind;
    // How many "|" close it after the opening text; 0 for a fixed text.
    int bars;
};

const std::array<Opening, 10> kOpenings = {{
    {"CloseGame", TPeerMessageKind::Leave, 0},
    {"NeedAlreadyHaveConnectionMessage", TPeerMessageKind::Probe, 0},
    {"AlreadyHaveConnectionWithClient", TPeerMessageKind::Confirmation, 0},
    {"StartNewGame=", TPeerMessageKind::Request, 2},
    {"ApprovedPlayerName=", TPeerMessageKind::Approval, 1},
    {"NotApproved=", TPeerMessageKind::Refusal, 1},
    {"FirstShotRule=", TPeerMessageKind::FirstShotRule, 1},
    {"PlacementDone=", TPeerMessageKind::PlacementDone, 1},
    {"Charset=", TPeerMessageKind::Charset, 1},
    {"<ccrdxy>", TPeerMessageKind::Cells, 0},
}};
const QByteArray kChat = "chatmsg=";
const QByteArray kBlockEnd = "</ccrdxy>";

// The openings as byte arrays, made once: the skipping below looks for each of them often.
const std::array<QByteArray, kOpenings.size() + 1>& OpeningTexts() {
    static const std::array<QByteArray, kOpenings.size() + 1> texts = [] {
        std::array<QByteArray, kOpenings.size() + 1> all;
        for (std::size_t i = 0; i < kOpenings.size(); ++i) all[i] = kOpenings[i].text;
        all[kOpenings.size()] = kChat;
        return all;
    }();
    return texts;
}

// The openings of the messages that have a shape of their own (a block, a named message, a chat
// line): they end a chat line. The three fixed texts do not, so a player who types "CloseGame" only
// chats.
const std::vector<QByteArray>& ShapedOpenings() {
    static const std::vector<QByteArray> shaped = [] {
        std::vector<QByteArray> all;
        for (const Opening& opening : kOpenings)
            if (opening.bars > 0 || opening.kind == TPeerMessageKind::Cells) all.emplace_back(opening.text);
        all.push_back(kChat);
        return all;
    }();
    return shaped;
}

// Where a chat message that starts at the front ends: at the next shaped message, else at the end of
// what has arrived.
qsizetype ChatEnd(const QByteArray& buffer) {
    qsizetype end = buffer.size();
    for (const QByteArray& opening : ShapedOpenings()) {
        const qsizetype at = buffer.indexOf(opening, kChat.size());
        if (at >= 0 && at < end) end = at;
    }
    return end;
}

// The longest end of a chat line that is the start of a shaped message, cut by the network; empty
// when there is none.
QByteArray OpeningCutAtEnd(QByteArrayView line) {
    for (qsizetype tail = line.size(); tail > 0; --tail) {
        const QByteArrayView last = line.last(tail);
        for (const QByteArray& opening : ShapedOpenings())
            if (opening.size() > tail && QByteArrayView(opening).startsWith(last)) return last.toByteArray();
    }
    return {};
}

QString Text(const QByteArray& bytes) { return TWindows1252::Decode(bytes); }

// The field of a block after key up to the next "|" (to the end for the last), the way the
// block is read: each read drops the block's text through the "|" that ended it.
QString TakeField(QString& rest, const QString& key, bool last) {
    const int at = static_cast<int>(rest.indexOf(key));
    if (at < 0) return QString();
    const int from = at + static_cast<int>(key.size());
    if (last) return rest.mid(from);
    const int bar = static_cast<int>(rest.indexOf(QLatin1Char('|'), from));
    const QString value = bar < 0 ? rest.mid(from) : rest.mid(from, bar - from);
    rest = bar < 0 ? QString() : rest.mid(bar + 1);
    return value;
}

}  // namespace

void TPeerFramer::Clear() {
    buffer_.clear();
    chatTail_.clear();
    overflowed_ = false;
    readEnds_.clear();
    appended_ = 0;
}

void TPeerFramer::DropRestOfRead() {
    const qint64 at = appended_ - buffer_.size();
    while (!readEnds_.empty() && readEnds_.front() < at) readEnds_.pop_front();
    if (readEnds_.empty()) return;
    buffer_.remove(0, static_cast<qsizetype>(readEnds_.front() - at));
    readEnds_.pop_front();
    chatTail_.clear();
}

void TPeerFramer::Append(const QByteArray& bytes) {
    if (!chatTail_.isEmpty() && buffer_.isEmpty() && !bytes.isEmpty()) {
        // "chatmsg=Ann::hi<ccr" then "dxy>...": the block is whole again (the chat line kept the cut
        // characters, which is all a wire without delimiters allows).
        const QByteArray joined = chatTail_ + bytes;
        for (const QByteArray& opening : ShapedOpenings()) {
            const qsizetype common = std::min(opening.size(), joined.size());
            if (QByteArrayView(joined).first(common) == QByteArrayView(opening).first(common)) {
                buffer_ = chatTail_;
                break;
            }
        }
    }
    chatTail_.clear();
    buffer_.append(bytes);
    appended_ += bytes.size();
    if (!bytes.isEmpty()) readEnds_.push_back(appended_);
    // Reads wholly taken are forgotten (the list stays as short as the reads that wait).
    const qint64 at = appended_ - buffer_.size();
    while (!readEnds_.empty() && readEnds_.front() < at) readEnds_.pop_front();
}

bool TPeerFramer::SkipUnknown() {
    // The earliest place where a known opening starts, or a tail that may be the start of one.
    qsizetype keep = buffer_.size();
    const QByteArrayView buffer(buffer_);
    for (const QByteArray& opening : OpeningTexts()) {
        const qsizetype at = buffer_.indexOf(opening, 1);
        if (at > 0 && at < keep) keep = at;
        for (qsizetype tail = std::min<qsizetype>(opening.size() - 1, buffer_.size() - 1); tail > 0; --tail) {
            if (QByteArrayView(opening).startsWith(buffer.last(tail))) {
                keep = std::min(keep, buffer_.size() - tail);
                break;
            }
        }
    }
    if (keep <= 0) return false;
    buffer_.remove(0, keep);
    return true;
}

std::optional<TPeerMessage> TPeerFramer::Next() {
    while (!buffer_.isEmpty()) {
        if (buffer_.startsWith(kChat)) {
            const qsizetype end = ChatEnd(buffer_);
            if (end == buffer_.size()) chatTail_ = OpeningCutAtEnd(QByteArrayView(buffer_).sliced(kChat.size()));
            const QByteArray body = buffer_.mid(kChat.size(), end - kChat.size());
            TPeerMessage message{TPeerMessageKind::Chat, Text(body), {}, body};
            buffer_.remove(0, end);
            return message;
        }
        bool waiting = false;
        for (std::size_t i = 0; i < kOpenings.size(); ++i) {
            const Opening& opening = kOpenings[i];
            const QByteArray& start = OpeningTexts()[i];
            if (!buffer_.startsWith(start)) {
                if (start.startsWith(buffer_)) waiting = true;
                continue;
            }
            qsizetype end = start.size();
            if (opening.kind == TPeerMessageKind::Cells) {
                const qsizetype close = buffer_.indexOf(kBlockEnd, start.size());
                if (close < 0) {
                    waiting = true;
                    break;
                }
                // Whole, but longer than any message may grow: as if its end had not come.
                if (close + kBlockEnd.size() > MaxPending) {
                    overflowed_ = true;
                    return std::nullopt;
                }
                TPeerMessage message{opening.kind, Text(buffer_.mid(start.size(), close - start.size())), {}, {}};
                buffer_.remove(0, close + kBlockEnd.size());
                return message;
            }
            for (int bar = 0; bar < opening.bars && end >= 0; ++bar) {
                end = buffer_.indexOf('|', end);
                if (end >= 0) ++end;
            }
            if (end < 0) {
                waiting = true;
                break;
            }
            if (end > MaxPending) {
                overflowed_ = true;
                return std::nullopt;
            }
            const QString body = Text(buffer_.mid(start.size(), end - start.size()));
            buffer_.remove(0, end);
            TPeerMessage message{opening.kind, body, {}, {}};
            if (opening.kind == TPeerMessageKind::Request) {
                const int bar = static_cast<int>(body.indexOf(QLatin1Char('|')));
                message.text = body.left(std::min(bar, 1));
                QString name = body.mid(bar + 1);
                name.chop(1);
                const QString key = QStringLiteral("PlayerName=");
                message.name = name.startsWith(key) ? name.mid(key.size()) : name;
            } else if (opening.bars > 0) {
                message.text.chop(1);
            }
            return message;
        }
        if (waiting) break;
        if (!SkipUnknown()) {
            // Nothing in it can start a message.
            buffer_.clear();
        }
    }
    if (buffer_.size() > MaxPending) overflowed_ = true;
    return std::nullopt;
}

TCellMove TPeerFramer::ParseCells(const QString& block) {
    QString rest = block;
    TCellMove move;
    const QString y = TakeField(rest, QStringLiteral("Y="), false);
    const QString x = TakeField(rest, QStringLiteral("X="), false);
    const QString s = TakeField(rest, QStringLiteral("S="), false);
    move.objectName = TakeField(rest, QStringLiteral("N="), false);
    const QString o = TakeField(rest, QStringLiteral("O="), true);
    move.row = StrToIntStrict(y);
    move.column = StrToIntStrict(x);
    move.actionKind = StrToIntStrict(s);
    move.orientation = StrToIntStrict(o);
    return move;
}

QByteArray TPeerFramer::RequestText(int gameType, const QString& name) {
    return "StartNewGame=" + QByteArray::number(gameType) + "|PlayerName=" + TWindows1252::Encode(name) + "|";
}

QByteArray TPeerFramer::NamedText(const char* opening, const QString& name) {
    return opening + TWindows1252::Encode(name) + "|";
}

QByteArray TPeerFramer::CellsText(int row, int column, int actionKind, const QString& name, int orientation) {
    return "<ccrdxy>Y=" + QByteArray::number(row) + "|X=" + QByteArray::number(column) +
           "|S=" + QByteArray::number(actionKind) + "|N=" + TWindows1252::Encode(name) +
           "|O=" + QByteArray::number(orientation) + "</ccrdxy>";
}

}  // namespace karvel
