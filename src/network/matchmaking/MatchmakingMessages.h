#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace karvel {

// The four requests to the matchmaking server.
enum class TMatchmakingRequest { Wait, List, Invite, Remove };

// What a request says about this player; each kind takes the fields it needs.
struct TMatchmakingFields {
    QString playerName;
    QString localAddresses;  // dotted IPv4 addresses joined by "I"
    int gameType = 0;
    int localPort = -1;  // of the outgoing peer connection, -1 without one
    int haveIP = 0;
    QString inviteAddress;  // nc: the invited player's address from the list
    QString inviteName;     // nc: the invited player's name
    QString deleteType;     // del: "1" after a peer connected, "d" when waiting stopped
};

// One waiting player of a list answer.
struct TWaitingPlayer {
    QString name;
    int gameType = 0;
    QString haveIP;  // "0" or "1"
    QString address;
};

struct TInvitation {
    QString address;
    QString name;
    int gameType = 0;
};

// The request's one body line, CR LF included: "g=Karvel&t=wait&n=Ann&ip=...&haveip=0\r\n". A value
// made only of letters, digits and ".-_" goes out as it is; any other byte is percent-encoded, so a
// name with "&" or "=" cannot add fields to the request.
QByteArray MatchmakingBody(TMatchmakingRequest kind, const TMatchmakingFields& fields);
QByteArray FormValue(const QString& value);

// A list answer: lines of "name|game type|have IP|address|", anything after the fourth "|" ignored,
// empty lines skipped. A line the game cannot use is left out and the rest still read: one with
// fewer fields, a game type other than 0 or 1 or one the skin does not offer (`offered` false), a
// have-IP flag other than 0 or 1, or an address that is not dotted IPv4 (the peers speak IPv4 only).
std::vector<TWaitingPlayer> ParsePlayerList(const QByteArray& body, const std::function<bool(int)>& offered);

// True when a wait answer is an invitation ("nc|" first).
bool IsInvitation(const QByteArray& body);
// "nc|ADDRESS|NAME|GAMETYPE"; nothing when the address is not dotted IPv4 or the game type is not
// 0 or 1, as the game could not follow it.
std::optional<TInvitation> ParseInvitation(const QByteArray& body);

// Four dotted decimal numbers 0 to 255 and nothing else.
bool IsDottedIPv4(const QString& text);

// The fixed list of game type names: 0 "Standard", 1 "Classic".
QString MatchmakingGameTypeName(int index);

}  // namespace karvel
