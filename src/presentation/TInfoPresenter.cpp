#include "presentation/TInfoPresenter.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

#include "platform/GameError.h"
#include "presentation/TInformationForm.h"

namespace karvel {

TInfoPresenter::TInfoPresenter(QWidget* mainWindow, CueCallback playCue)
    : mainWindow_(mainWindow), playCue_(std::move(playCue)) {}

TInfoPresenter::~TInfoPresenter() { delete shared_.data(); }

void TInfoPresenter::ApplySkin(const TInformationSkin& skin) {
    // The one shared dialog takes each new skin in place: a message may be waiting for its answer
    // while a skin loads (a peer's new game during a question), and it keeps waiting for it.
    if (!shared_) shared_ = new TInformationForm(mainWindow_.data());
    skin_ = skin;
    shared_->ApplySkin(skin);
}

QString TInfoPresenter::DefaultText(int kind) {
    switch (kind) {
        case ikMine:
            return QStringLiteral("You are exploded on mine. Select your ship to destroy.");
        case ikLose:
            return QStringLiteral("You lose\r:(");
        case ikWin:
            return QStringLiteral("Congratulations!!!\rYou a winner :)))");
        default:
            return {};
    }
}

int TInfoPresenter::IconCell(int kind) {
    if (kind == ikErrorQuestion) return 6;
    if (kind < 0 || kind > ikError) return 0;  // no such kind: the notice icon
    return kind;
}

bool TInfoPresenter::CancelUsable(int kind) { return kind == ikQuestion || kind == ikErrorQuestion; }

int TInfoPresenter::Cue(int kind, bool textGiven) {
    switch (kind) {
        case ikQuestion:
        case ikErrorQuestion:
            return 15;
        case ikLose:
            return textGiven ? -1 : 13;
        case ikWin:
            return textGiven ? -1 : 12;
        case ikError:
            return textGiven ? -1 : 14;
        default:
            return -1;
    }
}

int TInfoPresenter::ShowInfo(int kind, const QString& text) {
    const bool textGiven = !text.isEmpty();
    const QString shown = textGiven ? text : DefaultText(kind);
    const int cue = Cue(kind, textGiven);
    if (cue >= 0 && playCue_) playCue_(cue);

    if (!shared_) return ShowPlain(kind, shown);

    if (!shared_->isVisible()) {
        shared_->CentreOver(mainWindow_.data());
        return shared_->Execute(shown, IconCell(kind), CancelUsable(kind));
    }

    // The shared dialog is waiting for its answer: this message gets a dialog of its own, in the
    // regular style, offset so that both can be seen.
    TInformationSkin regular = skin_;
    regular.text.font.bold = false;
    regular.text.font.italic = false;
    QPointer<TInformationForm> second = new TInformationForm(mainWindow_.data());
    try {
        second->ApplySkin(regular);
    } catch (const EGameError&) {
        // The skin's files are gone; the message still has to reach the player.
        delete second.data();
        return ShowPlain(kind, shown);
    }
    second->move(shared_->pos() + QPoint(kSecondDialogShift, kSecondDialogShift));
    seconds_.push_back(second.data());
    const int result = second->Execute(shown, IconCell(kind), CancelUsable(kind));
    seconds_.pop_back();
    delete second.data();
    return result;
}

int TInfoPresenter::ShowPlain(int kind, const QString& text) {
    QString title = QCoreApplication::applicationName();
    if (title.isEmpty()) title = QStringLiteral("Karvel");
    const bool question = CancelUsable(kind);
    QMessageBox box(question ? QMessageBox::Question : QMessageBox::Information, title, text,
                    question ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok, mainWindow_.data());
    box.setTextFormat(Qt::PlainText);
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(lines);
    return box.exec() == QMessageBox::Ok ? kYes : kCancel;
}

}  // namespace karvel
