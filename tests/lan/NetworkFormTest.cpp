// The network window over the session: its waits, status, counters and chat against a headless copy.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "LanCopy.h"
#include "network/TNetworkForm.h"
#include "platform/HandlerGuard.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TShadowLabel.h"

namespace karvel::test {
namespace {

// Where it first opens: below the main window, which moves up just enough when the screen ends too
// soon; on a screen too small for both it stays on the screen.
TEST(NetworkForm, FirstOpensBelowTheMainWindowAndOnTheScreen) {
    // The widget is here only to find the screen; availableGeometry leaves out panels and docks,
    // so the sums below hold on a desktop that has them.
    QWidget probe;
    const QRect room = probe.screen()->availableGeometry();
    // 400 free rows are enough for the 150-row form, 50 are not, so the two rounds cover a main
    // window that stays and one that has to move.
    for (const int roomBelow : {400, 50}) {
        QWidget main;
        // QRect::bottom() is the last row inside, hence the + 1. On a screen with rows 0 to 1079
        // and roomBelow 50 the top is 1080 - 50 - 200 = 830: the window covers rows 830 to 1029
        // and leaves exactly 50 below.
        main.setGeometry(room.left() + 20, room.bottom() + 1 - roomBelow - 200, 300, 200);
        main.show();
        // Taken before the form exists, because opening the form is what may move the main window.
        const QRect before = main.frameGeometry();
        TNetworkForm form(&main);
        form.resize(250, 150);
        form.show();
        const QRect mainNow = main.frameGeometry(), chat = form.frameGeometry();
        // One past bottom() would touch the main window; two past it leaves a single empty row
        // between the frames.
        EXPECT_EQ(chat.top(), mainNow.bottom() + 2) << roomBelow;
        EXPECT_EQ(chat.left(), mainNow.left()) << roomBelow;
        EXPECT_LE(chat.bottom(), room.bottom()) << roomBelow;
        // With 50 rows left the main window may rise only as far as needed, so the form must end
        // on the very last row. Frames aside, a gap of 1 and a height of 150 need 151 rows, a move
        // of 101.
        if (roomBelow == 400) EXPECT_EQ(mainNow, before);
        else EXPECT_EQ(chat.bottom(), room.bottom());
    }
    // Only 10 rows are free above and 10 below, so moving this window to the top still leaves too
    // few for the form.
    QWidget tall;
    tall.setGeometry(room.left(), room.top() + 10, 300, room.height() - 20);
    tall.show();
    TNetworkForm form(&tall);
    form.resize(250, 150);
    form.show();
    // The window has gone up as far as it can and the form is held to the bottom edge, so here the
    // two overlap.
    EXPECT_EQ(tall.frameGeometry().top(), room.top());
    EXPECT_EQ(form.frameGeometry().bottom(), room.bottom());
}

TEST(NetworkForm, ConnectsAndChatsThroughTheSession) {
    // Listening on port 0 makes the system pick a free port. The probe has to be closed before the
    // peer can listen on that number.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();

    LanCopy peer(QStringLiteral("KarvelFormPeer"), QStringLiteral("Bob"), port);
    TNetworkForm form;
    // The form's session must know the port before it connects; the peer got the same one in its
    // constructor.
    form.Session().SetEndpoint(port, QHostAddress::LocalHost);
    QStringList infos;
    int newGames = 0;
    TNetworkGameHooks hooks;
    // Keeps each notice for the checks below and answers at once, so no dialog can hold up the
    // test.
    hooks.showInfo = [&](int, const QString& text) {
        infos << text;
        return 1;
    };
    hooks.playerName = [] { return QStringLiteral("Ann"); };
    hooks.rightPlayerType = [] { return 2; };
    // Only counts. The wait further down takes the first call as the sign that the connection is
    // up and a game is due.
    hooks.quickNewGame = [&] { ++newGames; };
    form.SetGameHooks(hooks);

    EXPECT_FALSE(form.MessageEdit()->isEnabled());
    // Both ends run in this thread, so the connect is queued: it cannot run before events are
    // processed, by which time WaitForOpponent has been entered. Called directly, it would come
    // before the peer was told to wait.
    QTimer::singleShot(0, [&] { Guarded([&] { form.Session().ConnectToOpponent(QStringLiteral("127.0.0.1")); }); });
    peer.session->WaitForOpponent(false, QString(), QString());
    // qWaitFor keeps processing events while it waits, which both sessions need to go on talking.
    ASSERT_TRUE(QTest::qWaitFor([&] { return newGames == 1; }, 5000));
    EXPECT_TRUE(form.IsConnected());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.CaptionLabel()->Text(), QStringLiteral("Connected"));
    EXPECT_TRUE(form.MessageEdit()->isEnabled());
    EXPECT_TRUE(form.SendMessagePicButton()->isEnabled());

    // Enter in the chat line is the send button's.
    form.MessageEdit()->setText(QStringLiteral("hello <b>there</b>"));
    QTest::keyClick(form.MessageEdit(), Qt::Key_Return);
    EXPECT_TRUE(form.MessageEdit()->text().isEmpty());
    // The tags must survive in the plain text. Had the memo taken the line as rich text,
    // toPlainText would give "hello there".
    EXPECT_EQ(form.ChatMemo()->toPlainText(), QStringLiteral("Ann::hello <b>there</b>"));
    EXPECT_EQ(form.SLabel()->text(), QStringLiteral("1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.chat.isEmpty(); }, 5000));
    EXPECT_EQ(peer.chat.first(), QStringLiteral("Ann::hello <b>there</b>"));

    // The chat text starts with the name of a protocol message. It must arrive as chat, and the
    // connection must still be up afterwards.
    ASSERT_TRUE(peer.session->SendChat(QStringLiteral("CloseGame, said Bob")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form.ChatMemo()->toPlainText().contains(QStringLiteral("Bob::")); }, 5000));
    EXPECT_EQ(form.ChatMemo()->toPlainText().split('\n').last(), QStringLiteral("Bob::CloseGame, said Bob"));
    EXPECT_EQ(form.RLabel()->text(), QStringLiteral("1"));
    EXPECT_TRUE(form.IsConnected());

    // An empty line sends nothing; a line that cannot go stays in the input.
    form.SendMessagePicButtonClick();
    // The input was cleared by the first send, so this click had an empty line and the count stays
    // at 1.
    EXPECT_EQ(form.SLabel()->text(), QStringLiteral("1"));
    peer.session->LeaveGame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsConnected(); }, 5000));
    EXPECT_TRUE(infos.contains(QStringLiteral("Your opponent left the game")));
    // Calling the handler directly on an enabled input reaches its own check of the connection,
    // whatever state the controls were left in.
    form.MessageEdit()->setEnabled(true);
    form.MessageEdit()->setText(QStringLiteral("anyone?"));
    form.SendMessagePicButtonClick();
    EXPECT_EQ(form.MessageEdit()->text(), QStringLiteral("anyone?"));
    EXPECT_TRUE(infos.contains(QStringLiteral("No connection")));
}

// A peer that does not announce UTF-8 gets chat in Windows-1252: the window shows the line as that
// peer will, not as it was typed.
TEST(NetworkForm, ShowsTheLineAsAPeerWithoutUtf8GetsIt) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();

    LanCopy peer(QStringLiteral("KarvelFormOlderPeer"), QStringLiteral("Bob"), port);
    // Has to be set before the two connect, since it decides what this peer announces.
    peer.session->SetBaseProtocolOnly(true);
    TNetworkForm form;
    form.Session().SetEndpoint(port, QHostAddress::LocalHost);
    TNetworkGameHooks hooks;
    hooks.showInfo = [](int, const QString&) { return 6; };
    hooks.playerName = [] { return QString::fromUtf8("Zoë"); };
    hooks.rightPlayerType = [] { return 2; };
    // Unlike a mere counter, this hook goes on to request the game, and the test can then wait for
    // the peer to have a network player on the right.
    hooks.quickNewGame = [&] { form.RequestNewGame(0); };
    form.SetGameHooks(hooks);
    QTimer::singleShot(0, [&] { Guarded([&] { form.Session().ConnectToOpponent(QStringLiteral("127.0.0.1")); }); });
    peer.session->WaitForOpponent(false, QString(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.controller->RightPlayerIsNetwork(); }, 5000));

    form.MessageEdit()->setText(QString::fromUtf8("Жора, €5 „ok“"));
    form.SendMessagePicButtonClick();
    // Windows-1252 has no Cyrillic, so each of the four letters of the first word becomes a
    // question mark, while ë, € and the low and high quotes have codes there and survive. Memo and
    // peer must show the same string.
    const QString expected = QString::fromUtf8("Zoë::????, €5 „ok“");
    EXPECT_EQ(form.ChatMemo()->toPlainText(), expected);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.chat.isEmpty(); }, 5000));
    EXPECT_EQ(peer.chat.first(), expected);
}

// Finds a saved message by its exact text, letter case included, and gives nullptr when there is
// none. The add item is passed over because it sits in the same menu.
QAction* SavedItem(TNetworkForm& form, const QString& text) {
    for (QAction* action : form.MessagesPopupMenu()->actions())
        if (action->text() == text && action != form.AddMessageAction()) return action;
    return nullptr;
}

TEST(NetworkForm, SavedMessagesAddDeleteAndFill) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("messages.txt"));
    {
        // The inner scope closes the file, so its contents are on disk before LoadMessageList
        // reads them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("gg\r\n");
    }
    TNetworkForm form;
    QStringList infos;
    TNetworkGameHooks hooks;
    hooks.showInfo = [&](int, const QString& text) {
        infos << text;
        return 1;
    };
    form.SetGameHooks(hooks);
    form.LoadMessageList(path);
    ASSERT_NE(SavedItem(form, QStringLiteral("gg")), nullptr);
    EXPECT_TRUE(form.FastSendAction()->isChecked());

    // Called by hand, as no menu is opened here. With an empty input there is nothing to add.
    form.AddMessageActionUpdate();
    EXPECT_FALSE(form.AddMessageAction()->isEnabled());
    form.MessageEdit()->setText(QStringLiteral("Hello"));
    form.AddMessageActionUpdate();
    EXPECT_EQ(form.AddMessageAction()->text(), QStringLiteral("Add 'Hello' to message list"));
    EXPECT_TRUE(form.AddMessageAction()->isEnabled());
    form.AddMessageActionExecute();
    form.MessageEdit()->setText(QStringLiteral("hello"));
    form.AddMessageActionExecute();  // already saved, letter case aside
    EXPECT_NE(SavedItem(form, QStringLiteral("Hello")), nullptr);
    EXPECT_EQ(SavedItem(form, QStringLiteral("hello")), nullptr);

    // Not connected: a chosen message only fills the input, even with Fast send.
    form.SavedMessageClick(SavedItem(form, QStringLiteral("gg")));
    EXPECT_EQ(form.MessageEdit()->text(), QStringLiteral("gg"));
    EXPECT_TRUE(form.ChatMemo()->toPlainText().isEmpty());

    // With nothing selected this deletes nothing yet: it puts the menu in mode 2, where the next
    // saved message clicked is the one to go.
    form.DeleteMessageActionExecute();
    EXPECT_TRUE(infos.contains(QStringLiteral("Please select a message from the list to delete")));
    EXPECT_FALSE(form.AddMessageAction()->isVisible());  // only the saved messages show
    EXPECT_EQ(form.MessageMenuMode(), 2);
    // The same handler that filled the input before now removes the message; once the menu is
    // hidden the mode is back to 0.
    form.SavedMessageClick(SavedItem(form, QStringLiteral("gg")));
    form.MessagesPopupMenu()->hide();
    EXPECT_EQ(SavedItem(form, QStringLiteral("gg")), nullptr);
    EXPECT_EQ(form.MessageMenuMode(), 0);
    // The list is written back to the file it was loaded from. Reading without text mode keeps the
    // line ending visible: "gg" is gone and "Hello" stands there once.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Hello\r\n"));
}

}  // namespace
}  // namespace karvel::test
