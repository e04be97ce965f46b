#include "app/TSavedGameDialog.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/TAppPaths.h"

namespace karvel {

const QString TSavedGameDialog::NameFilter = QStringLiteral("Karvel save files(*.kvs)");
const QString TSavedGameDialog::DefaultExtension = QStringLiteral("kvs");

std::unique_ptr<QFileDialog> TSavedGameDialog::Create(Mode mode, QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setDirectory(TAppPaths::SaveDir());
    dialog->setNameFilter(NameFilter);
    dialog->setDefaultSuffix(DefaultExtension);
    dialog->setSizeGripEnabled(true);
    if (mode == SaveMode) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    return dialog;
}

QString TSavedGameDialog::Ask(Mode mode, QWidget* parent) {
    const auto dialog = Create(mode, parent);
    if (dialog->exec() != QDialog::Accepted) return {};
    const QStringList files = dialog->selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace karvel
