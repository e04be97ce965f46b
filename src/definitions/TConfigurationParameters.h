#pragma once

#include <QString>
#include <QStringList>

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
    // is removed; the empty string when there is none.
    QString TakeValue(const QString& name);

    const QStringList& Lines() const { return lines_; }

private:
    TConfigurationParameters() = default;
    QStringList lines_;
};

}  // namespace karvel
