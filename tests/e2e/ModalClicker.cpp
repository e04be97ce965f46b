#include "ModalClicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "KeySender.h"
#include "network/TSettingsForm.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TInformationForm.h"
#include "presentation/TShadowLabel.h"

namespace karvel::test {

namespace {
constexpr int kPollInterval = 5;
}

ModalClicker::ModalClicker(QString playerName) : playerName_(std::move(playerName)) {
    connect(&timer_, &QTimer::timeout, this, &ModalClicker::Answer);
    timer_.start(kPollInterval);
}

// An empty text matches every dialog of the kind.
int ModalClicker::Count(Kind kind, const QString& text) const {
    int count = 0;
    for (const Seen& s : seen_)
        if (s.kind == kind && (text.isEmpty() || s.text == text)) ++count;
    return count;
}

void ModalClicker::Click(QWidget* widget) {
    const QPoint centre = widget->rect().center();
    QTest::mouseMove(widget, centre);
    QTest::mouseClick(widget, Qt::LeftButton, {}, centre);
}

bool ModalClicker::ReadyToAnswer(QWidget* modal, const QString& text) {
    // A real key takes a moment to arrive: the same message is not answered twice meanwhile (the
    // dialogs live on, so the window alone does not tell one message from the next).
    if (!KeySender::RealKeys()) return true;
    if (modal == lastAnswered_ && text == lastText_ && sinceAnswer_.isValid() && sinceAnswer_.elapsed() < 1500)
        return false;
    lastAnswered_ = modal;
    lastText_ = text;
    sinceAnswer_.start();
    return true;
}

void ModalClicker::Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (interceptor_) {
        if (interceptor_(modal)) return;
        // What the interceptor did may have closed or replaced the window.
        modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
    }
    if (auto* setup = qobject_cast<TSettingsForm*>(modal)) {
        QLineEdit* name = setup->LeftPlayerNameEdit();
        if (byKeys_ && !ReadyToAnswer(setup, QString())) return;
        if (byKeys_) {
            name->setFocus();
            KeySender::Send(name, Qt::Key_A, Qt::ControlModifier);
            KeySender::Send(name, Qt::Key_Delete);
            KeySender::Type(name, playerName_);
            seen_.push_back({Setup, name->text()});
            KeySender::Send(name, Qt::Key_Return);
            return;
        }
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClicks(name, playerName_);
        seen_.push_back({Setup, name->text()});
        Click(setup->OkPicButton());
    } else if (auto* info = qobject_cast<TInformationForm*>(modal)) {
        if (byKeys_ && !ReadyToAnswer(info, info->InfoLabel()->Text())) return;
        seen_.push_back({Information, info->InfoLabel()->Text(), info->IconCell()});
        if (byKeys_) {
            if (onMessage_) onMessage_(info->InfoLabel()->Text());
            // Where the keyboard's focus is, as a real key press goes.
            KeySender::Send(info->focusWidget() ? info->focusWidget() : info, Qt::Key_Return);
        } else {
            Click(info->OkPicButton());
        }
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // A plain message box means a skin file was missing or unreadable.
        seen_.push_back({MessageBox, box->text()});
        box->done(QMessageBox::Ok);
    } else {
        seen_.push_back({Other, QString::fromLatin1(modal->metaObject()->className())});
        modal->close();
    }
}

}  // namespace karvel::test
