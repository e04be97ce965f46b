#include "app/TCommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "KarvelVersion.h"

namespace karvel {

namespace {

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

QString ProgramName(const QStringList& arguments) {
    return arguments.isEmpty() ? QStringLiteral("karvel") : QFileInfo(arguments.first()).fileName();
}

// Parses the arguments; false with the parser's error when one is not the game's.
bool Parse(QCommandLineParser& parser, const QStringList& arguments) {
    parser.setApplicationDescription(
        QStringLiteral("Karvel, a naval battle game for two players: against the computer, on the local network "
                       "or over the Internet.\nQt's own options (-platform, -style, ...) are accepted too."));
    // "-reverse" is Qt's option, not -r -e -v ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption({QStringLiteral("h"), kHelp}, QStringLiteral("Shows this help and exits.")));
    parser.addOption(
        QCommandLineOption({QStringLiteral("v"), kVersion}, QStringLiteral("Shows the version and exits.")));
    // The list is parsed without an application object: the first entry stands for the program.
    return parser.parse(arguments.isEmpty() ? QStringList{QStringLiteral("karvel")} : arguments);
}

}  // namespace

TCommandLine::TAnswer TCommandLine::BeforeApplication(const QStringList& arguments) {
    QCommandLineParser parser;
    Parse(parser, arguments);
    const QString program = ProgramName(arguments);
    if (parser.isSet(kHelp)) {
        // Without an application object the parser cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), program);
        return {TRequest::Help, text};
    }
    if (parser.isSet(kVersion)) return {TRequest::Version, QStringLiteral("karvel " KARVEL_VERSION "\n")};
    return {};
}

TCommandLine::TAnswer TCommandLine::AfterApplication(const QStringList& arguments) {
    QCommandLineParser parser;
    const QString program = ProgramName(arguments);
    QString error;
    if (!Parse(parser, arguments)) error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
    if (error.isEmpty()) return {};
    return {TRequest::Error, QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n").arg(program, error)};
}

}  // namespace karvel
