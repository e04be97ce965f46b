// The saved-game reader: the plain text, and the scrambled file it is stored as.
#include "FuzzSupport.h"
#include "app/TSavedGame.h"
#include "app/TScrambledFile.h"
#include "platform/GameError.h"

KARVEL_FUZZ_TARGET(savedgame) {
    using namespace karvel;
    try {
        (void)TSavedGame::ParseText(QString::fromUtf8(fuzz::Bytes(data, size)));
    } catch (const EGameError&) {}
    const QString path = fuzz::WriteScratch(QStringLiteral("match.sav"), data, size);
    try {
        (void)TScrambledFile::ReadScrambled(path);
        (void)TSavedGame::Load(path);
    } catch (const EGameError&) {}
    return 0;
}
