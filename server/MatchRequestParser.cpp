#include "MatchRequestParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace karvel {

namespace {

// Every key any kind uses; a body with any other key is refused.
constexpr std::array<std::string_view, 11> kKnownKeys = {"g",  "t",   "n",  "ip",      "gt",    "p",
                                                         "nv", "nip", "nn", "deltype", "haveip"};

struct TPair {
    std::string_view key;
    std::string value;
};

TMatchParseResult Refuse(std::string error) {
    TMatchParseResult result;
    result.error = std::move(error);
    return result;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes only: the game never writes "+" for a space, so a "+" is a plus sign.
std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int high = HexDigit(text[i + 1]);
        int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// A decimal integer within [low, high], nothing else around it.
std::optional<int> Number(std::string_view text, int low, int high) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Names end up between "|" in the answers, one per line: nothing may break those lines.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > TMatchRequestParser::kMaxNameBytes) return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '|' || IsControl(static_cast<unsigned char>(c)); });
}

bool ValidIpv4(std::string_view text) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        if (part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        if (!Number(part, 0, 255)) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

// The host's IPv4 addresses joined by the capital letter I; empty when the host found none.
bool ValidAddressList(std::string_view text) {
    if (text.empty()) return true;
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t separator = text.find('I', start);
        if (++count > TMatchRequestParser::kMaxAddressCount) return false;
        if (!ValidIpv4(text.substr(start, separator == text.npos ? text.npos : separator - start))) return false;
        if (separator == text.npos) return true;
        start = separator + 1;
    }
}

// An address as the list showed it: IPv4 dotted, or IPv6 text when the server listens on IPv6.
bool ValidListedAddress(std::string_view text) {
    if (text.empty() || text.size() > 45) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return HexDigit(c) >= 0 || c == '.' || c == ':'; });
}

std::vector<std::string_view> KeysOf(TMatchRequestKind kind) {
    switch (kind) {
        case TMatchRequestKind::mkWait:
        case TMatchRequestKind::mkList:
            return {"g", "t", "n", "ip", "gt", "p", "nv", "haveip"};
        case TMatchRequestKind::mkInvite:
            return {"g", "t", "n", "ip", "gt", "p", "nip", "nn", "haveip"};
        case TMatchRequestKind::mkRemove:
            return {"g", "t", "n", "ip", "gt", "p", "deltype", "haveip"};
    }
    return {};
}

const std::string* Find(const std::vector<TPair>& pairs, std::string_view key) {
    for (const TPair& pair : pairs)
        if (pair.key == key) return &pair.value;
    return nullptr;
}

}  // namespace

TMatchParseResult TMatchRequestParser::Parse(std::string_view body) {
    if (body.ends_with("\r\n")) body.remove_suffix(2);
    else if (body.ends_with("\n")) body.remove_suffix(1);
    if (body.empty()) return Refuse("empty request");
    if (std::any_of(body.begin(), body.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); }))
        return Refuse("control character in the request");

    std::vector<TPair> pairs;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t amp = body.find('&', start);
        std::string_view item = body.substr(start, amp == body.npos ? body.npos : amp - start);
        std::size_t equals = item.find('=');
        if (equals == item.npos || equals == 0) return Refuse("a field without a name or a value");
        std::string_view key = item.substr(0, equals);
        std::string_view raw = item.substr(equals + 1);
        if (raw.find('=') != raw.npos) return Refuse("a value holds an unescaped '='");
        if (std::find(kKnownKeys.begin(), kKnownKeys.end(), key) == kKnownKeys.end()) return Refuse("unknown field");
        if (Find(pairs, key)) return Refuse("a field appears twice");
        std::optional<std::string> value = Decode(raw);
        if (!value) return Refuse("bad %-escape");
        if (std::any_of(value->begin(), value->end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); }))
            return Refuse("control character in a value");
        pairs.push_back({key, std::move(*value)});
        if (amp == body.npos) break;
        start = amp + 1;
    }

    const std::string* game = Find(pairs, "g");
    if (!game || *game != "Karvel") return Refuse("not a Karvel request");
    const std::string* type = Find(pairs, "t");
    if (!type) return Refuse("missing field t");
    TMatchRequest request;
    if (*type == "wait") request.kind = TMatchRequestKind::mkWait;
    else if (*type == "gl") request.kind = TMatchRequestKind::mkList;
    else if (*type == "nc") request.kind = TMatchRequestKind::mkInvite;
    else if (*type == "del") request.kind = TMatchRequestKind::mkRemove;
    else return Refuse("unknown request kind");

    std::vector<std::string_view> keys = KeysOf(request.kind);
    for (std::string_view key : keys)
        if (!Find(pairs, key)) return Refuse("missing field " + std::string(key));
    if (pairs.size() != keys.size()) return Refuse("a field that does not belong to this request kind");

    request.name = *Find(pairs, "n");
    if (!ValidName(request.name)) return Refuse("bad player name");
    request.addresses = *Find(pairs, "ip");
    if (!ValidAddressList(request.addresses)) return Refuse("bad address list");
    std::optional<int> gameType = Number(*Find(pairs, "gt"), 0, 1);
    if (!gameType) return Refuse("bad game type");
    request.gameType = *gameType;
    std::optional<int> port = Number(*Find(pairs, "p"), -1, 65535);
    if (!port) return Refuse("bad port");
    request.port = *port;
    const std::string& haveIp = *Find(pairs, "haveip");
    if (haveIp != "0" && haveIp != "1") return Refuse("bad haveip");
    request.haveIp = haveIp == "1";

    switch (request.kind) {
        case TMatchRequestKind::mkWait:
        case TMatchRequestKind::mkList: {
            std::optional<int> version = Number(*Find(pairs, "nv"), 0, 9999);
            if (!version) return Refuse("bad version");
            request.version = *version;
            break;
        }
        case TMatchRequestKind::mkInvite:
            request.invitedAddress = *Find(pairs, "nip");
            if (!ValidListedAddress(request.invitedAddress)) return Refuse("bad invited address");
            request.invitedName = *Find(pairs, "nn");
            if (!ValidName(request.invitedName)) return Refuse("bad invited player name");
            break;
        case TMatchRequestKind::mkRemove:
            request.removalKind = *Find(pairs, "deltype");
            if (request.removalKind != "1" && request.removalKind != "d") return Refuse("bad deltype");
            break;
    }

    TMatchParseResult result;
    result.ok = true;
    result.request = std::move(request);
    return result;
}

}  // namespace karvel
