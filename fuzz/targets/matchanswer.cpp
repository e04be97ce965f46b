// The matchmaking server's answers as the game reads them: player lists and invitations.
#include "FuzzSupport.h"
#include "network/matchmaking/MatchmakingMessages.h"

KARVEL_FUZZ_TARGET(matchanswer) {
    using namespace karvel;
    const QByteArray body = fuzz::Bytes(data, size);
    // The first byte picks the game types the skin offers, as a skin may offer one or both.
    const int offered = size > 0 ? data[0] % 4 : 3;
    // Neither reader throws: a line or an invitation the game cannot use is left out.
    const auto players = ParsePlayerList(
        body, [offered](int index) { return index >= 0 && index <= 1 && (offered & (1 << index)) != 0; });
    for (const TWaitingPlayer& player : players) {
        if (!IsDottedIPv4(player.address)) __builtin_trap();  // the parser lets only addresses through
        if (player.gameType != 0 && player.gameType != 1) __builtin_trap();
        (void)MatchmakingGameTypeName(player.gameType);
    }
    if (IsInvitation(body)) {
        if (const auto invitation = ParseInvitation(body); invitation && !IsDottedIPv4(invitation->address))
            __builtin_trap();
    }
    return 0;
}
