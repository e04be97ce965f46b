#include "platform/PackageFileResolver.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

namespace karvel {

namespace {

struct Resolution {
    QString path;
    bool ignoredCase = false;
};

QString WithSlashes(const QString& name) {
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return relative;
}

// The steps of a name that stays inside its folder ("." steps and empty steps dropped), or an
// empty list for one that does not.
QStringList InsideSteps(const QString& name) {
    const QString relative = WithSlashes(name);
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/'))) return {};
    if (relative.size() >= 2 && relative.at(1) == QLatin1Char(':') && relative.at(0).isLetter()) return {};
    QStringList steps;
    for (const QString& step : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("..")) return {};
        if (step != QLatin1String(".")) steps << step;
    }
    return steps;
}

// The entry of `folder` named `step` without regard to case. Several such entries can only exist
// on a file system that tells case apart; the lowest name then wins, the same every time.
QString EntryIgnoringCase(const QString& folder, const QString& step) {
    QString found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString entry = it.fileName();
        if (entry.compare(step, Qt::CaseInsensitive) == 0 && (found.isEmpty() || entry < found)) found = entry;
    }
    return found;
}

Resolution ResolveSteps(const QString& packageDir, const QString& name) {
    if (packageDir.isEmpty()) return {};
    const QStringList steps = InsideSteps(name);
    if (steps.isEmpty()) return {};

    const QString root = QDir::cleanPath(packageDir);
    Resolution result;
    QString current = root;
    bool throughLink = false;
    for (const QString& step : steps) {
        const QString exact = current + QLatin1Char('/') + step;
        const QFileInfo exactInfo(exact);
        if (exactInfo.exists()) {
            throughLink = throughLink || exactInfo.isSymLink();
            current = exact;
            continue;
        }
        const QString found = EntryIgnoringCase(current, step);
        if (found.isEmpty()) return {};
        result.ignoredCase = result.ignoredCase || found != step;
        current += QLatin1Char('/') + found;
        throughLink = throughLink || QFileInfo(current).isSymLink();
    }
    // Steps without "..", none of them a link, stay inside the folder as written. A link inside
    // the package may still lead out of it: what it leads to must lie inside too.
    if (throughLink) {
        const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
        const QString canonical = QFileInfo(current).canonicalFilePath();
        if (canonicalRoot.isEmpty() || canonical.isEmpty()) return {};
        const QString prefix =
            canonicalRoot.endsWith(QLatin1Char('/')) ? canonicalRoot : canonicalRoot + QLatin1Char('/');
        if (!canonical.startsWith(prefix)) return {};
    }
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
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    QString written = name;
    if (!StaysInsidePackage(name)) {
        written.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // A lone "." or ".." would still be a step; with the "\\" it is one more missing name.
        if (written == QLatin1String(".") || written == QLatin1String("..")) written += QLatin1Char('\\');
    }
    return dir + written;
}

bool PackageFileResolver::MatchesOnlyIgnoringCase(const QString& packageDir, const QString& name) {
    const Resolution r = ResolveSteps(packageDir, name);
    return !r.path.isEmpty() && r.ignoredCase;
}

bool PackageFileResolver::StaysInsidePackage(const QString& name) { return !InsideSteps(name).isEmpty(); }

}  // namespace karvel
