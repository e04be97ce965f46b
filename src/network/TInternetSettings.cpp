#include "network/TInternetSettings.h"

#include "definitions/ValueConversions.h"

namespace karvel {

const QString TInternetSettings::kProxy = QStringLiteral("Proxy");
const QString TInternetSettings::kProxyPort = QStringLiteral("Proxy port");
const QString TInternetSettings::kUseProxy = QStringLiteral("Use proxy");
const QString TInternetSettings::kHaveIP = QStringLiteral("Have IP");
const QString TInternetSettings::kServerAddress = QStringLiteral("ServerAddress");
const QString TInternetSettings::kDefaultServerAddress = QStringLiteral("http://127.0.0.1:8088");

void TInternetSettings::SetServerAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    serverAddress_ = trimmed.isEmpty() ? kDefaultServerAddress : trimmed;
}

bool TInternetSettings::ParsePort(const QString& text, int& port) {
    if (text.isEmpty() || text.size() > 5) return false;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > 65535) return false;
    port = value;
    return true;
}

void TInternetSettings::LoadStored(const ValueReader& read) {
    const QString host = read(kProxy);
    int port = 0;
    // A hand-edited port that does not read would stop the skin load; it only keeps the proxy out.
    if (!host.isEmpty() && read(kUseProxy) == QLatin1String("1") && ParsePort(read(kProxyPort), port))
        SetProxy(host, port);
    const QString haveIP = read(kHaveIP);
    if (!haveIP.isEmpty()) {
        int value = 0;
        haveIP_ = TryStrToInt(haveIP, value) && value == 1 ? 1 : 0;
    }
    SetServerAddress(read(kServerAddress));
}

}  // namespace karvel
