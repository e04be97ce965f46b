// The matchmaking server's answers as the game reads them: player lists and invitations.
#include "FuzzSupport.h"
#include "network/matchmaking/MatchmakingMessages.h"
#include "platform/GameError.h"

KARVEL_FUZZ_TARGET(matchanswer) {
    using namespace karvel;
    const QByteArray body = fuzz::Bytes(data, size);
    // The first byte picks the game types the skin offers, as a skin may offer one or both.
    const int offered = size > 0 ? data[0] % 4 : 3;
    try {
        const auto players = ParsePlayerList(
            body, [offered](int index) { return index >= 0 && index <= 1 && (offered & (1 << index)) != 0; });
        for (const TWaitingPlayer& player : players) {
            if (!IsDottedIPv4(player.address)) __builtin_trap();  // the parser lets only addresses through
            (void)MatchmakingGameTypeName(player.gameType);
        }
    } catch (const EGameError&) {}
    try {
        if (IsInvitation(body)) {
            const TInvitation invitation = ParseInvitation(body);
            if (!IsDottedIPv4(invitation.address)) __builtin_trap();
        }
    } catch (const EGameError&) {}
    return 0;
}
