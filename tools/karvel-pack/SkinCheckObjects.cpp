#include "SkinCheckObjects.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "definitions/ConfigLines.h"
#include "definitions/ObjectBitmapList.h"
#include "definitions/SpriteConfiguration.h"
#include "definitions/TPlajerObjectsConfigurationParameters.h"
#include "platform/GameError.h"

namespace karvel {

namespace {

constexpr int kShapeBoxCells = 100;  // the 10 x 10 box of a shape
constexpr int kMaxParts = 100;
constexpr int kMaxObjectsPerPlayer = 100;
constexpr int kMaxAnimationsPerPlayer = 100;
constexpr int kMaxPlacementButtons = 15;
constexpr int kRowFrames = 20;  // a frame row plays at most this many frames

QString Indexed(const char* key, int index) { return QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(index); }

// Highest frame of a range as a frame row plays it; -1 for an empty range.
std::int64_t RangeTop(int start, int stop) {
    if (stop < start) return -1;
    return std::min<std::int64_t>(stop, std::int64_t{start} + kRowFrames);
}

}  // namespace

SkinCheckObjects::SkinCheckObjects(SkinCheckContext& context)
    : context_(context), kinds_(std::make_unique<TObjectKindTable>()) {}

void SkinCheckObjects::CheckBitmapList(const QString& file, const QString& path) {
    std::vector<TObjectBitmapEntry> entries;
    try {
        haveBitmapList_ = ReadObjectBitmapList(path, entries);
    } catch (const EGameError& e) {
        context_.Problem(file, {}, e.Message());
        haveBitmapList_ = true;  // what was read before the bad line still counts
    }
    for (const TObjectBitmapEntry& entry : entries) {
        if (!entry.used || sheetFrames_.contains(entry.name))
            continue;  // the first sheet of a name is the one objects get
        sheetFrames_.insert(entry.name, 0);
        const QString sheet =
            context_.NamedFile(file, entry.name, entry.name + QStringLiteral(".bmp"), QStringLiteral("object sheet"));
        if (sheet.isEmpty()) continue;
        const QSize size = context_.PictureSize(file, entry.name, sheet);
        if (!size.isValid()) continue;
        int frames = 0;
        for (const QSize& cell : context_.FieldCellSizes()) {
            if (size.width() % cell.width() || size.height() % cell.height())
                context_.Problem(file, entry.name,
                                 QStringLiteral("sheet '%1.bmp' (%2 x %3) is not a whole number of %4 x %5 frames")
                                     .arg(entry.name)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(cell.width())
                                     .arg(cell.height()));
            const int count = static_cast<int>(std::lround(static_cast<double>(size.width()) / cell.width()) *
                                               std::lround(static_cast<double>(size.height()) / cell.height()));
            frames = frames == 0 ? count : std::min(frames, count);
        }
        sheetFrames_[entry.name] = frames;
    }
}

void SkinCheckObjects::CheckKinds(const QString& file, const QString& path, const QString& bitmapListFile) {
    try {
        haveKinds_ = ReadObjectKinds(path, *kinds_);
    } catch (const EGameError& e) {
        context_.Problem(file, {}, e.Message());
        haveKinds_ = true;
    }
    const TObjectKindTable& kinds = *kinds_;
    reachableKinds_ = 0;
    while (reachableKinds_ < kMaxObjectKinds && kinds[reachableKinds_]) ++reachableKinds_;
    if (reachableKinds_ == 0) context_.Problem(file, {}, QStringLiteral("defines no kind 0, so no object can be made"));
    for (int k = reachableKinds_ + 1; k < kMaxObjectKinds; ++k)
        if (kinds[k])
            context_.Problem(file, Indexed("name", k),
                             QStringLiteral("kind %1 comes after the missing kind %2 and is never found")
                                 .arg(k)
                                 .arg(reachableKinds_));
    for (int k = 0; k < reachableKinds_; ++k) CheckKind(file, k, *kinds[k], bitmapListFile);
}

void SkinCheckObjects::CheckKind(const QString& file, int k, const TObjectConfigurationParameters& kind,
                                 const QString& bitmapListFile) {
    if (kind.name.isEmpty()) context_.Problem(file, Indexed("name", k), QStringLiteral("kind %1 has no name").arg(k));
    if (kind.type > 2)
        context_.Problem(file, Indexed("type", k),
                         QStringLiteral("type %1 makes no objects (0 ship, 1 mine, 2 animation)").arg(kind.type));
    if (kind.numberOfCells < 1 || kind.numberOfCells > kMaxParts)
        context_.Problem(file, Indexed("numbercells", k),
                         QStringLiteral("%1 parts is outside 1..%2").arg(kind.numberOfCells).arg(kMaxParts));

    try {
        const std::vector<int> shape = SplitIntegerList(kind.configurationCells);
        if (static_cast<int>(shape.size()) != kind.numberOfCells)
            context_.Problem(file, Indexed("configurationcells", k),
                             QStringLiteral("the shape has %1 entries but numbercells is %2")
                                 .arg(shape.size())
                                 .arg(kind.numberOfCells));
        QSet<int> used;
        for (int cell : shape) {
            if (cell < 0 || cell >= kShapeBoxCells)
                context_.Problem(file, Indexed("configurationcells", k),
                                 QStringLiteral("entry %1 lies outside the 10 x 10 box (0..99)").arg(cell));
            else if (used.contains(cell))
                context_.Problem(file, Indexed("configurationcells", k),
                                 QStringLiteral("two parts share the box cell %1").arg(cell));
            used.insert(cell);
        }
    } catch (const EGameError& e) {
        context_.Problem(file, Indexed("configurationcells", k), e.Message());
    }

    int sheetFrames = 0;
    if (haveBitmapList_) {
        if (!sheetFrames_.contains(kind.resource))
            context_.Problem(file, Indexed("resource", k),
                             QStringLiteral("bitmap '%1' is not listed in %2").arg(kind.resource, bitmapListFile));
        else sheetFrames = sheetFrames_.value(kind.resource);
    }

    const QString sprite = context_.NamedFile(file, Indexed("resourcecfgfilename", k), kind.resourceConfigFileName,
                                              QStringLiteral("sprite file"));
    if (!sprite.isEmpty()) {
        const std::int64_t highest = HighestFrame(kind, sprite);
        if (sheetFrames > 0 && highest >= sheetFrames)
            context_.Problem(file, Indexed("resourcecfgfilename", k),
                             QStringLiteral("'%1' reaches frame %2, but sheet '%3' holds %4 frames")
                                 .arg(kind.resourceConfigFileName)
                                 .arg(highest)
                                 .arg(kind.resource)
                                 .arg(sheetFrames));
    }

    if (kind.type <= 1) {
        if (!kind.pictureForSetButton.isEmpty())
            CheckButtonPicture(file, Indexed("pictureforsetbtn", k), kind.pictureForSetButton);
        if (!kind.pictureForTurnedSetButton.isEmpty())
            CheckButtonPicture(file, Indexed("pictureforsetabtn", k), kind.pictureForTurnedSetButton);
    }
}

void SkinCheckObjects::CheckButtonPicture(const QString& file, const QString& key, const QString& value) {
    const QString path = context_.NamedFile(file, key, value, QStringLiteral("button picture"));
    if (path.isEmpty()) return;
    const QSize size = context_.PictureSize(file, key, path);
    if (size.isValid() && size.width() % 4 != 0)
        context_.Problem(file, key,
                         QStringLiteral("button picture '%1' is %2 pixels wide, which does not divide into 4 cells")
                             .arg(value)
                             .arg(size.width()));
}

std::int64_t SkinCheckObjects::HighestFrame(const TObjectConfigurationParameters& kind, const QString& spritePath) {
    const std::int64_t parts = std::clamp(kind.numberOfCells, 1, kMaxParts);
    try {
        if (kind.type == 2) {
            const auto s = TAnimationSpriteConfigurationParameters::Read(spritePath);
            std::int64_t top = RangeTop(s.bangStart, s.bangStop);
            if (top >= 0) top += std::int64_t{s.dispToNextPart} * (parts - 1);
            return std::max<std::int64_t>(top, s.afterBang);
        }
        const auto s = TShipSpriteConfigurationParameters::Read(spritePath);
        // Turned frames are shown only by kinds that can turn (both button pictures).
        const bool turns = !kind.pictureForSetButton.isEmpty() && !kind.pictureForTurnedSetButton.isEmpty();
        const std::int64_t top = std::max<std::int64_t>(
            {s.cannotStay, s.stayOnPole, s.afterBurning, s.destroyed, RangeTop(s.hitStart, s.hitStop),
             RangeTop(s.burningStart, s.burningStop), RangeTop(s.crashStart, s.crashStop)});
        return top + std::int64_t{s.dispToNextChimney} * ((parts - 1) + (turns ? parts : 0));
    } catch (const EGameError& e) {
        context_.Problem(kind.resourceConfigFileName, {}, e.Message());
        return -1;
    }
}

void SkinCheckObjects::CheckAllotments(const QString& file, const QString& path, const QString& kindsFile) {
    auto table = std::make_unique<TAllotmentTable>();
    try {
        ReadAllotments(path, *table);
    } catch (const EGameError& e) {
        context_.Problem(file, {}, e.Message());
    }
    const TAllotmentTable& allotments = *table;
    int reachable = 0;
    while (reachable < kMaxAllotments && allotments[reachable]) ++reachable;
    if (reachable == 0) context_.Problem(file, {}, QStringLiteral("defines no allotment 0, so nobody gets objects"));
    for (int a = reachable + 1; a < kMaxAllotments; ++a)
        if (allotments[a])
            context_.Problem(file, Indexed("objectname", a),
                             QStringLiteral("allotment %1 comes after the missing allotment %2 and is never used")
                                 .arg(a)
                                 .arg(reachable));

    std::int64_t objects[2] = {0, 0}, animations[2] = {0, 0}, ships[2] = {0, 0};  // copies from files may be huge
    int buttons = 0;
    QString lastButtonType;
    bool firstButtonType = true;
    for (int a = 0; a < reachable; ++a) {
        const TPlajerObjectsConfigurationParameters& allotment = *allotments[a];
        const int player = allotment.playerId;
        if (player != 0 && player != 1)
            context_.Problem(file, Indexed("playerid", a),
                             QStringLiteral("player %1 is neither 0 nor 1: nobody gets these objects").arg(player));
        int copies = allotment.numberOfCopies == 0 ? allotment.minNumberOfCopies : allotment.numberOfCopies;
        if (allotment.numberOfCopies <= 0 && allotment.minNumberOfCopies <= 0) {
            context_.Note(file, Indexed("numberobjectcopy", a), QStringLiteral("allotment %1 makes no objects").arg(a));
            copies = 0;
        }
        copies = std::max(copies, 0);
        if (!haveKinds_) continue;
        const TObjectConfigurationParameters* kind = nullptr;
        for (int k = 0; k < reachableKinds_ && !kind; ++k)
            if ((*kinds_)[k]->name == allotment.objectName) kind = (*kinds_)[k].get();
        if (!kind) {
            context_.Problem(file, Indexed("objectname", a),
                             QStringLiteral("no kind named '%1' in %2").arg(allotment.objectName, kindsFile));
            continue;
        }
        if (player != 0 && player != 1) continue;
        if (kind->type <= 1) {
            objects[player] += copies;
            if (kind->type == 0) ships[player] += copies;
        } else if (kind->type == 2) {
            animations[player] += copies;
        }
        if (player != 0 || kind->type > 1 || copies == 0) continue;
        const int pictures =
            (kind->pictureForSetButton.isEmpty() ? 0 : 1) + (kind->pictureForTurnedSetButton.isEmpty() ? 0 : 1);
        if (pictures == 0)
            context_.Problem(
                file, Indexed("objectname", a),
                QStringLiteral("player 0 gets '%1', which has no placement button picture and can never be placed")
                    .arg(kind->name));
        // Placement buttons are made per run of equal kind names, as the player lists them.
        if (firstButtonType || kind->name != lastButtonType) buttons += pictures;
        firstButtonType = false;
        lastButtonType = kind->name;
    }
    if (!haveKinds_) return;
    for (int player = 0; player < 2; ++player) {
        if (objects[player] > kMaxObjectsPerPlayer)
            context_.Problem(file, {},
                             QStringLiteral("player %1 gets %2 ships and mines; at most %3 are kept")
                                 .arg(player)
                                 .arg(objects[player])
                                 .arg(kMaxObjectsPerPlayer));
        if (animations[player] > kMaxAnimationsPerPlayer)
            context_.Problem(file, {},
                             QStringLiteral("player %1 gets %2 animations; at most %3 are kept")
                                 .arg(player)
                                 .arg(animations[player])
                                 .arg(kMaxAnimationsPerPlayer));
        if (ships[player] == 0)
            context_.Problem(file, {},
                             QStringLiteral("player %1 gets no ship, so a game would end at once").arg(player));
    }
    if (buttons > kMaxPlacementButtons)
        context_.Problem(file, {},
                         QStringLiteral("player 0 needs %1 placement buttons; only %2 are made")
                             .arg(buttons)
                             .arg(kMaxPlacementButtons));
}

}  // namespace karvel
