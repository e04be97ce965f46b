// A skin load (the game timer applying a skin change, a new game a peer asked for) while one of the
// window's dialogs waits in its own loop: the dialog lives on, takes the new skin, and its answer
// counts.
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "GameWindowFixture.h"
#include "app/TMenuDialogs.h"
#include "network/TSettingsForm.h"
#include "presentation/TChangeSkinForm.h"
#include "presentation/TChangeSoundForm.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TInformationForm.h"

namespace karvel {
namespace {

using namespace test;

// Runs later, outside the clicker's handler, so that it may open a loop of its own.
void Later(QObject* context, std::function<void()> call) {
    QTimer::singleShot(0, context, [call = std::move(call)] { Guarded(call); });
}

class SkinLoadDuringDialogs : public GameWindow {
protected:
    // The standard skin under another name: a real change of skin.
    QString OtherSkin() {
        const QString path = folder_.filePath(QStringLiteral("other.ksk"));
        if (!QFileInfo::exists(path)) {
            EXPECT_TRUE(QFile::copy(TAppPaths::DefaultSkinPackage(), path));
        }
        return path;
    }
    QTemporaryDir folder_;
};

TEST_F(SkinLoadDuringDialogs, TheSoundDialogsFileBrowserOutlivesASkinChange) {
    StartFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    const QString other = OtherSkin();
    form_->RequestSkinChange(other);
    QPointer<TChangeSoundForm> sound = form_->MenuDialogs().SoundForm();
    enum { Opening, Browsing, Browsed, Closed } step = Opening;
    clicker_->SetInterceptor([&](QWidget* modal) {
        // The sound dialog is this test's alone: the clicker must not close it while the file
        // dialog is still on its way.
        if (modal == sound) {
            if (step == Opening) {
                step = Browsing;
                Later(sound, [&] { ModalClicker::Click(sound->OpenPicButton()); });
            } else if (step == Browsed) {
                step = Closed;
                ModalClicker::Click(sound->CancelPicButton());
            }
            return true;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal); files && step == Browsing) {
            step = Browsed;
            scheduler_.AdvanceBy(1000);  // the game timer's tick unpacks and loads the new skin
            files->reject();
            return true;
        }
        return false;
    });
    form_->Actions().ChangeSoundAction->trigger();
    EXPECT_EQ(step, Closed);
    EXPECT_EQ(form_->SkinFileName(), other);
    EXPECT_EQ(form_->MenuDialogs().SoundForm(), sound.data());
    EXPECT_EQ(Human().GetStage(), psSetShips) << "the new skin's game";
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(SkinLoadDuringDialogs, TheSkinDialogsQuestionIsAnsweredAsThePlayerAnswersIt) {
    StartFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    const QString other = OtherSkin();
    QPointer<TChangeSkinForm> skin = form_->MenuDialogs().SkinForm();
    bool asked = false;
    clicker_->SetInterceptor([&](QWidget* modal) {
        // The skin dialog is this test's alone; its OK closes it.
        if (modal == skin) {
            if (skin->PathEdit()->text() != other) {
                skin->BrowseTo(other);
                Later(skin, [&] { ModalClicker::Click(skin->OkPicButton()); });
            }
            return true;
        }
        if (qobject_cast<TInformationForm*>(modal) && !asked) {
            asked = true;
            Controller().QuickNewGame();  // as when a peer's new game is accepted meanwhile
        }
        return false;  // the clicker answers OK: yes, start now
    });
    form_->Actions().ChangeSkinAction->trigger();
    ASSERT_TRUE(asked);
    EXPECT_EQ(clicker_->Count(ModalClicker::Information, TChangeSkinForm::kQuestion), 1);
    EXPECT_TRUE(Controller().SkinChangePending()) << "the yes counts";
    scheduler_.AdvanceBy(1000);
    EXPECT_EQ(form_->SkinFileName(), other);
    EXPECT_EQ(form_->MenuDialogs().SkinForm(), skin.data());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// The matchmaking server of this test answers a request only when told to.
class SlowServerWindow : public StoredSettingsWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) waiting_.push_back(socket);
        });
        StartWith(QStringLiteral("[General]\nServerAddress=http://127.0.0.1:%1\n").arg(server_.serverPort()).toUtf8());
    }
    void AnswerAll() {
        for (QTcpSocket* socket : waiting_) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        }
        waiting_.clear();
    }
    QTcpServer server_;
    std::vector<QTcpSocket*> waiting_;
};

TEST_F(SlowServerWindow, TheSetupDialogOutlivesANewGameWhileItsListRequestWaits) {
    enum { Opening, Asking, Answered, Closed } step = Opening;
    QPointer<TSettingsForm> setup;
    clicker_->SetInterceptor([&](QWidget* modal) {
        auto* form = qobject_cast<TSettingsForm*>(modal);
        if (!form) return false;
        if (step == Opening) {
            step = Asking;
            setup = form;
            Later(form, [form] {
                ModalClicker::Click(form->InternetOffPicButton());
                ModalClicker::Click(form->SearchOpponentOnPicButton());  // waits for the server's list
            });
        } else if (step == Asking && !waiting_.empty()) {
            step = Answered;
            Controller().QuickNewGame();
            AnswerAll();
        } else if (step == Answered &&
                   form->AvailablePlayersComboBox()->currentText() == QStringLiteral("No online players")) {
            step = Closed;
            ModalClicker::Click(form->CancelPicButton());
        }
        return true;
    });
    ASSERT_TRUE(AdvanceUntil([&] { return step == Closed; }, 5000));
    EXPECT_FALSE(setup.isNull());
    EXPECT_EQ(form_->SetupForm(), setup.data());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

}  // namespace
}  // namespace karvel
