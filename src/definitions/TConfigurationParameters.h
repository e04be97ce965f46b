#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace karvel {

// A loaded, cleaned definition file from which values are taken by name, one line at a time:
// taking a value consumes its line, so a name listed several times feeds several requests.
class TConfigurationParameters {
public:
    // Raises EFOpenError when the file cannot be opened.
    explicit TConfigurationParameters(const QString& fileName);
    // For text already in memory (tests, generated files).
    static TConfigurationParameters FromLines(QStringList lines);

    // The value of the first remaining line named exactly `name` (its index plays no part), which
    // is removed; the empty string when there is none. Raises EConvertError when a remaining line
    // before it (or any, when there is none) holds `name` and an index that is not a number.
    QString TakeValue(const QString& name);

    // The lines not taken yet, in file order.
    const QStringList& Lines() const;

private:
    // Indexes lines already prepared.
    explicit TConfigurationParameters(QStringList preparedLines);

    QStringList lines_;  // as loaded
    std::vector<bool> taken_;
    // Each name's lines in file order; a skin asks for hundreds of names, so none is looked for
    // by reading the whole file again.
    QHash<QString, QList<qsizetype>> byName_;
    // Lines whose index is not a number (never taken): taking any name they hold raises, as reading
    // them would.
    QList<qsizetype> unreadable_;
    mutable QStringList remaining_;
    mutable bool remainingStale_ = true;
};

}  // namespace karvel
