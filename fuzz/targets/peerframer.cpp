// The peer framer on arbitrary bytes in arbitrary read splits. The first byte seeds the splits;
// the rest is the stream. Besides not crashing, the framer must cut a stream without chat into
// the same messages however the reads split it (the two copies would otherwise disagree), keep at
// most MaxPending bytes waiting without saying so, and every block must either parse or raise
// the conversion error the session reports.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "network/peer/TPeerFramer.h"
#include "platform/GameError.h"

namespace {

using karvel::TPeerFramer;
using karvel::TPeerMessage;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "peerframer: %s\n", what);
    std::abort();
}

// Feeds the stream in pieces and takes every message after each piece, as the session does on
// each read event.
std::vector<TPeerMessage> Frame(const QByteArray& stream, std::uint32_t seed, bool whole, bool& overflowed) {
    TPeerFramer framer;
    std::vector<TPeerMessage> messages;
    overflowed = false;
    qsizetype at = 0;
    while (at < stream.size()) {
        // A small generator of our own: the split must depend on the input only.
        seed = seed * 1103515245u + 12345u;
        const qsizetype piece = whole ? stream.size() : 1 + static_cast<qsizetype>((seed >> 16) % 97);
        const QByteArray bytes = stream.mid(at, piece);
        at += bytes.size();
        framer.Append(bytes);
        while (std::optional<TPeerMessage> message = framer.Next()) messages.push_back(*message);
        if (framer.Overflowed()) {
            overflowed = true;
            break;
        }
        Require(framer.Pending() <= TPeerFramer::MaxPending, "more than MaxPending bytes wait unreported");
    }
    return messages;
}

bool Same(const std::vector<TPeerMessage>& a, const std::vector<TPeerMessage>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].text != b[i].text || a[i].name != b[i].name) return false;
    }
    return true;
}

}  // namespace

KARVEL_FUZZ_TARGET(peerframer) {
    using namespace karvel;
    if (size == 0) return 0;
    const std::uint32_t seed = data[0];
    const QByteArray stream = fuzz::Bytes(data + 1, size - 1);

    bool splitOverflow = false, wholeOverflow = false;
    const std::vector<TPeerMessage> split = Frame(stream, seed, false, splitOverflow);
    const std::vector<TPeerMessage> whole = Frame(stream, 0, true, wholeOverflow);
    for (const TPeerMessage& message : split) {
        if (message.kind == TPeerMessageKind::Cells) {
            try {
                const TCellMove move = TPeerFramer::ParseCells(message.text);
                (void)move;
            } catch (const EConvertError&) {}
        }
        if (message.kind == TPeerMessageKind::Request)
            Require(message.text.size() <= 1, "a game type of more than a digit");
    }
    // A chat text runs to the end of what has arrived, so only a stream without chat must frame
    // alike in any split; an overflow depends on how much had arrived when it was noticed.
    if (!stream.contains("chatmsg=") && !splitOverflow && !wholeOverflow)
        Require(Same(split, whole), "the messages depend on how the reads split the stream");
    return 0;
}
