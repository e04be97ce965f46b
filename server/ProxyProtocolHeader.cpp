#include "ProxyProtocolHeader.h"

#include <arpa/inet.h>
#include <vector>

#include "TrustedProxies.h"

namespace karvel {

namespace {

constexpr std::string_view kV1 = "PROXY ";
constexpr std::string_view kV2{"\r\n\r\n\0\r\nQUIT\n", 12};
constexpr std::size_t kV1MaxLength = 107;

TProxyProtocolHeader Header(TProxyProtocolHeader::TState state, std::size_t length = 0, std::string source = {}) {
    return TProxyProtocolHeader{state, length, std::move(source)};
}

bool StartsAs(std::string_view bytes, std::string_view signature) {
    std::size_t common = std::min(bytes.size(), signature.size());
    return bytes.substr(0, common) == signature.substr(0, common);
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        std::size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return words;
}

bool Port(std::string_view text) {
    if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == '0')) return false;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= 65535;
}

// "PROXY TCP4 1.2.3.4 5.6.7.8 1234 80\r\n", "PROXY UNKNOWN ...\r\n".
TProxyProtocolHeader ParseV1(std::string_view bytes) {
    std::size_t end = bytes.substr(0, kV1MaxLength).find("\r\n");
    if (end == std::string_view::npos)
        return Header(bytes.size() < kV1MaxLength ? TProxyProtocolHeader::phIncomplete
                                                  : TProxyProtocolHeader::phInvalid);
    std::vector<std::string_view> words = Words(bytes.substr(0, end));
    if (words.size() >= 2 && words[1] == "UNKNOWN") return Header(TProxyProtocolHeader::phComplete, end + 2);
    if (words.size() != 6 || (words[1] != "TCP4" && words[1] != "TCP6") || !Port(words[4]) || !Port(words[5]))
        return Header(TProxyProtocolHeader::phInvalid);
    unsigned char address[16];
    int family = words[1] == "TCP4" ? AF_INET : AF_INET6;
    std::string source(words[2]), destination(words[3]);
    if (inet_pton(family, source.c_str(), address) != 1 || inet_pton(family, destination.c_str(), address) != 1)
        return Header(TProxyProtocolHeader::phInvalid);
    return Header(TProxyProtocolHeader::phComplete, end + 2, TTrustedProxies::Canonical(source));
}

TProxyProtocolHeader ParseV2(std::string_view bytes) {
    if (bytes.size() < 16) return Header(TProxyProtocolHeader::phIncomplete);
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t length = 16 + (std::size_t{byte(14)} << 8 | byte(15));
    if ((byte(12) >> 4) != 2 || (byte(12) & 0x0F) > 1 || length > TProxyProtocolHeader::kMaxLength)
        return Header(TProxyProtocolHeader::phInvalid);
    if (bytes.size() < length) return Header(TProxyProtocolHeader::phIncomplete);
    bool local = (byte(12) & 0x0F) == 0;
    unsigned family = byte(13) >> 4, transport = byte(13) & 0x0F;
    char text[INET6_ADDRSTRLEN] = {};
    if (local || transport != 1) return Header(TProxyProtocolHeader::phComplete, length);
    if (family == 1 && length >= 16 + 12) {
        inet_ntop(AF_INET, bytes.data() + 16, text, sizeof(text));
        return Header(TProxyProtocolHeader::phComplete, length, TTrustedProxies::Canonical(text));
    }
    if (family == 2 && length >= 16 + 36) {
        inet_ntop(AF_INET6, bytes.data() + 16, text, sizeof(text));
        return Header(TProxyProtocolHeader::phComplete, length, TTrustedProxies::Canonical(text));
    }
    if (family == 1 || family == 2) return Header(TProxyProtocolHeader::phInvalid);
    return Header(TProxyProtocolHeader::phComplete, length);
}

}  // namespace

TProxyProtocolHeader TProxyProtocolHeader::Parse(std::string_view bytes) {
    if (bytes.empty()) return Header(phIncomplete);
    if (StartsAs(bytes, kV1)) return bytes.size() < kV1.size() ? Header(phIncomplete) : ParseV1(bytes);
    if (StartsAs(bytes, kV2)) return bytes.size() < kV2.size() ? Header(phIncomplete) : ParseV2(bytes);
    return Header(phNone);
}

}  // namespace karvel
