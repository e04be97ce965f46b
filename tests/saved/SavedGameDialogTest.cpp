#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/TSavedGameDialog.h"

using namespace karvel;

namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "test_saved";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

}  // namespace

TEST(TSavedGameDialog, OpensInTheSaveFolderMadeWhenMissingAndNeverAsksToOverwrite) {
    EnsureApplication();
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    const QString saveFolder = home.filePath("data/npx/Karvel/save");

    for (const auto mode : {TSavedGameDialog::SaveMode, TSavedGameDialog::LoadMode}) {
        QDir(home.filePath("data")).removeRecursively();
        const auto dialog = TSavedGameDialog::Create(mode, nullptr);
        EXPECT_TRUE(QDir(saveFolder).exists());
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(saveFolder).canonicalPath());
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Karvel save files(*.kvs)"});
        EXPECT_EQ(dialog->defaultSuffix(), "kvs");
        EXPECT_TRUE(dialog->isSizeGripEnabled());
        if (mode == TSavedGameDialog::SaveMode) {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        } else {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        }
    }
    qunsetenv("XDG_DATA_HOME");
}
