#include "SkinCheckLayout.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <climits>
#include <optional>

#include "definitions/ConfigLines.h"
#include "definitions/SkinKeyTable.h"
#include "definitions/TConfigurationParameters.h"
#include "definitions/ValueConversions.h"
#include "platform/GameError.h"
#include "platform/TRegionFile.h"

namespace karvel {

namespace {

const QString kSkinFile = QStringLiteral("skin.cfg");

}  // namespace

void SkinCheckLayout::Run() {
    const QString path = context_.FixedFile(kSkinFile);
    if (path.isEmpty()) {
        context_.Problem(kSkinFile, {}, QStringLiteral("missing: the skin cannot be loaded"));
        return;
    }
    QStringList lines;
    std::optional<TConfigurationParameters> params;
    try {
        lines = LoadPreparedConfigFile(path);
        params.emplace(path);  // from the file itself: cleaning twice would trim values again
    } catch (const EGameError& e) {
        context_.Problem(kSkinFile, {}, e.Message());
        return;
    }

    // Which names the file gives at all, so that a missing key and an empty one read apart.
    QHash<QString, int> given;
    for (const QString& line : lines) {
        QString name, value;
        int index = -1;
        try {
            if (ParseConfigLine(line, name, value, index)) ++given[name];
        } catch (const EGameError&) {
            // The loader looks keys up by name only; a bad index hurts no key of this file.
        }
    }
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        if (!FindSkinLayoutKey(it.key()))
            context_.Note(kSkinFile, it.key(), QStringLiteral("not a skin key; the game ignores it"));
        else if (it.value() > 1)
            context_.Note(kSkinFile, it.key(), QStringLiteral("given %1 times; only the first counts").arg(it.value()));
    }

    QHash<QString, QString> values;
    QSet<QString> unreadable;
    for (const TSkinKey& key : SkinLayoutKeys()) {
        try {
            values.insert(key.name, params->TakeValue(key.name));
        } catch (const EGameError& e) {
            // A line holding the name with a bad index stops the lookup, as it stops the load.
            context_.Problem(kSkinFile, key.name, e.Message());
            unreadable.insert(key.name);
        }
    }

    auto missingText = [&](const TSkinKey& key, const QString& needed) {
        return given.contains(key.name) ? QStringLiteral("empty; %1 is required").arg(needed)
                                        : QStringLiteral("missing; %1 is required").arg(needed);
    };
    auto checkInteger = [&](const TSkinKey& key, const QString& value) {
        int number = 0;
        if (value.isEmpty()) {
            context_.Problem(kSkinFile, key.name, missingText(key, QStringLiteral("an integer")));
        } else if (!TryStrToInt(value, number)) {
            context_.Problem(kSkinFile, key.name, EConvertError(value).Message());
        } else if (key.hasRange && (number < key.minimum || number > key.maximum)) {
            context_.Problem(
                kSkinFile, key.name,
                key.maximum == INT_MAX
                    ? QStringLiteral("%1 is below the least value %2").arg(number).arg(key.minimum)
                    : QStringLiteral("%1 is outside %2..%3").arg(number).arg(key.minimum).arg(key.maximum));
        }
    };
    auto checkPicture = [&](const TSkinKey& key, const QString& value) {
        const QString file = context_.NamedFile(kSkinFile, key.name, value, QStringLiteral("picture"));
        if (file.isEmpty()) return;
        const QSize size = context_.PictureSize(kSkinFile, key.name, file);
        int cells = key.cells;
        if (!key.cellCountKey.isEmpty() && !TryStrToInt(values.value(key.cellCountKey), cells))
            cells = 0;  // the count key reports itself
        if (size.isValid() && cells > 1 && size.width() % cells != 0)
            context_.Problem(kSkinFile, key.name,
                             QStringLiteral("strip '%1' is %2 pixels wide, which does not divide into %3 cells")
                                 .arg(value)
                                 .arg(size.width())
                                 .arg(cells));
    };

    for (const TSkinKey& key : SkinLayoutKeys()) {
        if (unreadable.contains(key.name)) continue;
        const QString value = values.value(key.name);
        switch (key.kind) {
            case TSkinValueKind::Integer:
            case TSkinValueKind::DialogStyle:
                checkInteger(key, value);
                break;
            case TSkinValueKind::Colour:
                if (value.isEmpty()) {
                    context_.Problem(kSkinFile, key.name, missingText(key, QStringLiteral("a colour")));
                    break;
                }
                try {
                    StrToColour(value);
                } catch (const EGameError& e) {
                    context_.Problem(kSkinFile, key.name, e.Message());
                }
                break;
            case TSkinValueKind::Text:
            case TSkinValueKind::Flag:
            case TSkinValueKind::MainStyle:
                break;
            case TSkinValueKind::Picture:
            case TSkinValueKind::Background:
                checkPicture(key, value);
                break;
            case TSkinValueKind::OptionalPicture:
                // An empty value means no picture, which the dialogs allow; a named one must be there.
                if (!value.isEmpty()) checkPicture(key, value);
                break;
            case TSkinValueKind::Region: {
                const QString file = context_.NamedFile(kSkinFile, key.name, value, QStringLiteral("region file"));
                if (file.isEmpty()) break;
                TRegionFile region;
                if (!region.Load(file))
                    context_.Problem(kSkinFile, key.name,
                                     QStringLiteral("region file '%1': %2").arg(value, region.Error()));
                else if (region.Region().isEmpty())
                    context_.Problem(kSkinFile, key.name,
                                     QStringLiteral("region file '%1' holds an empty shape").arg(value));
                break;
            }
            case TSkinValueKind::SlotLeft:
                if (!value.isEmpty()) checkInteger(key, value);
                break;
            case TSkinValueKind::SlotTop:
                if (!values.value(key.pairedKey).isEmpty()) checkInteger(key, value);
                break;
        }
    }
}

}  // namespace karvel
