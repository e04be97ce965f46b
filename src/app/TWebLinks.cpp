#include "app/TWebLinks.h"

namespace karvel {

// The project lives on Codeberg: the code and its issues at codeberg.org/karvel, the pages at
// karvel.codeberg.page, the mail at a Disroot mailbox of the project.
QString TWebLinks::HomePage() { return QStringLiteral("https://karvel.codeberg.page/"); }
QString TWebLinks::SkinDownloads() { return QStringLiteral("https://karvel.codeberg.page/skins/"); }
QString TWebLinks::SoundDownloads() { return QStringLiteral("https://karvel.codeberg.page/sounds/"); }
QString TWebLinks::EMail() { return QStringLiteral("karvel@disroot.org"); }
QUrl TWebLinks::EMailUrl() { return QUrl(QStringLiteral("mailto:") + EMail()); }

QVector<TWebLinks::TLink> TWebLinks::OtherPrograms() {
    // Both live in the game's own repository.
    const QString tree = QStringLiteral("https://codeberg.org/karvel/karvel/src/branch/main/");
    return {{QStringLiteral("Karvel Pack (skin tool)"), tree + QStringLiteral("tools/karvel-pack")},
            {QStringLiteral("Karvel matchmaking server"), tree + QStringLiteral("server")}};
}

QString TWebLinks::DisplayedHomePage() {
    QString text = HomePage();
    text.remove(QStringLiteral("https://"));
    if (text.endsWith(QLatin1Char('/'))) text.chop(1);
    return text;
}

}  // namespace karvel
