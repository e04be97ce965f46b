#pragma once

#include <QString>
#include <functional>

namespace karvel {

// How the matchmaking reaches its server (the HTTP proxy) and the Have IP flag it sends with every
// request. The network window keeps one; its HTTP client reads the proxy from here at each request.
// The stored values are texts under the settings key: "Proxy", "Proxy port", "Use proxy", "Have IP",
// and the matchmaking server's address "ServerAddress".
class TInternetSettings {
public:
    using ValueReader = std::function<QString(const QString& name)>;
    using ValueWriter = std::function<void(const QString& name, const QString& text)>;

    static const QString kProxy;                 // "Proxy"
    static const QString kProxyPort;             // "Proxy port"
    static const QString kUseProxy;              // "Use proxy"
    static const QString kHaveIP;                // "Have IP"
    static const QString kServerAddress;         // "ServerAddress"
    static const QString kDefaultServerAddress;  // http://127.0.0.1:8088

    // No proxy: an empty host.
    const QString& ProxyHost() const { return proxyHost_; }
    int ProxyPort() const { return proxyPort_; }
    bool UsesProxy() const { return !proxyHost_.isEmpty(); }
    int HaveIP() const { return haveIP_; }

    void SetProxy(const QString& host, int port) {
        proxyHost_ = host;
        proxyPort_ = port;
    }
    void SetHaveIP(int haveIP) { haveIP_ = haveIP ? 1 : 0; }
    const QString& ServerAddress() const { return serverAddress_; }
    // An empty address is the default one.
    void SetServerAddress(const QString& address);

    // At every skin load: the stored proxy is taken only when "Proxy" is set, "Use proxy" is "1" and
    // "Proxy port" reads as a port, else the proxy stays as it was; a set "Have IP" gives 1 when it
    // reads as the number 1, else 0, and an empty one leaves the flag alone; an empty
    // "ServerAddress" is the default server.
    void LoadStored(const ValueReader& read);

    // A port as the settings dialog takes it: decimal digits only, 0..65535.
    static bool ParsePort(const QString& text, int& port);

private:
    QString proxyHost_;
    int proxyPort_ = 0;
    int haveIP_ = 0;
    QString serverAddress_ = kDefaultServerAddress;
};

}  // namespace karvel
