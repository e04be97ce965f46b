// The skin reader on a mutated skin.cfg: every part of the skin the game reads.
#include "FuzzSupport.h"
#include "platform/GameError.h"
#include "presentation/TSkinReader.h"

KARVEL_FUZZ_TARGET(skin) {
    using namespace karvel;
    fuzz::EnsureGuiApplication();
    const QString path = fuzz::WriteScratch(QStringLiteral("skin.cfg"), data, size);
    const auto attempt = [](auto&& read) {
        try {
            read();
        } catch (const EGameError&) {}
    };
    TSkinReader reader(path, fuzz::ScratchDir());
    attempt([&] { (void)reader.ReadMainFrame(); });
    for (const QString& name : TSkinReader::MainButtonNames()) attempt([&] { (void)reader.ReadMainButton(name); });
    for (const QString& name : TSkinReader::ScrollButtonNames()) attempt([&] { (void)reader.ReadMainButton(name); });
    attempt([&] {
        std::array<QPoint, TSkinReader::kSlotCount> places;
        reader.ReadSlots(places);
    });
    for (const QString& name : TSkinReader::DigitsNames()) attempt([&] { (void)reader.ReadDigits(name); });
    for (const QString& name : TSkinReader::BarNames()) attempt([&] { (void)reader.ReadBar(name); });
    for (const QString& name : TSkinReader::MainLabelNames()) attempt([&] { (void)reader.ReadMainLabel(name); });
    attempt([&] { (void)reader.ReadInformation(); });
    attempt([&] { (void)reader.ReadChangeSkin(); });
    attempt([&] { (void)reader.ReadChangeSound(); });
    attempt([&] { (void)reader.ReadInternetSettings(); });
    attempt([&] { (void)reader.ReadSetup(); });
    attempt([&] { (void)reader.ReadNetwork(); });
    return 0;
}
