#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

namespace karvel::fuzz {

std::vector<TargetEntry>& Targets() {
    static std::vector<TargetEntry> targets;
    return targets;
}

bool Register(const char* name, TargetFunction run) {
    Targets().push_back({name, run});
    return true;
}

QString ScratchDir() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/karvel-fuzz-XXXXXX"));
    return dir.path();
}

QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString WriteScratch(const QString& name, const std::uint8_t* data, std::size_t size) {
    const QString path = ScratchDir() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(Bytes(data, size));
    return path;
}

void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "karvel-fuzz";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv);  // lives as long as the process
    (void)app;
}

}  // namespace karvel::fuzz
