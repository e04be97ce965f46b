#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "FuzzSupport.h"

// Every fuzz target once over each input of its seed corpus (fuzz/corpus/NAME) and each input a
// fuzzing run found to break it (fuzz/regress/NAME). Run under the sanitizer build, this is what
// keeps a fixed finding fixed.
namespace {

using karvel::fuzz::TargetEntry;

QStringList Inputs(const QString& folder) {
    QStringList paths;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        paths << info.absoluteFilePath();
    return paths;
}

const QString kFuzzDir = QStringLiteral(KARVEL_FUZZ_DIR);

std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const TargetEntry& entry : karvel::fuzz::Targets()) names.emplace_back(entry.name);
    return names;
}

struct Replay : ::testing::TestWithParam<std::string> {};

TEST_P(Replay, CorpusAndRegressionInputsRunClean) {
    const QString name = QString::fromStdString(GetParam());
    karvel::fuzz::TargetFunction run = nullptr;
    for (const TargetEntry& entry : karvel::fuzz::Targets())
        if (name == QLatin1String(entry.name)) run = entry.run;
    ASSERT_NE(run, nullptr);
    const QStringList corpus = Inputs(kFuzzDir + QStringLiteral("/corpus/") + name);
    EXPECT_FALSE(corpus.isEmpty()) << "no seed corpus for " << GetParam();
    for (const QString& path : corpus + Inputs(kFuzzDir + QStringLiteral("/regress/") + name)) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(run(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, ::testing::ValuesIn(TargetNames()),
                         [](const auto& info) { return info.param; });

TEST(ReplayLayout, EveryInputFolderBelongsToATarget) {
    const std::vector<std::string> names = TargetNames();
    const std::set<std::string> known(names.begin(), names.end());
    EXPECT_EQ(known.size(), names.size()) << "two targets share a name";
    for (const char* kind : {"corpus", "regress"}) {
        for (const QString& folder :
             QDir(kFuzzDir + QLatin1Char('/') + QLatin1String(kind)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_TRUE(known.count(folder.toStdString())) << kind << "/" << folder.toStdString();
    }
}

}  // namespace
