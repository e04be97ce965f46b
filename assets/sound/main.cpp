// Writes the standard sound package's folder: the sixteen cues, the preview picture and the
// version file. Everything is synthesised from fixed seeds, so every build gives the same files.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

#include "CueRecipes.h"
#include "PreviewPicture.h"
#include "WaveFile.h"
#include "platform/QuietRuntimeDir.h"

using namespace karvel::soundgen;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");  // fonts for the preview, no display needed
    karvel::QuietMissingRuntimeDir();
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    for (const CueRecipe& cue : StandardCues()) {
        QString error;
        if (!WriteWaveFile(out.filePath(QString::fromLatin1(cue.fileName)), cue.build().ToPcm16(), kSampleRate,
                           &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }

    const QString preview = out.filePath(QStringLiteral("aboutsnd.jpg"));
    if (!DrawSoundPreview().save(preview, "JPG", 90)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(preview));
        return 1;
    }

    QFile version(out.filePath(QStringLiteral("versnd.cfg")));
    if (!version.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(version.fileName()));
        return 1;
    }
    QTextStream(&version) << "soundversion=10\n";
    return 0;
}
