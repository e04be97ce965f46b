#pragma once

#include <QString>
#include <QStringList>
#include <map>

// The generated standard skin in the build tree, and its skin.cfg as a key table.
class SkinFolder {
public:
    static QString Path(const QString& file = QString());
    // Key to value, from the cleaned lines; the second occurrence of a key is reported in `duplicates`.
    static std::map<QString, QString> Layout(QStringList* duplicates = nullptr);
};
