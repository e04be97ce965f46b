#include "platform/ArchiveMemberPath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace karvel {

bool ArchiveMemberPath::IsSafeName(const QString& storedName) {
    if (storedName.isEmpty()) return false;
    if (storedName.startsWith(QLatin1Char('/')) || storedName.startsWith(QLatin1Char('\\'))) return false;
    if (storedName.size() >= 2 && storedName[1] == QLatin1Char(':') && storedName[0].isLetter()) return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    for (const QString& step : storedName.split(separators)) {
        if (step == QLatin1String("..")) return false;
    }
    return true;
}

QString ArchiveMemberPath::Resolve(const QString& targetDir, const QString& storedName) {
    if (!IsSafeName(storedName)) return {};
    const QString root = QDir::cleanPath(targetDir);
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + storedName);
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (path == root || !path.startsWith(prefix)) return {};
    return path;
}

bool ArchiveMemberPath::IsInside(const QString& targetDir, const QString& path) {
    const QString root = QFileInfo(targetDir).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    if (root.isEmpty() || real.isEmpty()) return false;
    return real == root || real.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

}  // namespace karvel
