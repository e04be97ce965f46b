#include "SimOptions.h"

#include <QHostAddress>
#include <limits>

namespace karvel {

namespace {

bool ToInt(const QString& text, long long low, long long high, long long& out) {
    bool ok = false;
    const long long value = text.toLongLong(&ok, 10);
    if (!ok || value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace

QString SimUsage() {
    return QStringLiteral(
        "usage: karvel-sim --skin DIR [--gametype Standard|Classic] --games N --seed S\n"
        "                  --left-level L --right-level R [--no-draw] [--json]\n"
        "                  [--screenshot FILE.png]\n"
        "  DIR    an unpacked skin folder\n"
        "  N      number of games, 1 or more\n"
        "  S      random seed, 0 to 4294967295\n"
        "  L, R   computer levels, 1 to 7\n"
        "  FILE   where to save the drawn field as the last game ended\n"
        "   or: karvel-sim --skin DIR [--gametype T] --left-level L\n"
        "                  (--peer-listen [ADDRESS:]PORT | --peer-connect HOST:PORT) [--name N] [--seed S] [--json]\n"
        "                  [--base-protocol] [--question-ms MS] [--progress]\n"
        "  plays one game of the computer at level L against the copy at the other end;\n"
        "  --base-protocol speaks only the messages every copy knows (no first-shot rule, no placement\n"
        "  notices, chat in Windows-1252), --question-ms keeps the new-game question open MS ms of real\n"
        "  time, --progress says on stderr when the peer connects and when the game starts\n"
        "   or: karvel-sim --skin DIR [--gametype T] --left-level L --matchmaker URL --name N\n"
        "                  (--wait | --find OPPONENT) [--have-ip 0|1] [--peer-listen [ADDRESS:]PORT]\n"
        "                  [--seed S] [--json]\n"
        "  finds the opponent through the matchmaking server at URL (http://HOST:PORT), then plays one\n"
        "  game as above; --peer-listen moves the game port (1024) and the address it listens on\n");
}

bool ParseSimOptions(const QStringList& arguments, SimOptions& options, QString& error) {
    bool haveSkin = false, haveGames = false, haveSeed = false, haveLeft = false, haveRight = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--no-draw")) {
            options.draw = false;
            continue;
        }
        if (arg == QLatin1String("--json")) {
            options.json = true;
            continue;
        }
        if (arg == QLatin1String("--wait")) {
            options.wait = true;
            continue;
        }
        if (arg == QLatin1String("--base-protocol")) {
            options.baseProtocol = true;
            continue;
        }
        if (arg == QLatin1String("--progress")) {
            options.progress = true;
            continue;
        }
        const bool takesValue = arg == QLatin1String("--skin") || arg == QLatin1String("--gametype") ||
                                arg == QLatin1String("--games") || arg == QLatin1String("--seed") ||
                                arg == QLatin1String("--left-level") || arg == QLatin1String("--right-level") ||
                                arg == QLatin1String("--screenshot") || arg == QLatin1String("--peer-listen") ||
                                arg == QLatin1String("--peer-connect") || arg == QLatin1String("--name") ||
                                arg == QLatin1String("--matchmaker") || arg == QLatin1String("--find") ||
                                arg == QLatin1String("--have-ip") || arg == QLatin1String("--question-ms");
        if (!takesValue) {
            error = QStringLiteral("unknown argument: %1").arg(arg);
            return false;
        }
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("%1 needs a value").arg(arg);
            return false;
        }
        const QString value = arguments[++i];
        long long number = 0;
        if (arg == QLatin1String("--peer-listen")) {
            // [ADDRESS:]PORT; without an address every address of the host listens.
            const int colon = static_cast<int>(value.lastIndexOf(QLatin1Char(':')));
            if (!ToInt(value.mid(colon + 1), 1, 65535, number) ||
                (colon >= 0 && QHostAddress(value.left(colon)).isNull())) {
                error = QStringLiteral("--peer-listen must be [ADDRESS:]PORT with a port from 1 to 65535");
                return false;
            }
            options.peerListen = static_cast<int>(number);
            options.listenAddress = colon >= 0 ? value.left(colon) : QString();
        } else if (arg == QLatin1String("--peer-connect")) {
            const int colon = static_cast<int>(value.lastIndexOf(QLatin1Char(':')));
            if (colon <= 0 || !ToInt(value.mid(colon + 1), 1, 65535, number)) {
                error = QStringLiteral("--peer-connect must be HOST:PORT");
                return false;
            }
            options.peerHost = value.left(colon);
            options.peerPort = static_cast<int>(number);
        } else if (arg == QLatin1String("--matchmaker")) {
            if (!value.startsWith(QLatin1String("http://")) && !value.startsWith(QLatin1String("https://"))) {
                error = QStringLiteral("--matchmaker must be an http:// address");
                return false;
            }
            options.matchmaker = value;
        } else if (arg == QLatin1String("--find")) {
            if (value.isEmpty()) {
                error = QStringLiteral("--find needs the name of a waiting player");
                return false;
            }
            options.find = value;
        } else if (arg == QLatin1String("--have-ip")) {
            if (value != QLatin1String("0") && value != QLatin1String("1")) {
                error = QStringLiteral("--have-ip must be 0 or 1");
                return false;
            }
            options.haveIP = value.toInt();
        } else if (arg == QLatin1String("--question-ms")) {
            if (!ToInt(value, 0, 600000, number)) {
                error = QStringLiteral("--question-ms must be from 0 to 600000");
                return false;
            }
            options.questionMs = static_cast<int>(number);
        } else if (arg == QLatin1String("--name")) {
            if (value.trimmed().isEmpty()) {
                error = QStringLiteral("--name must not be empty");
                return false;
            }
            options.name = value.trimmed().left(15);
        } else if (arg == QLatin1String("--skin")) {
            options.skinDir = value;
            haveSkin = !value.isEmpty();
        } else if (arg == QLatin1String("--screenshot")) {
            options.screenshot = value;
        } else if (arg == QLatin1String("--gametype")) {
            if (value != QLatin1String("Standard") && value != QLatin1String("Classic")) {
                error = QStringLiteral("--gametype must be Standard or Classic");
                return false;
            }
            options.gameType = value;
        } else if (arg == QLatin1String("--games")) {
            if (!ToInt(value, 1, std::numeric_limits<int>::max(), number)) {
                error = QStringLiteral("--games must be a whole number of at least 1");
                return false;
            }
            options.games = static_cast<int>(number);
            haveGames = true;
        } else if (arg == QLatin1String("--seed")) {
            if (!ToInt(value, 0, std::numeric_limits<std::uint32_t>::max(), number)) {
                error = QStringLiteral("--seed must be a whole number from 0 to 4294967295");
                return false;
            }
            options.seed = static_cast<std::uint32_t>(number);
            haveSeed = true;
        } else {
            if (!ToInt(value, 1, 7, number)) {
                error = QStringLiteral("%1 must be a level from 1 to 7").arg(arg);
                return false;
            }
            if (arg == QLatin1String("--left-level")) {
                options.leftLevel = static_cast<int>(number);
                haveLeft = true;
            } else {
                options.rightLevel = static_cast<int>(number);
                haveRight = true;
            }
        }
    }
    if (!options.draw && !options.screenshot.isEmpty()) {
        error = QStringLiteral("--screenshot needs the drawing: leave out --no-draw");
        return false;
    }
    if (options.InternetMode()) {
        if (options.wait == !options.find.isEmpty()) {
            error = QStringLiteral("--matchmaker needs one of --wait and --find");
            return false;
        }
        if (!options.peerHost.isEmpty()) {
            error = QStringLiteral("--matchmaker finds the opponent: no --peer-connect");
            return false;
        }
        if (!arguments.contains(QStringLiteral("--name"))) {
            error = QStringLiteral("--matchmaker needs --name");
            return false;
        }
    } else if (options.wait || !options.find.isEmpty()) {
        error = QStringLiteral("--wait and --find need --matchmaker");
        return false;
    }
    if (options.peerListen > 0 && !options.peerHost.isEmpty()) {
        error = QStringLiteral("--peer-listen and --peer-connect exclude each other");
        return false;
    }
    if (options.PeerMode()) {
        if (!haveSkin || !haveLeft) {
            error = QStringLiteral("--skin and --left-level are required");
            return false;
        }
        if (haveGames || haveRight) {
            error = QStringLiteral("a peer game is one game against the peer: no --games or --right-level");
            return false;
        }
        options.games = 1;
        return true;
    }
    if (!haveSkin || !haveGames || !haveSeed || !haveLeft || !haveRight) {
        error = QStringLiteral("--skin, --games, --seed, --left-level and --right-level are required");
        return false;
    }
    return true;
}

}  // namespace karvel
