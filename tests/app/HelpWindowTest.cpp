/*
 * Tests the help window at two levels. The fixture tests write a small help folder into a
 * temporary directory and drive THelpWindow through topics and links, checking the browser's plain
 * text, the current page and the title. The HelpPages tests read the pages from the build
 * directory instead, so they need the help folder to be built, and compare them with the topics,
 * with each other and with the menus of TMainActions.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/THelpWindow.h"
#include "app/TMainActions.h"

using namespace karvel;

namespace {

// ASSERT_TRUE returns from this helper alone, so the caller runs on with the failure recorded. The
// file is closed when the helper returns, so its text is on disk for the window to read.
void WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A help folder of two linked pages, with a private file beside it that no topic may reach.
class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs an application object before the first widget, and the window is created
        // further down.
        test::EnsureApplication();
        ASSERT_TRUE(QDir(root.path()).mkdir("help"));
        help = root.path() + "/help/";
        // One link stays in the folder and carries a fragment, the other climbs out to the file
        // written beside it.
        WriteFile(help + "index.htm",
                  "<html><head><title>Contents</title></head><body><p>INDEX PAGE</p>"
                  "<a href=\"chat.htm#phrases\">chat</a> <a href=\"../secret.htm\">out</a></body></html>");
        WriteFile(help + "chat.htm",
                  "<html><head><title>Chat</title></head><body><p>CHAT PAGE</p>"
                  "<a name=\"phrases\"></a><p>phrases</p></body></html>");
        WriteFile(root.path() + "/secret.htm", "<html><body>SECRET</body></html>");
        window = std::make_unique<THelpWindow>(help);
        // Web addresses are recorded here instead of reaching a browser. Each test gets a fresh
        // fixture, so the list starts empty.
        window->SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    QString Shown() const { return window->Browser()->toPlainText(); }

    // Declared first and so destroyed last: the folder is removed after the window that reads from
    // it is gone.
    QTemporaryDir root;
    QString help;
    std::unique_ptr<THelpWindow> window;
    std::vector<QUrl> opened;
};

}  // namespace

// The mapping works on the text alone, with no window and no files. For
// "karvel.chm::/chat.htm#phrases" the prefix and the fragment fall away and "chat.htm" is left.
// The prefix matches in either case, while the page name keeps its own:
// "KARVEL.CHM::/Settings.htm" gives "Settings.htm". An empty result means refused.
TEST(THelpTopics, TheGamesTopicNamesMapToPagesOfTheHelpFolder) {
    const struct {
        const char* topic;
        const char* page;
    } cases[] = {
        {"Contents", "index.htm"},
        {"karvel.chm::/index.htm", "index.htm"},
        {"karvel.chm::/change_skin.htm", "change_skin.htm"},
        {"karvel.chm::/change_sound.htm", "change_sound.htm"},
        {"karvel.chm::/chat.htm", "chat.htm"},
        {"karvel.chm::/settings.htm", "settings.htm"},
        {"karvel.chm::/internet.htm", "internet.htm"},
        {"karvel.chm", "index.htm"},
        {"KARVEL.CHM::/Settings.htm", "Settings.htm"},
        {"karvel.chm::/chat.htm#phrases", "chat.htm"},
        {"settings.htm", "settings.htm"},
        // Refused: anything but one plain page name.
        {"karvel.chm::/../secret.htm", ""},
        {"karvel.chm::/..\\secret.htm", ""},
        {"../index.htm", ""},
        {"/etc/passwd", ""},
        {"karvel.chm::/sub/index.htm", ""},
        {"karvel.chm::/index.txt", ""},
        {"karvel.chm::/.htm", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(THelpWindow::TopicFileName(QString::fromLatin1(c.topic)), QString::fromLatin1(c.page)) << c.topic;
}

TEST_F(HelpWindowTest, ATopicOpensItsPageAndBringsTheWindowUp) {
    EXPECT_TRUE(window->ShowTopic("karvel.chm::/chat.htm"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Shown().contains("CHAT PAGE"));
    // The second part of the title is the page's own title element.
    EXPECT_EQ(window->windowTitle(), "Help - Chat");
    EXPECT_TRUE(window->ShowTopic("Contents"));
    EXPECT_TRUE(Shown().contains("INDEX PAGE"));
}

TEST_F(HelpWindowTest, AMissingOrEscapingTopicShowsAPlainMessage) {
    // The three topics fail for different reasons: a proper page name whose file the fixture does
    // not write, a path that climbs out, and text that is no page name. No page has been shown
    // before, so the current page must still be empty.
    for (const QString& topic : {QStringLiteral("karvel.chm::/settings.htm"),
                                 QStringLiteral("karvel.chm::/../secret.htm"), QStringLiteral("<b>bold</b>")}) {
        SCOPED_TRACE(topic.toStdString());
        EXPECT_FALSE(window->ShowTopic(topic));
        EXPECT_FALSE(Shown().contains("SECRET"));
        EXPECT_TRUE(window->CurrentPage().isEmpty());
        EXPECT_EQ(window->windowTitle(), "Help");
    }
    // The message for the last topic is still showing. Read as markup, its tags would be missing
    // from the plain text and only "bold" would be left.
    EXPECT_TRUE(Shown().contains("<b>bold</b>")) << "the topic is shown as text, not as markup";
    // The same page again after a message is shown anew.
    ASSERT_TRUE(window->ShowTopic("Contents"));
    ASSERT_FALSE(window->ShowTopic("nothing.htm"));
    ASSERT_TRUE(window->ShowTopic("Contents"));
    EXPECT_TRUE(Shown().contains("INDEX PAGE"));
}

TEST_F(HelpWindowTest, LinksMoveBetweenPagesButNeverOutOfTheFolder) {
    ASSERT_TRUE(window->ShowTopic("Contents"));
    // A relative link is resolved against the page on show, here index.htm.
    EXPECT_TRUE(window->FollowLink(QUrl("chat.htm#phrases")));
    EXPECT_TRUE(Shown().contains("CHAT PAGE"));
    // The current page is a path without the fragment and with symbolic links resolved. The
    // expected path is made canonical too, because the temporary directory may itself lie behind a
    // link.
    EXPECT_EQ(window->CurrentPage(), QFileInfo(help + "chat.htm").canonicalFilePath());

    window->Browser()->backward();
    EXPECT_TRUE(Shown().contains("INDEX PAGE"));

    // Three ways out are tried: a relative climb, an absolute file address to a file that exists,
    // and a scheme that is not a web one.
    EXPECT_FALSE(window->FollowLink(QUrl("../secret.htm")));
    EXPECT_FALSE(window->FollowLink(QUrl::fromLocalFile(root.path() + "/secret.htm")));
    EXPECT_FALSE(window->FollowLink(QUrl("ftp://example.net/x.htm")));
    EXPECT_FALSE(Shown().contains("SECRET"));

    EXPECT_TRUE(window->FollowLink(QUrl("https://karvel.codeberg.page/skins/")));
    // Exactly one entry also shows that the refused links above, the ftp one included, were not
    // passed to the opener.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://karvel.codeberg.page/skins/"));
}

TEST_F(HelpWindowTest, ASymbolicLinkOutOfTheFolderIsRefused) {
    // The link has an allowed page name and its target exists, so neither the name rule nor a
    // missing file explains the refusal; it has to come from where the link leads.
    ASSERT_TRUE(QFile::link(root.path() + "/secret.htm", help + "internet.htm"));
    EXPECT_FALSE(window->ShowTopic("karvel.chm::/internet.htm"));
    EXPECT_FALSE(Shown().contains("SECRET"));
}

// The game's own pages, as the build lays them out: every topic the game opens is there, and every
// link between the pages leads to a page that exists.
TEST(HelpPages, EveryTopicHasAPageAndEveryLinkBetweenPagesResolves) {
    test::EnsureApplication();
    const QString help = QStringLiteral(KARVEL_BUILD_DIR "/share/karvel/help/");
    for (const char* topic : {"Contents", "karvel.chm::/change_skin.htm", "karvel.chm::/change_sound.htm",
                              "karvel.chm::/chat.htm", "karvel.chm::/settings.htm", "karvel.chm::/internet.htm"}) {
        EXPECT_TRUE(QFileInfo::exists(help + THelpWindow::TopicFileName(topic))) << topic;
    }

    THelpWindow window(help);
    // Both patterns expect href or name as the first attribute, in double quotes. A link written
    // another way in the pages is not checked here.
    const QRegularExpression link(QStringLiteral("<a\\s+href=\"([^\"]+)\""), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression anchor(QStringLiteral("<a\\s+name=\"([^\"]+)\""),
                                    QRegularExpression::CaseInsensitiveOption);
    const QStringList pages = QDir(help).entryList({"*.htm"}, QDir::Files);
    // The six topics above map to six different pages, so fewer files means one is missing.
    ASSERT_GE(pages.size(), 6);
    int internal = 0;
    for (const QString& page : pages) {
        QFile file(help + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_FALSE(html.contains("<script", Qt::CaseInsensitive)) << page.toStdString();
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QUrl target(m.next().captured(1));
            if (!target.scheme().isEmpty()) continue;  // web addresses
            ++internal;
            SCOPED_TRACE((page + " -> " + target.toString()).toStdString());
            // A link such as "#phrases" has an empty path and points into its own page;
            // "chat.htm#phrases" splits into the page "chat.htm" and the fragment "phrases".
            const QString targetPage = target.path().isEmpty() ? page : target.path();
            ASSERT_TRUE(window.ShowTopic(targetPage));
            if (target.hasFragment()) {
                QFile other(help + targetPage);
                ASSERT_TRUE(other.open(QIODevice::ReadOnly));
                const QString otherHtml = QString::fromUtf8(other.readAll());
                // Opening the page does not show that the fragment exists, so the target's anchors
                // are searched for that exact name.
                bool found = false;
                for (auto a = anchor.globalMatch(otherHtml); a.hasNext() && !found;)
                    found = a.next().captured(1) == target.fragment();
                EXPECT_TRUE(found);
            }
        }
    }
    // Guards against a pattern that matches nothing, with which the loop would pass without
    // checking a link.
    EXPECT_GT(internal, 10) << "the pages link to each other";
}

// The contents page's table of menus names every command of the window's menus, and nothing else.
TEST(HelpPages, TheMenuTableListsTheMenusAsTheyAre) {
    test::EnsureApplication();
    QFile file(QStringLiteral(KARVEL_BUILD_DIR "/share/karvel/help/index.htm"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QWidget window;
    TMainActions actions(&window);
    const struct {
        const char* menu;
        QMenu* popup;
    } menus[] = {
        {"Game", actions.GamePopupMenu}, {"Settings", actions.SettingsPopupMenu}, {"Help", actions.HelpPopupMenu}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu);
        // The lazy group ends at the first closing of cell and row, so it cannot run into the next
        // menu's row, and the option lets the cell span several lines.
        const QRegularExpression row(QStringLiteral("<tr><td>%1</td><td>(.*?)</td></tr>").arg(m.menu),
                                     QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = row.match(html);
        ASSERT_TRUE(match.hasMatch());
        // The commands as the page names them: the text without markup, up to each comma.
        QString text = match.captured(1);
        // Parentheses go before the split, since a comma inside them would cut a command in two:
        // "<b>New</b> (F2, or click), Exit" becomes "New , Exit" and then the items "New" and
        // "Exit".
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")))
            .remove(QRegularExpression(QStringLiteral("\\([^)]*\\)")));
        QStringList listed;
        for (const QString& item : text.split(QLatin1Char(','))) listed << item.simplified();
        QStringList inMenu;
        for (const QAction* action : m.popup->actions())
            if (!action->isSeparator() && action->isVisible()) inMenu << action->text();
        // Comparing the joined lists makes the order count as well, and a failure prints both in
        // full.
        EXPECT_EQ(listed.join(" | ").toStdString(), inMenu.join(" | ").toStdString());
    }
}
