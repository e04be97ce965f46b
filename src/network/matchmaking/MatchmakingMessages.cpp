#include "network/matchmaking/MatchmakingMessages.h"

#include <QList>

#include "platform/TWindows1252.h"

namespace karvel {

namespace {

bool Plain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

// 0 or 1, the two game types there are.
std::optional<int> GameTypeOf(const QString& text) {
    if (text == QLatin1String("0")) return 0;
    if (text == QLatin1String("1")) return 1;
    return std::nullopt;
}

}  // namespace

QByteArray FormValue(const QString& value) {
    // The server and the copies it lists speak the ANSI code page, Windows-1252, as the peer
    // protocol sends names.
    const QByteArray bytes = TWindows1252::Encode(value);
    QByteArray out;
    out.reserve(bytes.size());
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        if (Plain(c)) {
            out += c;
        } else {
            const auto b = static_cast<unsigned char>(c);
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

QByteArray MatchmakingBody(TMatchmakingRequest kind, const TMatchmakingFields& fields) {
    static const char* const kinds[] = {"wait", "gl", "nc", "del"};
    QByteArray body = "g=Karvel&t=";
    body += kinds[static_cast<int>(kind)];
    body += "&n=" + FormValue(fields.playerName);
    body += "&ip=" + FormValue(fields.localAddresses);
    body += "&gt=" + QByteArray::number(fields.gameType);
    body += "&p=" + QByteArray::number(fields.localPort);
    switch (kind) {
        case TMatchmakingRequest::Wait:
        case TMatchmakingRequest::List:
            body += "&nv=10";
            break;
        case TMatchmakingRequest::Invite:
            body += "&nip=" + FormValue(fields.inviteAddress);
            body += "&nn=" + FormValue(fields.inviteName);
            break;
        case TMatchmakingRequest::Remove:
            body += "&deltype=" + FormValue(fields.deleteType);
            break;
    }
    body += "&haveip=" + QByteArray::number(fields.haveIP);
    body += "\r\n";
    return body;
}

bool IsDottedIPv4(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) return false;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3) return false;
        int value = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
            value = value * 10 + (c.unicode() - '0');
        }
        if (value > 255) return false;
    }
    return true;
}

std::vector<TWaitingPlayer> ParsePlayerList(const QByteArray& body, const std::function<bool(int)>& offered) {
    std::vector<TWaitingPlayer> players;
    // Names as the server keeps them: the Windows-1252 bytes they were sent in.
    const QString text = TWindows1252::Decode(body);
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        const QStringList fields = line.split(QLatin1Char('|'));
        // Four fields, each closed by "|"; what follows the fourth is ignored.
        if (fields.size() < 5) continue;
        const std::optional<int> gameType = GameTypeOf(fields[1]);
        if (!gameType || (fields[2] != QLatin1String("0") && fields[2] != QLatin1String("1")) ||
            !IsDottedIPv4(fields[3]))
            continue;
        if (offered && !offered(*gameType)) continue;
        players.push_back(TWaitingPlayer{fields[0], *gameType, fields[2], fields[3]});
    }
    return players;
}

bool IsInvitation(const QByteArray& body) { return body.startsWith("nc|"); }

std::optional<TInvitation> ParseInvitation(const QByteArray& body) {
    const QString text = TWindows1252::Decode(body.mid(3));
    const qsizetype first = text.indexOf(QLatin1Char('|'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char('|'), first + 1);
    if (second < 0) return std::nullopt;
    TInvitation invitation;
    invitation.address = text.left(first);
    invitation.name = text.mid(first + 1, second - first - 1);
    // The game type runs to the end of the body; a closing line end is not part of it.
    QString type = text.mid(second + 1);
    while (type.endsWith(QLatin1Char('\n')) || type.endsWith(QLatin1Char('\r'))) type.chop(1);
    const std::optional<int> gameType = GameTypeOf(type);
    if (!IsDottedIPv4(invitation.address) || !gameType) return std::nullopt;
    invitation.gameType = *gameType;
    return invitation;
}

QString MatchmakingGameTypeName(int index) {
    return index == 1 ? QStringLiteral("Classic") : QStringLiteral("Standard");
}

}  // namespace karvel
