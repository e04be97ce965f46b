#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "MatchRequest.h"

namespace karvel {

// What parsing one body gave: a request, or the reason it was refused.
struct TMatchParseResult {
    bool ok = false;
    TMatchRequest request;
    std::string error;
};

// Reads the body of a game request: one line of key=value pairs joined by "&", optionally ended by
// CR LF. Values may carry %XX escapes. The pairs may come in any order, but each kind must have
// exactly its own keys, each once. Pure: bytes in, result out, no I/O and no exceptions, so the
// fuzzer can call it on anything.
class TMatchRequestParser {
public:
    // The game allows 15 characters; names are bytes here and may be multi-byte text.
    static constexpr std::size_t kMaxNameBytes = 64;
    static constexpr std::size_t kMaxAddressCount = 32;

    static TMatchParseResult Parse(std::string_view body);
};

}  // namespace karvel
