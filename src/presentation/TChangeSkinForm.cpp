#include "presentation/TChangeSkinForm.h"

#include <QLineEdit>

#include "field/FieldTypes.h"
#include "presentation/TPackageVersion.h"

namespace karvel {

const QString TChangeSkinForm::kQuestion =
    QStringLiteral("In order to set new skin you must start new game. Start now?");
const QString TChangeSkinForm::kHelpTopic = QStringLiteral("karvel.chm::/change_skin.htm");

TChangeSkinForm::TChangeSkinForm(QString packageDir, QString previewDir, QWidget* parent)
    : TPackageChooserForm({peSkinInfo, QStringLiteral("aboutksk.jpg"), TPackageVersion::kSkinNotCompatible,
                           QStringLiteral("Karvel skin (*.ksk)"), QStringLiteral("ksk"), kHelpTopic, true},
                          std::move(packageDir), std::move(previewDir), parent) {
    setWindowTitle(QStringLiteral("Change skin"));
}

void TChangeSkinForm::ApplySkin(const TChangeSkinSkin& skin) {
    ApplyCommonSkin(skin.frame, skin.previewPlace, skin.path, skin.browse, skin.ok, skin.help, skin.cancel);
}

void TChangeSkinForm::Prepare(const QString& currentPath) { PrepareCommon(currentPath); }

int TChangeSkinForm::Execute(const QString& currentPath) {
    Prepare(currentPath);
    return exec();
}

void TChangeSkinForm::OkPicButtonClick() {
    const QString chosen = PathEdit()->text();
    if (chosen != CurrentFile() && AskInfo(ikQuestion, kQuestion) == kResultYes && skinChange_) skinChange_(chosen);
    done(kResultOk);
}

}  // namespace karvel
