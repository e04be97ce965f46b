// The matchmaking server's request parser on any body.
#include <string_view>

#include "FuzzSupport.h"
#include "MatchRequestParser.h"

KARVEL_FUZZ_TARGET(matchrequest) {
    using namespace karvel;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const TMatchParseResult result = TMatchRequestParser::Parse(body);
    // An accepted name fits the bounds the server's answer lines rely on: short, and nothing that would
    // end a field or a line.
    if (result.ok) {
        for (const std::string* name : {&result.request.name, &result.request.invitedName}) {
            if (name->size() > TMatchRequestParser::kMaxNameBytes) __builtin_trap();
            if (name->find_first_of("|\r\n") != std::string::npos) __builtin_trap();
        }
    }
    return 0;
}
