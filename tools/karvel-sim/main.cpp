#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "SimOptions.h"
#include "TSimMatch.h"
#include "TSimPeer.h"
#include "platform/GameError.h"
#include "platform/QuietRuntimeDir.h"

using namespace karvel;

namespace {

void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

QString Json(const SimResult& r) {
    return QStringLiteral(
               "{\"games\":%1,\"finished\":%2,\"violations\":%3,\"left_wins\":%4,\"right_wins\":%5,"
               "\"avg_moves\":%6,\"avg_shots_winner\":%7,\"games_per_second\":%8,"
               "\"virtual_seconds_per_game\":%9}\n")
        .arg(r.games)
        .arg(r.finished)
        .arg(r.violations)
        .arg(r.leftWins)
        .arg(r.rightWins)
        .arg(QString::number(r.avgMoves, 'f', 2))
        .arg(QString::number(r.avgShotsWinner, 'f', 2))
        .arg(QString::number(r.gamesPerSecond, 'f', 1))
        .arg(QString::number(r.virtualSecondsPerGame, 'f', 2));
}

QString Summary(const SimOptions& o, const SimResult& r) {
    QString text;
    text += QStringLiteral("Games: %1 played, %2 finished, %3 rule violations\n")
                .arg(r.games)
                .arg(r.finished)
                .arg(r.violations);
    auto percent = [&](int wins) { return r.finished > 0 ? 100.0 * wins / r.finished : 0.0; };
    text += QStringLiteral("Left (level %1): %2 wins (%3 %)\n")
                .arg(o.leftLevel)
                .arg(r.leftWins)
                .arg(percent(r.leftWins), 0, 'f', 1);
    text += QStringLiteral("Right (level %1): %2 wins (%3 %)\n")
                .arg(o.rightLevel)
                .arg(r.rightWins)
                .arg(percent(r.rightWins), 0, 'f', 1);
    text += QStringLiteral("Moves per game: %1; shots of the winner: %2\n")
                .arg(r.avgMoves, 0, 'f', 2)
                .arg(r.avgShotsWinner, 0, 'f', 2);
    text += QStringLiteral("Game time per game: %1 s; speed: %2 games per second\n")
                .arg(r.virtualSecondsPerGame, 0, 'f', 2)
                .arg(r.gamesPerSecond, 0, 'f', 1);
    for (const QString& v : r.violationTexts) text += QStringLiteral("violation: ") + v + QLatin1Char('\n');
    return text;
}

QString JsonText(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) out += QLatin1Char('\\') + QString(c);
        else if (c.unicode() < 0x20) out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Exit codes: 0 the game ended, 3 a protocol problem, 4 no end within the time limit, 5 the peer
// left first.
int PlayPeerGame(const SimOptions& options) {
    PeerGameResult result;
    try {
        TSimPeer peer(options);
        result = peer.Play();
    } catch (const EGameError& e) {
        Print(stderr, QStringLiteral("karvel-sim: ") + e.Message() + QLatin1Char('\n'));
        return 1;
    }
    static const char* const outcomes[] = {"finished", "protocol problem", "timeout", "peer left"};
    const QString outcome = QString::fromLatin1(outcomes[result.outcome]);
    if (options.json) {
        QStringList problems, chat;
        for (const QString& p : result.problems) problems << JsonText(p);
        for (const QString& line : result.chat) chat << JsonText(line);
        Print(stdout, QStringLiteral("{\"winner\":%1,\"outcome\":%2,\"opponent\":%3,\"moves_sent\":%4,"
                                     "\"moves_received\":%5,\"problems\":[%6],\"chat\":[%7],\"refused\":%8}\n")
                          // One call: a text put in is never read again for placeholders.
                          .arg(result.winner.isEmpty() ? QStringLiteral("null") : JsonText(result.winner),
                               JsonText(outcome), JsonText(result.opponent), QString::number(result.movesSent),
                               QString::number(result.movesReceived), problems.join(QLatin1Char(',')),
                               chat.join(QLatin1Char(',')), QString::number(result.refused)));
    } else {
        Print(stdout,
              QStringLiteral("Peer game: %1; winner: %2; opponent: %3; moves sent %4, received %5\n")
                  .arg(outcome, result.winner.isEmpty() ? QStringLiteral("none") : result.winner, result.opponent)
                  .arg(result.movesSent)
                  .arg(result.movesReceived));
        if (result.refused > 0) Print(stdout, QStringLiteral("refused connections: %1\n").arg(result.refused));
        for (const QString& line : result.chat) Print(stdout, QStringLiteral("chat: ") + line + QLatin1Char('\n'));
        for (const QString& p : result.problems) Print(stdout, QStringLiteral("problem: ") + p + QLatin1Char('\n'));
    }
    switch (result.outcome) {
        case PeerGameResult::Finished:
            return 0;
        case PeerGameResult::ProtocolProblem:
            return 3;
        case PeerGameResult::TimedOut:
            return 4;
        case PeerGameResult::PeerLeft:
            return 5;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The field cuts and paints QImages: a GUI application without a window system.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QuietMissingRuntimeDir();
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();

    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        Print(stdout, SimUsage());
        return 0;
    }
    SimOptions options;
    QString error;
    if (!ParseSimOptions(arguments, options, error)) {
        Print(stderr, QStringLiteral("karvel-sim: ") + error + QLatin1Char('\n') + SimUsage());
        return 2;
    }
    if (!QDir(options.skinDir).exists()) {
        Print(stderr,
              QStringLiteral("karvel-sim: no such skin folder: ") + options.skinDir + QLatin1Char('\n') + SimUsage());
        return 2;
    }
    if (options.PeerMode()) return PlayPeerGame(options);
    SimResult result;
    try {
        TSimMatch match(options);
        result = match.Run();
    } catch (const EGameError& e) {
        Print(stderr, QStringLiteral("karvel-sim: ") + e.Message() + QLatin1Char('\n'));
        return 1;
    }
    // A broken skin repeats its message at every game: each distinct one is shown once.
    QStringList shown;
    for (const QString& message : result.messages) {
        if (shown.contains(message)) continue;
        shown.append(message);
        Print(stderr, QStringLiteral("skin message: ") + message + QLatin1Char('\n'));
    }
    Print(stdout, options.json ? Json(result) : Summary(options, result));
    return result.violations == 0 && result.finished == result.games ? 0 : 1;
}
