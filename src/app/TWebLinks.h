#pragma once

#include <QString>
#include <QUrl>
#include <QVector>

namespace karvel {

// The project's own addresses: the About box, the help menu and the "karvel" skin button open them.
// They are fixed facts of the project, not settings.
class TWebLinks {
public:
    struct TLink {
        QString title;
        QString address;
    };

    static QString HomePage();        // the project's home
    static QString SkinDownloads();   // skin packages made for the game
    static QString SoundDownloads();  // sound packages made for the game
    static QString EMail();           // the address itself, as the About box shows it
    static QUrl EMailUrl();           // "mailto:" + EMail(), opening a new mail
    static QUrl HomePageUrl() { return QUrl(HomePage()); }
    static QUrl SkinDownloadsUrl() { return QUrl(SkinDownloads()); }
    static QUrl SoundDownloadsUrl() { return QUrl(SoundDownloads()); }

    // The help menu's submenu of the project's other programs, in menu order.
    static QVector<TLink> OtherPrograms();

    // The web address as the About box shows it: without the scheme and the closing "/".
    static QString DisplayedHomePage();
};

}  // namespace karvel
