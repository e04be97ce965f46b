#include "platform/PackageFileResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace karvel {

namespace {

struct Resolution {
    QString path;
    bool ignoredCase = false;
};

Resolution ResolveSteps(const QString& packageDir, const QString& name) {
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) ||
        (relative.size() >= 2 && relative.at(1) == QLatin1Char(':'))) {
        return {};
    }
    const QStringList steps = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (steps.isEmpty()) return {};

    Resolution result;
    QString current = QDir::cleanPath(packageDir);
    for (int i = 0; i < steps.size(); ++i) {
        const QString& step = steps.at(i);
        if (step == QLatin1String("..")) return {};
        if (step == QLatin1String(".")) continue;
        const QString exact = current + QLatin1Char('/') + step;
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::Name);
        QString found;
        for (const QString& entry : entries) {
            if (entry.compare(step, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        if (found.isEmpty()) return {};
        result.ignoredCase = true;
        current += QLatin1Char('/') + found;
    }
    if (current == QDir::cleanPath(packageDir)) return {};
    result.path = current;
    return result;
}

}  // namespace

QString PackageFileResolver::Resolve(const QString& packageDir, const QString& name) {
    return ResolveSteps(packageDir, name).path;
}

QString PackageFileResolver::PathFor(const QString& packageDir, const QString& name) {
    const QString resolved = Resolve(packageDir, name);
    if (!resolved.isEmpty()) return resolved;
    QString dir = packageDir;
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + name;
}

bool PackageFileResolver::MatchesOnlyIgnoringCase(const QString& packageDir, const QString& name) {
    const Resolution r = ResolveSteps(packageDir, name);
    return !r.path.isEmpty() && r.ignoredCase;
}

}  // namespace karvel
